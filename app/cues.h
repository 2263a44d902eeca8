#pragma once

#include "platform/cueplayer.h"

#include <QString>

// The player in use: the sound server's, reading the cue files from the cue folder, unless a test installs its own.
CuePlayer &cue_player();
void set_cue_player(CuePlayer *replacement);  // nullptr restores the real player

// Where the real player finds seikai.wav and matigai.wav, when it is made at the first cue: start-up sets it;
// until then it is cue_folder().
void set_cue_folder(const QString &folder);

// Nothing at all happens while app_state().sound_off is not 0; otherwise the player in use plays the cue.
// async returns at once and the cue plays on; wait returns once it has ended and processes no event meanwhile.
void play_cue(Cue cue, PlayMode mode);

// Gets the player in use ready for the cues of a screen about to be answered (nothing while the sound is off).
void prepare_cues();
