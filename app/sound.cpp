#include "app/sound.h"

#include "app/appstate.h"
#include "app/wavfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

CuePlayer *installed = nullptr;

using std::chrono::microseconds;
using std::chrono::milliseconds;

// The server is handed this much at once at the start, then a step at a time as it makes room, so that a
// new cue never waits longer than one step for the old one to be cut off.
constexpr int lead_msecs = 100;
constexpr int step_msecs = 10;
constexpr qint64 heard_poll_usecs = 5000;
constexpr int stop_limit_msecs = 1000;  // how long the end of the program waits for the player's thread

class PulseStream final : public CueStream
{
public:
    explicit PulseStream(pa_simple *stream) : stream_(stream) {}
    ~PulseStream() override { pa_simple_free(stream_); }  // leaving the server drops what it still holds
    PulseStream(const PulseStream &) = delete;
    PulseStream &operator=(const PulseStream &) = delete;

    bool write(const char *data, qsizetype bytes) override
    {
        int error = 0;
        return pa_simple_write(stream_, data, size_t(bytes), &error) == 0;
    }

    qint64 unheard_usecs() override
    {
        int error = 0;
        const pa_usec_t usecs = pa_simple_get_latency(stream_, &error);
        return usecs == pa_usec_t(-1) ? -1 : qint64(usecs);
    }

private:
    pa_simple *stream_;
};

void default_beep()
{
    QApplication::beep();
}

} // namespace

struct WavCuePlayer::Shared
{
    std::mutex mutex;
    std::condition_variable changed;
    StreamOpener open_stream;
    quint64 wanted = 0;            // the latest cue asked for (they are numbered); every older one is cut off
    std::optional<WavSound> next;  // the sound of `wanted` until the thread takes it
    quint64 opened = 0;            // the latest cue the thread has tried to open
    bool opened_ok = false;        // and whether a server took it
    quint64 ended = 0;             // the latest cue heard to its end, cut off or given up
    bool busy = false;             // the thread is opening or playing a cue
    bool unanswered = false;       // the UI thread gave up waiting for the thread to open a cue
    bool stopping = false;
    bool stopped = false;

    bool superseded(quint64 cue) const { return stopping || wanted != cue; }
    void run();
    void play_out(std::unique_lock<std::mutex> &lock, CueStream &stream, const WavSound &sound, quint64 cue);
};

// The player's thread: the only one that touches a stream, from opening it to letting it go.
void WavCuePlayer::Shared::run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || next; });
        if (stopping)
            break;
        const WavSound sound = std::move(*next);
        next.reset();
        const quint64 cue = wanted;
        busy = true;
        lock.unlock();
        std::unique_ptr<CueStream> stream = open_stream(sound);
        lock.lock();
        opened = cue;
        opened_ok = stream != nullptr;
        changed.notify_all();
        if (stream) {
            play_out(lock, *stream, sound, cue);
            lock.unlock();
            stream.reset();  // may wait for the server: not under the lock
            lock.lock();
        }
        ended = cue;
        busy = false;
        changed.notify_all();
    }
    stopped = true;
    changed.notify_all();
}

// Hands the sound over and follows it until it has been heard; returns early, with the lock held, as soon as
// another cue is wanted or the server gives up.
void WavCuePlayer::Shared::play_out(std::unique_lock<std::mutex> &lock, CueStream &stream, const WavSound &sound,
                                    quint64 cue)
{
    const QByteArray &data = sound.samples;
    const qsizetype frame = sound.bytes_per_frame();
    const auto bytes_for = [&](int msecs) {
        return frame * std::max<qsizetype>(1, qsizetype(sound.sample_rate) * msecs / 1000);  // whole frames
    };
    QElapsedTimer clock;
    clock.start();
    for (qsizetype at = 0; at < data.size();) {
        if (superseded(cue))
            return;
        const qsizetype piece = std::min(data.size() - at, bytes_for(at == 0 ? lead_msecs : step_msecs));
        lock.unlock();
        const bool taken = stream.write(data.constData() + at, piece);
        lock.lock();
        if (!taken)
            return;
        at += piece;
    }
    // A server that never gets to the end is let go a margin after the sound should have ended.
    const qint64 give_up_msecs = sound.duration_usecs() / 1000 + margin_msecs;
    while (!superseded(cue) && clock.elapsed() < give_up_msecs) {
        lock.unlock();
        const qint64 unheard = stream.unheard_usecs();
        lock.lock();
        if (unheard <= 0)
            return;  // heard to the end, or the server gave up
        changed.wait_for(lock, microseconds(std::min(unheard, heard_poll_usecs)), [&] { return superseded(cue); });
    }
}

QString cue_file_name(Cue cue)
{
    return cue == Cue::correct ? QStringLiteral("seikai.wav") : QStringLiteral("matigai.wav");
}

CuePlayer &cue_player()
{
    if (installed)
        return *installed;
    static WavCuePlayer real;
    return real;
}

void set_cue_player(CuePlayer *replacement)
{
    installed = replacement;
}

void play_cue(Cue cue, PlayMode mode)
{
    if (app_state().sound_off != 0)
        return;
    cue_player().play(cue, mode);
}

std::unique_ptr<CueStream> open_pulse_stream(const WavSound &sound)
{
    pa_sample_spec spec;
    spec.format = sound.bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    spec.rate = quint32(sound.sample_rate);
    spec.channels = quint8(sound.channels);
    if (!pa_sample_spec_valid(&spec))
        return nullptr;
    pa_buffer_attr buffer;
    buffer.maxlength = quint32(-1);
    buffer.tlength = quint32(pa_usec_to_bytes(pa_usec_t(lead_msecs) * 1000, &spec));
    // Play from the first byte and never stop to refill: a short cue starts at once, and the time still
    // unheard falls to 0 at the end instead of stopping short of it.
    buffer.prebuf = 0;
    buffer.minreq = quint32(-1);
    buffer.fragsize = quint32(-1);
    int error = 0;
    pa_simple *stream =
        pa_simple_new(nullptr, "torupo", PA_STREAM_PLAYBACK, nullptr, "cue", &spec, nullptr, &buffer, &error);
    return stream ? std::make_unique<PulseStream>(stream) : nullptr;
}

WavCuePlayer::WavCuePlayer(StreamOpener open_stream, std::function<void()> beep)
    : shared_(std::make_shared<Shared>()), beep_(beep ? std::move(beep) : default_beep)
{
    shared_->open_stream = std::move(open_stream);
    std::thread([shared = shared_] { shared->run(); }).detach();
}

WavCuePlayer::~WavCuePlayer()
{
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->changed.notify_all();
    // A server that hangs must not hold up the end of the program; the thread then ends on its own later,
    // holding its share of the state.
    shared_->changed.wait_for(lock, milliseconds(stop_limit_msecs), [this] { return shared_->stopped; });
}

qint64 WavCuePlayer::wait_limit_msecs(const WavSound &sound)
{
    return std::min<qint64>(sound.duration_usecs() / 1000 + margin_msecs, wait_cap_msecs);
}

void WavCuePlayer::play(Cue cue, PlayMode mode)
{
    QElapsedTimer clock;
    clock.start();
    std::optional<WavSound> sound = read_wav(cue_file_name(cue));
    const qint64 limit_msecs = sound ? wait_limit_msecs(*sound) : 0;
    Shared &shared = *shared_;
    std::unique_lock lock(shared.mutex);
    const quint64 number = ++shared.wanted;  // a new cue cuts off the one still sounding, whatever becomes of it
    shared.next.reset();
    // A thread still held up by a server that did not answer in time gets no new cue until it is free again.
    const bool held_up = shared.unanswered && shared.busy;
    if (!sound || held_up) {
        shared.changed.notify_all();
        lock.unlock();
        alert(mode);
        return;
    }
    shared.unanswered = false;
    shared.next = std::move(sound);
    shared.changed.notify_all();
    const bool answered =
        shared.changed.wait_for(lock, milliseconds(open_limit_msecs), [&] { return shared.opened == number; });
    if (!answered) {
        shared.unanswered = true;
        ++shared.wanted;  // a late answer plays nothing
        shared.next.reset();
        shared.changed.notify_all();
    }
    if (!answered || !shared.opened_ok) {
        lock.unlock();
        alert(mode);
        return;
    }
    if (mode == PlayMode::async)
        return;
    // The UI thread stands still on purpose: timers, animations and clicks wait until the cue is over.
    const qint64 left_msecs = std::max<qint64>(0, limit_msecs - clock.elapsed());
    if (!shared.changed.wait_for(lock, milliseconds(left_msecs), [&] { return shared.ended == number; })) {
        ++shared.wanted;  // what is still unheard at the limit is cut off
        shared.changed.notify_all();
    }
}

void WavCuePlayer::alert(PlayMode mode)
{
    beep_();
    // The alert cannot be followed to its end, so a wait holds for a typical alert's length.
    if (mode == PlayMode::wait)
        QThread::msleep(alert_msecs);
}
