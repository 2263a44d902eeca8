#pragma once

#include "platform/cueplayer.h"
#include "support/testservices.h"

#include <QList>

#include <functional>

// Stands in for the program's cue player while it lives: notes every cue, and can look at the screens meanwhile.
class RecordingPlayer final : public CuePlayer
{
public:
    struct Call
    {
        Cue cue;
        PlayMode mode;
    };

    RecordingPlayer() { test_services().cues = this; }
    ~RecordingPlayer() override { unrecord_cues(); }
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
