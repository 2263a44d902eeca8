#pragma once

#include "app/cues.h"

#include <QList>

#include <functional>

// Stands in for the real cue player while it lives: notes every cue, and can look at the screens meanwhile.
class RecordingPlayer final : public CuePlayer
{
public:
    struct Call
    {
        Cue cue;
        PlayMode mode;
    };

    RecordingPlayer() { set_cue_player(this); }
    ~RecordingPlayer() override { set_cue_player(nullptr); }
    RecordingPlayer(const RecordingPlayer &) = delete;
    RecordingPlayer &operator=(const RecordingPlayer &) = delete;

    void play(Cue cue, PlayMode mode) override
    {
        calls.append({cue, mode});
        if (during)
            during(cue, mode);
    }

    QList<Call> calls;
    std::function<void(Cue, PlayMode)> during;  // runs as each cue plays
};
