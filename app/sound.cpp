#include "app/sound.h"

#include "app/appstate.h"
#include "app/wavfile.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>

#include <algorithm>

namespace {

CuePlayer *installed = nullptr;

constexpr int poll_msecs = 5;
constexpr int feed_msecs = 20;

QAudioFormat format_of(const WavSound &sound)
{
    QAudioFormat format;
    format.setSampleRate(sound.sample_rate);
    format.setChannelCount(sound.channels);
    format.setSampleFormat(sound.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return format;
}

// A QAudioSink in push mode. Everything here works while the UI thread is blocked:
// the sink's own timers never get to run during a wait, so progress is read from the sink directly.
class SinkVoice final : public CueVoice
{
public:
    SinkVoice(const QAudioDevice &device, const WavSound &sound);
    ~SinkVoice() override;

    bool start();
    void feed() override;
    bool finished() const override;

private:
    QAudioSink *sink_;            // deleted later: its destructor processes events, which a wait must not
    QIODevice *input_ = nullptr;  // owned by the sink
    QByteArray data_;
    qint64 written_ = 0;
    qint64 length_usecs_;
    int frame_bytes_;
    char silence_;
};

SinkVoice::SinkVoice(const QAudioDevice &device, const WavSound &sound)
    : sink_(new QAudioSink(device, format_of(sound))),
      data_(sound.samples),
      length_usecs_(sound.duration_usecs()),
      frame_bytes_(sound.bytes_per_frame()),
      silence_(sound.bits == 8 ? char(0x80) : char(0))
{
    // Room for the whole cue, so that it is handed over at once: the sound server may keep part of the
    // asked size for its own latency, and it can be slow to ask for more once its buffer has run dry.
    sink_->setBufferSize(data_.size() * 2);
}

SinkVoice::~SinkVoice()
{
    sink_->stop();
    sink_->deleteLater();
}

bool SinkVoice::start()
{
    input_ = sink_->start();
    if (!input_ || sink_->state() == QAudio::StoppedState)
        return false;
    // The device holds back until its buffer is full once; a cue shorter than the buffer is padded with
    // silence so that it starts at all. The padding comes after the end the waits look for.
    const qsizetype buffer = sink_->bufferSize();
    if (data_.size() < buffer)
        data_.append(buffer - data_.size() + (frame_bytes_ - buffer % frame_bytes_) % frame_bytes_, silence_);
    feed();
    return true;
}

void SinkVoice::feed()
{
    if (!input_ || written_ >= data_.size())
        return;
    qint64 room = sink_->bytesFree();
    room -= room % frame_bytes_;
    const qint64 chunk = std::min(room, data_.size() - written_);
    if (chunk <= 0)
        return;
    const qint64 taken = input_->write(data_.constData() + written_, chunk);
    if (taken > 0)
        written_ += taken;
}

bool SinkVoice::finished() const
{
    const QAudio::Error error = sink_->error();
    if (sink_->state() == QAudio::StoppedState || (error != QAudio::NoError && error != QAudio::UnderrunError))
        return true;  // the device gave up
    if (sink_->processedUSecs() >= length_usecs_)
        return true;
    // ran dry with everything handed over: all of it has been played
    return written_ == data_.size() && sink_->state() == QAudio::IdleState;
}

void default_beep()
{
    QApplication::beep();
}

} // namespace

QString cue_file_name(Cue cue)
{
    return cue == Cue::correct ? QStringLiteral("seikai.wav") : QStringLiteral("matigai.wav");
}

CuePlayer &cue_player()
{
    // Never destroyed: at exit a sink it still holds would outlive the audio engine behind it.
    static auto *const real = new WavCuePlayer;
    return installed ? *installed : *real;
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

std::unique_ptr<CueVoice> open_sink_voice(const WavSound &sound)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;
    auto voice = std::make_unique<SinkVoice>(device, sound);
    if (!voice->start())
        return nullptr;
    return voice;
}

WavCuePlayer::WavCuePlayer(VoiceOpener open_voice, std::function<void()> beep)
    : open_voice_(std::move(open_voice)), beep_(beep ? std::move(beep) : default_beep)
{
    feeder_.setInterval(feed_msecs);
    QObject::connect(&feeder_, &QTimer::timeout, &feeder_, [this] { keep_feeding(); });
}

WavCuePlayer::~WavCuePlayer() = default;

void WavCuePlayer::play(Cue cue, PlayMode mode)
{
    release_current();  // a new cue cuts off the one still sounding
    const std::optional<WavSound> sound = read_wav(cue_file_name(cue));
    std::unique_ptr<CueVoice> voice = sound && open_voice_ ? open_voice_(*sound) : nullptr;
    if (!voice) {
        alert(mode);
        return;
    }
    // A device that never gets going must not hang the program: give up a little after the sound's end.
    const qint64 deadline = sound->duration_usecs() / 1000 + margin_msecs;
    if (mode == PlayMode::async) {
        play_on(std::move(voice), deadline);
        return;
    }
    // The UI thread stands still on purpose: timers, animations and clicks wait until the cue is over.
    QElapsedTimer clock;
    clock.start();
    while (!voice->finished() && clock.elapsed() < deadline) {
        QThread::msleep(poll_msecs);
        voice->feed();
    }
    // A device running late plays the rest in the background rather than being cut off.
    if (!voice->finished())
        play_on(std::move(voice), deadline);
}

void WavCuePlayer::play_on(std::unique_ptr<CueVoice> voice, qint64 deadline_msecs)
{
    current_ = std::move(voice);
    current_deadline_msecs_ = deadline_msecs;
    current_clock_.start();
    feeder_.start();
}

void WavCuePlayer::alert(PlayMode mode)
{
    beep_();
    // The alert cannot be followed to its end, so a wait holds for a typical alert's length.
    if (mode == PlayMode::wait)
        QThread::msleep(alert_msecs);
}

void WavCuePlayer::keep_feeding()
{
    if (!current_) {
        feeder_.stop();
        return;
    }
    current_->feed();
    if (current_->finished() || current_clock_.elapsed() >= current_deadline_msecs_)
        release_current();
}

void WavCuePlayer::release_current()
{
    feeder_.stop();
    current_.reset();
}
