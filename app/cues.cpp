#include "app/cues.h"

#include "app/appstate.h"
#include "app/startup.h"

namespace {

CuePlayer *installed = nullptr;

QString &chosen_cue_folder()
{
    static QString folder;
    return folder;
}

} // namespace

CuePlayer &cue_player()
{
    if (installed)
        return *installed;
    static WavCuePlayer real(chosen_cue_folder().isEmpty() ? cue_folder() : chosen_cue_folder());
    return real;
}

void set_cue_player(CuePlayer *replacement)
{
    installed = replacement;
}

void set_cue_folder(const QString &folder)
{
    chosen_cue_folder() = folder;
}

void play_cue(Cue cue, PlayMode mode)
{
    if (app_state().sound_off != 0)
        return;
    cue_player().play(cue, mode);
}

void prepare_cues()
{
    if (app_state().sound_off == 0)
        cue_player().prepare();
}
