#include "app/cues.h"

#include "app/appstate.h"
#include "app/startup.h"

#include <memory>

namespace {

QString &chosen_cue_folder()
{
    static QString folder;
    return folder;
}

// The sound server's player, made at the first cue or preparation.
class ProgramCuePlayer final : public CuePlayer
{
public:
    void play(Cue cue, PlayMode mode) override { real().play(cue, mode); }
    void prepare() override { real().prepare(); }

private:
    WavCuePlayer &real()
    {
        if (!real_)
            real_ = std::make_unique<WavCuePlayer>(chosen_cue_folder().isEmpty() ? cue_folder() : chosen_cue_folder());
        return *real_;
    }

    std::unique_ptr<WavCuePlayer> real_;
};

} // namespace

CuePlayer &program_cue_player()
{
    static ProgramCuePlayer player;
    return player;
}

void set_cue_folder(const QString &folder)
{
    chosen_cue_folder() = folder;
}

void play_cue(CuePlayer &player, Cue cue, PlayMode mode)
{
    if (app_state().sound_off != 0)
        return;
    player.play(cue, mode);
}

void prepare_cues(CuePlayer &player)
{
    if (app_state().sound_off == 0)
        player.prepare();
}
