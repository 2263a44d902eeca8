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

// Plays cues. The exercises never talk to one directly: they call play_cue.
// async returns at once and the cue plays on; wait returns once it has ended and processes no event meanwhile.
class CuePlayer
{
public:
    virtual ~CuePlayer() = default;
    virtual void play(Cue cue, PlayMode mode) = 0;
};

// A playback stream on the sound server, which plays what it is handed as soon as it has it: cue after cue
// of one format. Used only on the player's own thread. Destroying it cuts off whatever has not been heard yet.
class CueStream
{
public:
    virtual ~CueStream() = default;
    // Hands over as many whole frames as the server has room for now, without waiting for more room; returns
    // the bytes taken, or -1 once the server gave up. `first`: the start of a sound, to be heard from now on
    // (a stream that ran dry has moved on; what it is handed then must not count as late).
    virtual qsizetype write(const char *data, qsizetype bytes, bool first) = 0;
    // How long until everything handed over so far has been heard; negative once the server gave up.
    virtual qint64 unheard_usecs() = 0;
    // Drops whatever has not been heard yet. false: the server gave up.
    virtual bool drop() = 0;
};

// Opens a stream for sounds in the format of `sound`, or nullptr when no server takes one.
// Called on the player's own thread, never on the UI thread.
using StreamOpener = std::function<std::unique_ptr<CueStream>(const WavSound &sound)>;

// A playback stream on the PulseAudio server (or PipeWire's PulseAudio service) the session uses.
std::unique_ptr<CueStream> open_pulse_stream(const WavSound &sound);

// The real player: reads the cue's file on the UI thread and hands it to a thread of its own, which alone
// talks to the sound server (one stream for cue after cue, closed when idle). Nothing of the server ever
// calls back into the UI thread or into an object that may be gone: the UI thread only posts the next cue
// and, for a wait, blocks until the thread says it has been heard. When the file or the server fails, the
// platform's alert sounds instead, in the same mode, without a message.
class WavCuePlayer final : public CuePlayer
{
public:
    // cue_folder: where seikai.wav and matigai.wav lie; beep: the platform's alert sound unless given
    explicit WavCuePlayer(QString cue_folder, StreamOpener open_stream = open_pulse_stream,
                          std::function<void()> beep = {});
    ~WavCuePlayer() override;  // cuts off the cue still sounding
    WavCuePlayer(const WavCuePlayer &) = delete;
    WavCuePlayer &operator=(const WavCuePlayer &) = delete;

    void play(Cue cue, PlayMode mode) override;

    // How long a wait may hold the screen for this sound: the sound present in the file plus a margin for
    // the server's own delay, never more than wait_cap_msecs. What is still unheard then is cut off.
    static qint64 wait_limit_msecs(const WavSound &sound);

    static constexpr int alert_msecs = 300;     // how long a wait holds for the alert sound
    static constexpr int margin_msecs = 500;    // a wait gives up this long after the sound should have ended
    static constexpr int wait_cap_msecs = 3000;  // and never holds longer than this in all
    static constexpr int open_limit_msecs = 1000;  // a server that takes longer to open a stream counts as absent
    static constexpr int idle_close_msecs = 2000;  // a stream no cue has used for this long is closed

    struct Shared;  // what the UI thread and the player's thread share

private:
    void alert(PlayMode mode);

    QString cue_folder_;
    std::shared_ptr<Shared> shared_;  // the thread holds it too, so it outlives a thread that will not stop
    std::function<void()> beep_;
};
