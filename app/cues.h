#pragma once

#include "platform/cueplayer.h"

#include <QString>

// The program's player: the sound server's, reading the cue files from the cue folder. It is made at the first
// cue, so a start without sound never looks for the server.
CuePlayer &program_cue_player();

// Where the program's player finds seikai.wav and matigai.wav, when it is made: start-up sets it; until then it
// is cue_folder().
void set_cue_folder(const QString &folder);

// Nothing at all happens while app_state().sound_off is not 0; otherwise `player` plays the cue.
// async returns at once and the cue plays on; wait returns once it has ended and processes no event meanwhile.
void play_cue(CuePlayer &player, Cue cue, PlayMode mode);

// Gets `player` ready for the cues of a screen about to be answered (nothing while the sound is off).
void prepare_cues(CuePlayer &player);
