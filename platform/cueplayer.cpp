#include "platform/cueplayer.h"

#include "platform/wavfile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <pulse/pulseaudio.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr int lead_msecs = 250;  // how much sound the server is asked to keep ahead of what is heard: it sets
                                 // the device's latency, so a cue starts promptly
constexpr int whole_start_msecs = 3000;  // a sound's start handed over at once, beyond the lead: a cue (< 1 s)
                                         // goes to the server in one write, so no gap can open in it
constexpr int step_msecs = 10;   // how often a sound being handed over looks for room, and for being cut off
constexpr qint64 heard_poll_usecs = 5000;
constexpr int tail_guard_msecs = 120;  // how long a sound is still followed after the server said it ended
constexpr int drop_limit_msecs = 500;   // a server that takes longer to drop a sound counts as gone
constexpr int stop_limit_msecs = 1000;  // how long the end of the program waits for the player's thread

// libpulse is loaded at the first cue, not at start-up: it brings some fifteen libraries along, and no cue
// sounds before the first answer. A machine without it hears the alert instead.
#define PULSE_FUNCTIONS(F) \
    F(pa_context_connect) \
    F(pa_context_disconnect) \
    F(pa_context_errno) \
    F(pa_context_get_state) \
    F(pa_context_new) \
    F(pa_context_set_state_callback) \
    F(pa_context_unref) \
    F(pa_frame_size) \
    F(pa_operation_cancel) \
    F(pa_operation_get_state) \
    F(pa_operation_unref) \
    F(pa_sample_spec_valid) \
    F(pa_stream_connect_playback) \
    F(pa_stream_disconnect) \
    F(pa_stream_flush) \
    F(pa_stream_get_latency) \
    F(pa_stream_get_state) \
    F(pa_stream_get_timing_info) \
    F(pa_stream_new) \
    F(pa_stream_set_state_callback) \
    F(pa_stream_unref) \
    F(pa_stream_update_timing_info) \
    F(pa_stream_writable_size) \
    F(pa_stream_write) \
    F(pa_threaded_mainloop_free) \
    F(pa_threaded_mainloop_get_api) \
    F(pa_threaded_mainloop_lock) \
    F(pa_threaded_mainloop_new) \
    F(pa_threaded_mainloop_signal) \
    F(pa_threaded_mainloop_start) \
    F(pa_threaded_mainloop_stop) \
    F(pa_threaded_mainloop_unlock) \
    F(pa_threaded_mainloop_wait) \
    F(pa_timeval_age) \
    F(pa_usec_to_bytes)

struct Pulse
{
#define PULSE_DECLARE(name) decltype(&::name) name = nullptr;
    PULSE_FUNCTIONS(PULSE_DECLARE)
#undef PULSE_DECLARE
};

// The loaded library's functions, or nullptr where it cannot be loaded. Loaded once, on first use.
const Pulse *load_pulse()
{
    static const Pulse *const loaded = []() -> const Pulse * {
        void *library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static Pulse table;
        bool complete = true;
#define PULSE_RESOLVE(name) \
    complete = complete && (table.name = reinterpret_cast<decltype(table.name)>(dlsym(library, #name))) != nullptr;
        PULSE_FUNCTIONS(PULSE_RESOLVE)
#undef PULSE_RESOLVE
        return complete ? &table : nullptr;
    }();
    return loaded;
}

// Only code that runs after load_pulse() succeeded calls into the library.
const Pulse &pulse()
{
    return *load_pulse();
}

// libpulse's callbacks only wake the player's thread, which waits in the threaded main loop; they touch
// nothing of ours, and the loop (their only data) is stopped before it is freed.
void wake_context(pa_context *, void *loop)
{
    pulse().pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
}

void wake_stream(pa_stream *, void *loop)
{
    pulse().pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
}

void wake_done(pa_stream *, int, void *loop)
{
    pulse().pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
}

// A connection to the server with one playback stream, driven without ever blocking on the server's pace:
// what is written is what the server has room for now, and what counts as heard is what the server said it
// has played (a server that stops answering keeps its socket open and takes writes, but never says so).
class PulseStream final : public CueStream
{
public:
    PulseStream() = default;
    ~PulseStream() override;  // leaving the server drops what it still holds
    PulseStream(const PulseStream &) = delete;
    PulseStream &operator=(const PulseStream &) = delete;

    bool open(const pa_sample_spec &format);
    qsizetype write(const char *data, qsizetype bytes, bool first) override;
    qint64 unheard_usecs() override;
    bool drop() override;
    bool alive() override;

private:
    struct Locked  // the main loop's lock, which every call into the connection needs
    {
        explicit Locked(pa_threaded_mainloop *loop) : loop_(loop) { pulse().pa_threaded_mainloop_lock(loop_); }
        ~Locked() { pulse().pa_threaded_mainloop_unlock(loop_); }
        Locked(const Locked &) = delete;
        Locked &operator=(const Locked &) = delete;
        pa_threaded_mainloop *loop_;
    };

    bool ready() const
    {
        return pulse().pa_context_get_state(context_) == PA_CONTEXT_READY &&
               pulse().pa_stream_get_state(stream_) == PA_STREAM_READY;
    }
    void forget_timing()
    {
        if (timing_) {
            pulse().pa_operation_cancel(timing_);
            pulse().pa_operation_unref(timing_);
            timing_ = nullptr;
        }
    }

    pa_threaded_mainloop *loop_ = nullptr;
    pa_context *context_ = nullptr;
    pa_stream *stream_ = nullptr;
    pa_operation *timing_ = nullptr;  // the server's word on what it has played, asked for and not yet come
    size_t frame_ = 1;
    size_t whole_start_ = 0;  // bytes
};

PulseStream::~PulseStream()
{
    if (!loop_)
        return;
    {
        const Locked locked(loop_);
        forget_timing();
        if (stream_) {
            pulse().pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pulse().pa_stream_disconnect(stream_);
            pulse().pa_stream_unref(stream_);
        }
        if (context_) {
            pulse().pa_context_set_state_callback(context_, nullptr, nullptr);
            pulse().pa_context_disconnect(context_);
            pulse().pa_context_unref(context_);
        }
    }
    pulse().pa_threaded_mainloop_stop(loop_);
    pulse().pa_threaded_mainloop_free(loop_);
}

bool PulseStream::open(const pa_sample_spec &format)
{
    frame_ = pulse().pa_frame_size(&format);
    whole_start_ = pulse().pa_usec_to_bytes(pa_usec_t(whole_start_msecs) * 1000, &format);
    loop_ = pulse().pa_threaded_mainloop_new();
    if (!loop_)
        return false;
    if (pulse().pa_threaded_mainloop_start(loop_) < 0) {
        pulse().pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
        return false;
    }
    const Locked locked(loop_);
    context_ = pulse().pa_context_new(pulse().pa_threaded_mainloop_get_api(loop_), "torupo");
    if (!context_)
        return false;
    pulse().pa_context_set_state_callback(context_, wake_context, loop_);
    // The session's server or none: the program never starts one of its own.
    if (pulse().pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    for (pa_context_state_t state; (state = pulse().pa_context_get_state(context_)) != PA_CONTEXT_READY;) {
        if (!PA_CONTEXT_IS_GOOD(state))
            return false;
        pulse().pa_threaded_mainloop_wait(loop_);
    }
    stream_ = pulse().pa_stream_new(context_, "cue", &format, nullptr);
    if (!stream_)
        return false;
    pulse().pa_stream_set_state_callback(stream_, wake_stream, loop_);
    pa_buffer_attr buffer;
    buffer.maxlength = quint32(-1);
    buffer.tlength = quint32(pulse().pa_usec_to_bytes(pa_usec_t(lead_msecs) * 1000, &format));
    // Play from the first byte and never stop to refill: a sound handed over whole (one message to the server)
    // has nothing to wait for, the end of a sound is played out whatever its length (a prebuffering stream
    // keeps a short tail back on some servers), and the time still unheard falls to 0 at its end. A stream
    // left dry plays on into silence, so the next sound is mixed in after what the device has ahead of it,
    // not rewound into it.
    buffer.prebuf = 0;
    buffer.minreq = quint32(-1);
    buffer.fragsize = quint32(-1);
    // No interpolated clock: it runs on while a stopped server plays nothing.
    if (pulse().pa_stream_connect_playback(stream_, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
        return false;
    for (pa_stream_state_t state; (state = pulse().pa_stream_get_state(stream_)) != PA_STREAM_READY;) {
        if (!PA_STREAM_IS_GOOD(state))
            return false;
        pulse().pa_threaded_mainloop_wait(loop_);
    }
    return true;
}

qsizetype PulseStream::write(const char *data, qsizetype bytes, bool first)
{
    const Locked locked(loop_);
    if (!ready())
        return -1;
    size_t room = pulse().pa_stream_writable_size(stream_);
    if (room == size_t(-1))
        return -1;
    if (first) {
        forget_timing();  // it tells of what came before
        room = std::max(room, whole_start_);
    }
    size_t taken = std::min(room, size_t(bytes));
    taken -= taken % frame_;
    // A stream that plays on when dry has moved its read index past what it was handed: a sound appended there
    // would be dropped as late, so a new sound starts where the server reads now.
    const pa_seek_mode_t seek = first ? PA_SEEK_RELATIVE_ON_READ : PA_SEEK_RELATIVE;
    if (taken > 0 && pulse().pa_stream_write(stream_, data, taken, nullptr, 0, seek) < 0)
        return -1;
    return qsizetype(taken);
}

qint64 PulseStream::unheard_usecs()
{
    const Locked locked(loop_);
    if (!ready())
        return -1;
    qint64 left = heard_poll_usecs;  // until the server says otherwise
    if (timing_) {
        if (pulse().pa_operation_get_state(timing_) == PA_OPERATION_RUNNING)
            return left;
        pulse().pa_operation_unref(timing_);
        timing_ = nullptr;
        pa_usec_t usecs = 0;
        int negative = 0;
        const pa_timing_info *timing = pulse().pa_stream_get_timing_info(stream_);
        if (timing && pulse().pa_stream_get_latency(stream_, &usecs, &negative) >= 0) {
            // what was unheard when the server answered, less the time since
            left = negative ? 0 : qint64(usecs) - qint64(pulse().pa_timeval_age(&timing->timestamp));
            if (left <= 0)
                return 0;
        }
    }
    timing_ = pulse().pa_stream_update_timing_info(stream_, wake_done, loop_);
    return timing_ ? left : -1;
}

bool PulseStream::drop()
{
    pa_operation *flushing = nullptr;
    {
        const Locked locked(loop_);
        if (!ready())
            return false;
        forget_timing();
        flushing = pulse().pa_stream_flush(stream_, wake_done, loop_);
        if (!flushing)
            return false;
    }
    // A server that stopped answering would hold this thread for as long as it stands still.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        {
            const Locked locked(loop_);
            const pa_operation_state_t state = pulse().pa_operation_get_state(flushing);
            if (state != PA_OPERATION_RUNNING || clock.elapsed() >= drop_limit_msecs) {
                if (state == PA_OPERATION_RUNNING)
                    pulse().pa_operation_cancel(flushing);
                pulse().pa_operation_unref(flushing);
                return state == PA_OPERATION_DONE;
            }
        }
        std::this_thread::sleep_for(milliseconds(2));
    }
}

bool PulseStream::alive()
{
    const Locked locked(loop_);
    return ready();
}

void default_beep()
{
    QApplication::beep();
}

} // namespace

struct WavCuePlayer::Shared : std::enable_shared_from_this<Shared>
{
    enum class Outcome { heard, cut_off, failed };

    std::mutex mutex;
    std::condition_variable changed;
    StreamOpener open_stream;
    std::function<void()> beep;
    int idle_close_msecs = 0;
    quint64 wanted = 0;            // the latest cue asked for (they are numbered); every older one is cut off
    std::optional<WavSound> next;  // the sound of the cue numbered next_cue, until the thread takes it
    quint64 next_cue = 0;
    PlayMode next_mode = PlayMode::async;
    std::optional<WavSound> prepared;  // the format (no samples) of a stream to open ahead of the next cue
    quint64 opened = 0;            // the latest cue the thread has tried to open a stream for
    bool opened_ok = false;        // and whether it has one
    quint64 ended = 0;             // the latest cue heard to its end, cut off or given up
    bool ended_heard = false;      // and whether it was heard
    quint64 given_up = 0;          // the latest cue the UI thread gave up waiting for the thread to take
    bool stopping = false;
    bool stopped = false;
    bool player_gone = false;      // no posted alert sounds once the player is gone

    bool superseded(quint64 cue) const { return stopping || wanted != cue; }
    void run();
    void post_alert();
    Outcome play_out(std::unique_lock<std::mutex> &lock, CueStream &stream, const WavSound &sound, quint64 cue);
};

namespace {

bool same_format(const WavSound &a, const WavSound &b)
{
    return a.sample_rate == b.sample_rate && a.channels == b.channels && a.bits == b.bits;
}

} // namespace

// The player's thread: the only one that touches a stream, from opening it to letting it go. One stream
// serves cue after cue of the same format; it is closed once no cue has come for a while.
void WavCuePlayer::Shared::run()
{
    std::unique_lock lock(mutex);
    std::unique_ptr<CueStream> stream;
    WavSound format;  // of the stream; no samples
    const auto close = [&] {
        lock.unlock();
        stream.reset();  // may wait for the server: not under the lock
        lock.lock();
    };
    const auto asked = [this] { return stopping || next.has_value() || prepared.has_value(); };
    // the stream for `sound`'s format, opened unless there is one
    const auto open_for = [&](const WavSound &sound) {
        if (stream && (!same_format(format, sound) || !stream->alive()))
            stream.reset();  // another format, or the server has gone since the last cue
        if (!stream) {
            stream = open_stream(sound);
            format = {sound.sample_rate, sound.channels, sound.bits, {}};
        }
    };
    for (;;) {
        // A stream is kept across the pauses between answers: opening one is what made cues start late.
        if (stream && !changed.wait_for(lock, milliseconds(idle_close_msecs), asked)) {
            close();
            continue;
        }
        changed.wait(lock, asked);
        if (stopping)
            break;
        if (!next) {
            const WavSound sound = std::move(*prepared);
            prepared.reset();
            lock.unlock();
            open_for(sound);
            lock.lock();
            continue;
        }
        prepared.reset();
        const WavSound sound = std::move(*next);
        next.reset();
        const quint64 cue = next_cue;
        const PlayMode mode = next_mode;
        lock.unlock();
        open_for(sound);
        lock.lock();
        opened = cue;
        opened_ok = stream != nullptr;
        changed.notify_all();
        if (stream) {
            Outcome outcome = play_out(lock, *stream, sound, cue);
            if (outcome == Outcome::cut_off) {
                lock.unlock();
                if (!stream->drop())
                    outcome = Outcome::failed;
                lock.lock();
            }
            if (outcome == Outcome::failed) {
                close();
                // a wait's own UI thread sounds its alert; an async cue's caller has long gone on
                if (mode == PlayMode::async)
                    post_alert();
            }
            ended_heard = outcome == Outcome::heard;
        } else {
            ended_heard = false;
        }
        ended = cue;
        changed.notify_all();
    }
    close();
    stopped = true;
    changed.notify_all();
}

// Hands the sound over and follows it until it has been heard. Returns early, with the lock held, as soon as
// another cue is wanted or the server gives up.
WavCuePlayer::Shared::Outcome WavCuePlayer::Shared::play_out(std::unique_lock<std::mutex> &lock, CueStream &stream,
                                                             const WavSound &sound, quint64 cue)
{
    const QByteArray &data = sound.samples;
    QElapsedTimer clock;
    clock.start();
    const qint64 give_up_msecs = sound.duration_usecs() / 1000 + margin_msecs;
    for (qsizetype at = 0; at < data.size();) {
        if (superseded(cue))
            return Outcome::cut_off;
        if (clock.elapsed() >= give_up_msecs)
            return Outcome::failed;
        lock.unlock();
        const qsizetype taken = stream.write(data.constData() + at, data.size() - at, at == 0);
        lock.lock();
        if (taken < 0)
            return Outcome::failed;
        at += taken;
        if (at < data.size())  // room comes as the server plays
            changed.wait_for(lock, milliseconds(step_msecs), [&] { return superseded(cue); });
    }
    // A server that has not said it played the sound a margin after it should have ended (gone quiet, or
    // stopped with its socket open) is given up: the sound counts as unheard.
    while (clock.elapsed() < give_up_msecs) {
        if (superseded(cue))
            return Outcome::cut_off;
        lock.unlock();
        const qint64 unheard = stream.unheard_usecs();
        lock.lock();
        if (unheard == 0) {
            // Some servers (PipeWire) report the end a quantum or two early: a wait that returned then had the
            // end of its cue overwritten by the next one.
            changed.wait_for(lock, milliseconds(tail_guard_msecs), [&] { return superseded(cue); });
            return Outcome::heard;
        }
        if (unheard < 0)
            return Outcome::failed;
        changed.wait_for(lock, microseconds(std::min(unheard, heard_poll_usecs)), [&] { return superseded(cue); });
    }
    return Outcome::failed;
}

// The alert for an async cue found unheard, sounded by the UI thread when it next processes events.
void WavCuePlayer::Shared::post_alert()
{
    QCoreApplication *const application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application,
        [self = shared_from_this()] {
            {
                const std::lock_guard lock(self->mutex);
                if (self->player_gone)
                    return;
            }
            self->beep();
        },
        Qt::QueuedConnection);
}

QString cue_file_name(Cue cue)
{
    return cue == Cue::correct ? QStringLiteral("seikai.wav") : QStringLiteral("matigai.wav");
}

std::unique_ptr<CueStream> open_pulse_stream(const WavSound &sound)
{
    if (!load_pulse())
        return nullptr;
    pa_sample_spec format;
    format.format = sound.bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    format.rate = quint32(sound.sample_rate);
    format.channels = quint8(sound.channels);
    if (!pulse().pa_sample_spec_valid(&format))
        return nullptr;
    auto stream = std::make_unique<PulseStream>();
    return stream->open(format) ? std::move(stream) : nullptr;
}

WavCuePlayer::WavCuePlayer(QString cue_folder, StreamOpener open_stream, std::function<void()> beep,
                           int idle_close_msecs)
    : cue_folder_(std::move(cue_folder)), shared_(std::make_shared<Shared>())
{
    shared_->open_stream = std::move(open_stream);
    shared_->beep = beep ? std::move(beep) : default_beep;
    shared_->idle_close_msecs = idle_close_msecs;
    std::thread([shared = shared_] { shared->run(); }).detach();
}

WavCuePlayer::~WavCuePlayer()
{
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->player_gone = true;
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
    std::optional<WavSound> sound = read_wav(QDir(cue_folder_).filePath(cue_file_name(cue)));
    const qint64 limit_msecs = sound ? wait_limit_msecs(*sound) : 0;
    Shared &shared = *shared_;
    std::unique_lock lock(shared.mutex);
    const quint64 number = ++shared.wanted;  // a new cue cuts off the one still sounding, whatever becomes of it
    shared.changed.notify_all();
    // A thread still held up by a server that did not answer in time gets no new cue until it has answered.
    if (!sound || shared.opened < shared.given_up) {
        lock.unlock();
        alert(mode);
        return;
    }
    shared.next = std::move(sound);
    shared.next_cue = number;
    shared.next_mode = mode;
    const bool answered =
        shared.changed.wait_for(lock, milliseconds(open_limit_msecs), [&] { return shared.opened == number; });
    if (!answered) {
        shared.given_up = number;
        ++shared.wanted;  // the thread takes the cue when it can, and plays nothing of it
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
    const bool ended = shared.changed.wait_for(lock, milliseconds(left_msecs), [&] { return shared.ended == number; });
    if (!ended) {
        ++shared.wanted;  // what is still unheard at the limit is cut off
        shared.changed.notify_all();
    }
    // Unheard: the server gave up, or did not keep pace with the sound. A sound longer than the cap was
    // cut off by the cap itself, as a cue cuts off the one before: that one was heard.
    if (ended ? shared.ended_heard : limit_msecs >= wait_cap_msecs)
        return;
    lock.unlock();
    // never past the cap, for all the wait has held already
    alert(mode, std::clamp<qint64>(wait_cap_msecs - clock.elapsed(), 0, alert_msecs));
}

void WavCuePlayer::prepare()
{
    const std::optional<WavSound> sound = read_wav(QDir(cue_folder_).filePath(cue_file_name(Cue::correct)));
    if (!sound)
        return;
    const std::lock_guard lock(shared_->mutex);
    shared_->prepared = WavSound{sound->sample_rate, sound->channels, sound->bits, {}};
    shared_->changed.notify_all();
}

void WavCuePlayer::alert(PlayMode mode, qint64 held_msecs)
{
    shared_->beep();
    // The alert cannot be followed to its end, so a wait holds for a typical alert's length.
    if (mode == PlayMode::wait)
        QThread::msleep(quint64(held_msecs));
}
