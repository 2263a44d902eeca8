#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

struct WavSound;

enum class Cue { correct, wrong };
enum class PlayMode { async, wait };

// "seikai.wav" or "matigai.wav": the cue's file name in the folder of the cue files.
QString cue_file_name(Cue cue);

// Plays cues. The exercises never talk to one directly: they play through the exercise kit, which heeds the
// sound switch.
// async returns at once and the cue plays on; wait returns once it has ended and processes no event meanwhile.
class CuePlayer
{
public:
    virtual ~CuePlayer() = default;
    virtual void play(Cue cue, PlayMode mode) = 0;
    // Gets ready, without waiting, so that a cue soon after is not held up by finding the sound server.
    virtual void prepare() {}
};

// A playback stream on the sound server: cue after cue of one format. Used only on the player's own thread.
// Destroying it cuts off whatever has not been heard yet.
class CueStream
{
public:
    virtual ~CueStream() = default;
    // Hands over as many whole frames as the server has room for now, without waiting for more room; returns
    // the bytes taken, or -1 once the server gave up. `first`: the start of a sound, to be heard from now on;
    // a short sound's start is taken whole (a few seconds of it), so nothing of it waits on this thread's pace.
    virtual qsizetype write(const char *data, qsizetype bytes, bool first) = 0;
    // How long until everything handed over so far has been heard, as the server last confirmed it: a server
    // that has not confirmed yet (or stopped answering) gives a positive time; negative once the server gave up.
    virtual qint64 unheard_usecs() = 0;
    // Drops whatever has not been heard yet. false: the server gave up or did not answer in time.
    virtual bool drop() = 0;
    // false once the server has gone.
    virtual bool alive() = 0;
};

// Opens a stream for sounds in the format of `sound`, or nullptr when no server takes one.
// Called on the player's own thread, never on the UI thread.
using StreamOpener = std::function<std::unique_ptr<CueStream>(const WavSound &sound)>;

// A playback stream on the PulseAudio server (or PipeWire's PulseAudio service) the session uses.
std::unique_ptr<CueStream> open_pulse_stream(const WavSound &sound);

// The real player: reads the cue's file on the UI thread and hands it to a thread of its own, which alone
// talks to the sound server (one stream for cue after cue, closed when long idle).
// Nothing of the server ever calls into the UI thread directly: the UI thread posts the next cue and, for a
// wait, blocks until the thread says it has been heard; an async cue the server never played has its alert
// posted to the UI thread's event loop. Whenever a cue cannot be heard (file damaged, no server, a server
// that gave up or did not take the sound in time), the platform's alert sounds instead, without a message.
class WavCuePlayer final : public CuePlayer
{
public:
    // cue_folder: where seikai.wav and matigai.wav lie; beep: the platform's alert sound unless given
    // idle_close_msecs: how long a stream no cue uses stays open
    explicit WavCuePlayer(QString cue_folder, StreamOpener open_stream = open_pulse_stream,
                          std::function<void()> beep = {}, int idle_close_msecs = default_idle_close_msecs);
    ~WavCuePlayer() override;  // cuts off the cue still sounding
    WavCuePlayer(const WavCuePlayer &) = delete;
    WavCuePlayer &operator=(const WavCuePlayer &) = delete;

    void play(Cue cue, PlayMode mode) override;
    // Opens the stream for the cues' format ahead of the first cue: a sound device running with a long
    // latency starts the first sound of a new stream late.
    void prepare() override;

    // How long a wait may hold the screen for this sound: the sound present in the file plus a margin for
    // the server's own delay, never more than wait_cap_msecs. What is still unheard then is cut off.
    static qint64 wait_limit_msecs(const WavSound &sound);

    static constexpr int alert_msecs = 300;     // how long a wait holds for the alert sound
    static constexpr int margin_msecs = 500;  // a cue not heard this long after it should have ended is unheard
    static constexpr int wait_cap_msecs = 3000;  // and never holds longer than this in all
    static constexpr int open_limit_msecs = 1000;  // a server that takes longer to open a stream counts as absent
    // Long enough to span the pauses between answers and a child's thinking: a stream opened afresh for a
    // cue made it start late.
    static constexpr int default_idle_close_msecs = 300000;

    struct Shared;  // what the UI thread and the player's thread share

private:
    void alert(PlayMode mode, qint64 held_msecs = alert_msecs);  // held_msecs: how long a wait holds for it

    QString cue_folder_;
    std::shared_ptr<Shared> shared_;  // the thread holds it too, so it outlives a thread that will not stop
};
