#include "app/appstate.h"
#include "app/sound.h"
#include "app/wavfile.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

QByteArray le16(int value)
{
    QByteArray bytes;
    bytes.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    return bytes;
}

QByteArray le32(quint32 value)
{
    return le16(int(value & 0xFFFF)) + le16(int(value >> 16));
}

// A chunk whose size field may lie; the body is padded to an even length as the format wants.
QByteArray chunk(const char *id, const QByteArray &body, qint64 claimed = -1)
{
    QByteArray bytes = QByteArray(id, 4) + le32(quint32(claimed < 0 ? body.size() : claimed)) + body;
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

QByteArray fmt_chunk(int tag, int channels, int rate, int bits)
{
    const int block = channels * bits / 8;
    return chunk("fmt ", le16(tag) + le16(channels) + le32(quint32(rate)) + le32(quint32(rate * block)) + le16(block) +
                             le16(bits));
}

QByteArray riff(const QByteArray &chunks, const char *kind = "WAVE")
{
    return "RIFF" + le32(quint32(4 + chunks.size())) + QByteArray(kind, 4) + chunks;
}

QByteArray pcm_wav(int rate, int channels, int bits, const QByteArray &samples)
{
    return riff(fmt_chunk(1, channels, rate, bits) + chunk("data", samples));
}

QString program_file(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

qint64 msecs_of(const std::function<void()> &call)
{
    QElapsedTimer clock;
    clock.start();
    call();
    return clock.elapsed();
}

// Notes every cue it is handed.
class RecordingPlayer final : public CuePlayer
{
public:
    void play(Cue cue, PlayMode mode) override { calls.append({cue, mode}); }
    QList<std::pair<Cue, PlayMode>> calls;
};

// What happened to the fake voices of one test, in order.
struct VoiceLog
{
    int finish_after = -1;  // feeds until a new voice reports it has finished; -1 never
    QList<int> rates;       // sample rate of each sound opened
    QList<int> destroyed;   // ids (1, 2, ...) of the voices destroyed
    int feeds = 0;
};

class FakeVoice final : public CueVoice
{
public:
    FakeVoice(VoiceLog &log, int id) : log_(log), id_(id), finish_after_(log.finish_after) {}
    ~FakeVoice() override { log_.destroyed.append(id_); }
    void feed() override
    {
        ++fed_;
        ++log_.feeds;
    }
    bool finished() const override { return finish_after_ >= 0 && fed_ >= finish_after_; }

private:
    VoiceLog &log_;
    int id_;
    int finish_after_;
    int fed_ = 0;
};

VoiceOpener fake_opener(VoiceLog &log)
{
    return [&log](const WavSound &sound) {
        log.rates.append(sound.sample_rate);
        return std::make_unique<FakeVoice>(log, int(log.rates.size()));
    };
}

// A 10 ms timer running across a call: a call that processes events lets its ticks through.
struct Ticker
{
    Ticker()
    {
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { ++ticks; });
        timer.start(10);
    }
    QTimer timer;
    int ticks = 0;
};

constexpr qint64 matigai_msecs = 500;  // the generated buzz
constexpr qint64 slack_msecs = 1000;   // a wait must end within the sound's length plus this

} // namespace

class SoundTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void muted_plays_nothing_data();
    void muted_plays_nothing();
    void play_cue_hands_cue_and_mode_to_the_player();
    void cues_are_read_by_bare_name_from_the_current_folder();
    void real_player_data();
    void real_player();
    void wait_data();
    void wait();
    void async_cue_is_replaced_by_the_next();
    void async_voice_is_fed_from_the_event_loop_data();
    void async_voice_is_fed_from_the_event_loop();
    void alert_instead_data();
    void alert_instead();

    void generated_cues_read_data();
    void generated_cues_read();
    void parse_data();
    void parse();
    void truncated_cue_fails_data();
    void truncated_cue_fails();
    void read_missing_or_empty_file_fails();

private:
    QString start_folder_;
};

void SoundTest::initTestCase()
{
    start_folder_ = QDir::currentPath();
    QVERIFY2(QFile::exists(program_file(QStringLiteral("seikai.wav"))), "the build puts the cues beside the test");
    QVERIFY(QFile::exists(program_file(QStringLiteral("matigai.wav"))));
    // The first look at the audio devices connects to the sound server; keep that out of the timed calls.
    QMediaDevices::defaultAudioOutput();
}

void SoundTest::init()
{
    app_state() = AppState{};
    set_cue_player(nullptr);
    QDir::setCurrent(QCoreApplication::applicationDirPath());
}

void SoundTest::cleanup()
{
    set_cue_player(nullptr);
    QDir::setCurrent(start_folder_);
}

void SoundTest::muted_plays_nothing_data()
{
    QTest::addColumn<int>("sound_off");
    QTest::newRow("1") << 1;
    QTest::newRow("any value but 0") << -1;
}

void SoundTest::muted_plays_nothing()
{
    QFETCH(int, sound_off);
    RecordingPlayer recorder;
    set_cue_player(&recorder);
    app_state().sound_off = qint16(sound_off);
    for (Cue cue : {Cue::correct, Cue::wrong})
        for (PlayMode mode : {PlayMode::async, PlayMode::wait})
            play_cue(cue, mode);
    QVERIFY(recorder.calls.isEmpty());
}

void SoundTest::play_cue_hands_cue_and_mode_to_the_player()
{
    RecordingPlayer recorder;
    set_cue_player(&recorder);
    play_cue(Cue::correct, PlayMode::async);
    play_cue(Cue::wrong, PlayMode::wait);
    play_cue(Cue::wrong, PlayMode::async);
    const QList<std::pair<Cue, PlayMode>> expected{
        {Cue::correct, PlayMode::async}, {Cue::wrong, PlayMode::wait}, {Cue::wrong, PlayMode::async}};
    QCOMPARE(recorder.calls, expected);

    set_cue_player(nullptr);
    QVERIFY(&cue_player() != &recorder);
    QVERIFY(dynamic_cast<WavCuePlayer *>(&cue_player()));
}

void SoundTest::cues_are_read_by_bare_name_from_the_current_folder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(write_file(folder.filePath(QStringLiteral("seikai.wav")), pcm_wav(8000, 1, 16, QByteArray(160, '\1'))));
    QVERIFY(write_file(folder.filePath(QStringLiteral("matigai.wav")), pcm_wav(11025, 1, 8, QByteArray(110, '\1'))));
    QDir::setCurrent(folder.path());
    VoiceLog log;
    log.finish_after = 1;
    int beeps = 0;
    WavCuePlayer player(fake_opener(log), [&beeps] { ++beeps; });
    player.play(Cue::correct, PlayMode::wait);
    player.play(Cue::wrong, PlayMode::wait);
    QCOMPARE(log.rates, (QList<int>{8000, 11025}));
    QCOMPARE(beeps, 0);
}

void SoundTest::real_player_data()
{
    QTest::addColumn<bool>("wait");
    QTest::newRow("wait") << true;
    QTest::newRow("async") << false;
}

// The real sink, or no audio device at all, as the machine has it: either way a wait blocks the
// UI thread with no event let through and ends in bounded time, and async does not block.
void SoundTest::real_player()
{
    QFETCH(bool, wait);
    int beeps = 0;
    WavCuePlayer player(open_sink_voice, [&beeps] { ++beeps; });
    Ticker ticker;
    const qint64 msecs = msecs_of([&] { player.play(Cue::wrong, wait ? PlayMode::wait : PlayMode::async); });
    QCOMPARE(ticker.ticks, 0);
    if (wait) {
        QVERIFY2(msecs >= WavCuePlayer::alert_msecs, qPrintable(QString::number(msecs)));
        QVERIFY2(msecs <= matigai_msecs + slack_msecs, qPrintable(QString::number(msecs)));
    } else {
        QVERIFY2(msecs < WavCuePlayer::alert_msecs, qPrintable(QString::number(msecs)));
    }
    if (QMediaDevices::defaultAudioOutput().isNull())
        QCOMPARE(beeps, 1);
}

void SoundTest::wait_data()
{
    QTest::addColumn<int>("finish_after");
    QTest::addColumn<qint64>("least_msecs");
    QTest::newRow("voice finishes") << 3 << qint64(0);
    QTest::newRow("voice never gets going") << -1 << matigai_msecs;
}

void SoundTest::wait()
{
    QFETCH(int, finish_after);
    QFETCH(qint64, least_msecs);
    VoiceLog log;
    log.finish_after = finish_after;
    int beeps = 0;
    WavCuePlayer player(fake_opener(log), [&beeps] { ++beeps; });
    Ticker ticker;
    const qint64 msecs = msecs_of([&] { player.play(Cue::wrong, PlayMode::wait); });
    QCOMPARE(ticker.ticks, 0);
    QVERIFY2(msecs >= least_msecs, qPrintable(QString::number(msecs)));
    QVERIFY2(msecs <= matigai_msecs + slack_msecs, qPrintable(QString::number(msecs)));
    QCOMPARE(beeps, 0);
    if (finish_after >= 0) {
        QVERIFY(log.feeds >= finish_after);
        // a finished wait leaves nothing behind
        QCOMPARE(log.destroyed, QList<int>{1});
        QVERIFY(!player.current_voice());
        return;
    }
    // a device running late is not cut off: it goes on in the background, and is let go in bounded time
    QVERIFY(player.current_voice());
    QVERIFY(log.destroyed.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!player.current_voice(), int(matigai_msecs + slack_msecs + 2000));
    QCOMPARE(log.destroyed, QList<int>{1});
}

void SoundTest::async_cue_is_replaced_by_the_next()
{
    VoiceLog log;
    WavCuePlayer player(fake_opener(log), [] { QFAIL("no alert expected"); });
    const qint64 msecs = msecs_of([&] { player.play(Cue::correct, PlayMode::async); });
    QVERIFY2(msecs < matigai_msecs, qPrintable(QString::number(msecs)));
    QVERIFY(player.current_voice());
    QVERIFY(log.destroyed.isEmpty());

    player.play(Cue::correct, PlayMode::async);
    QCOMPARE(log.destroyed, QList<int>{1});
    QVERIFY(player.current_voice());

    // a wait also cuts off the cue still sounding, before its own starts
    log.finish_after = 1;
    player.play(Cue::wrong, PlayMode::wait);
    QCOMPARE(log.destroyed, (QList<int>{1, 2, 3}));
    QVERIFY(!player.current_voice());
}

void SoundTest::async_voice_is_fed_from_the_event_loop_data()
{
    QTest::addColumn<int>("finish_after");
    QTest::newRow("voice finishes") << 3;
    QTest::newRow("voice never gets going") << -1;
}

void SoundTest::async_voice_is_fed_from_the_event_loop()
{
    QFETCH(int, finish_after);
    VoiceLog log;
    log.finish_after = finish_after;
    WavCuePlayer player(fake_opener(log));
    player.play(Cue::wrong, PlayMode::async);
    QVERIFY(player.current_voice());
    // finished or given up, the voice is let go
    QTRY_VERIFY_WITH_TIMEOUT(!player.current_voice(), int(matigai_msecs + slack_msecs + 2000));
    QCOMPARE(log.destroyed, QList<int>{1});
    QVERIFY(log.feeds >= qMax(finish_after, 1));
}

void SoundTest::alert_instead_data()
{
    QTest::addColumn<QByteArray>("matigai");  // contents of matigai.wav; empty: no such file
    QTest::addColumn<bool>("device");
    QTest::addColumn<bool>("wait");
    QTest::addColumn<int>("opened");
    const QByteArray good = pcm_wav(22050, 1, 16, QByteArray(22050, '\1'));
    QTest::newRow("missing file, wait") << QByteArray() << true << true << 0;
    QTest::newRow("missing file, async") << QByteArray() << true << false << 0;
    QTest::newRow("not a sound, wait") << QByteArray("ID3\3\0\0\0\0\0\0", 10) << true << true << 0;
    QTest::newRow("float samples, async") << riff(fmt_chunk(3, 1, 22050, 32) + chunk("data", QByteArray(64, '\0')))
                                          << true << false << 0;
    QTest::newRow("no audio device, wait") << good << false << true << 1;
    QTest::newRow("no audio device, async") << good << false << false << 1;
}

void SoundTest::alert_instead()
{
    QFETCH(QByteArray, matigai);
    QFETCH(bool, device);
    QFETCH(bool, wait);
    QFETCH(int, opened);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile::copy(program_file(QStringLiteral("seikai.wav")), folder.filePath(QStringLiteral("seikai.wav"))));
    if (!matigai.isEmpty())
        QVERIFY(write_file(folder.filePath(QStringLiteral("matigai.wav")), matigai));
    QDir::setCurrent(folder.path());

    VoiceLog log;
    log.finish_after = 1;
    const VoiceOpener fake = fake_opener(log);
    int beeps = 0;
    const auto opener = [&](const WavSound &sound) -> std::unique_ptr<CueVoice> {
        std::unique_ptr<CueVoice> voice = fake(sound);  // notes the sound either way
        return device ? std::move(voice) : nullptr;
    };
    WavCuePlayer player(opener, [&beeps] { ++beeps; });
    Ticker ticker;
    const qint64 msecs = msecs_of([&] { player.play(Cue::wrong, wait ? PlayMode::wait : PlayMode::async); });
    QCOMPARE(beeps, 1);
    QCOMPARE(log.rates.size(), opened);
    QCOMPARE(ticker.ticks, 0);
    QVERIFY(!player.current_voice());
    if (wait)
        QVERIFY2(msecs >= WavCuePlayer::alert_msecs && msecs <= WavCuePlayer::alert_msecs + slack_msecs,
                 qPrintable(QString::number(msecs)));
    else
        QVERIFY2(msecs < WavCuePlayer::alert_msecs, qPrintable(QString::number(msecs)));

    // the other cue, still in the folder, plays
    player.play(Cue::correct, PlayMode::wait);
    QCOMPARE(beeps, device ? 1 : 2);
}

void SoundTest::generated_cues_read_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("seikai") << QStringLiteral("seikai.wav");
    QTest::newRow("matigai") << QStringLiteral("matigai.wav");
}

void SoundTest::generated_cues_read()
{
    QFETCH(QString, name);
    const std::optional<WavSound> sound = read_wav(program_file(name));
    QVERIFY(sound);
    QCOMPARE(sound->sample_rate, 22050);
    QCOMPARE(sound->channels, 1);
    QCOMPARE(sound->bits, 16);
    // everything after the plain 44-byte header is sound
    QCOMPARE(sound->samples.size(), QFileInfo(program_file(name)).size() - 44);
    QVERIFY(sound->duration_usecs() >= 300000 && sound->duration_usecs() <= 1000000);
}

void SoundTest::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rate");  // 0: the bytes must be refused
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("sample_bytes");

    const QByteArray fmt = fmt_chunk(1, 1, 8000, 16);
    const QByteArray data = chunk("data", QByteArray(8, '\x11'));
    QTest::newRow("16-bit mono") << pcm_wav(8000, 1, 16, QByteArray(8, '\x11')) << 8000 << 1 << 16 << 8;
    QTest::newRow("8-bit stereo") << pcm_wav(44100, 2, 8, QByteArray(6, '\x80')) << 44100 << 2 << 8 << 6;
    QTest::newRow("odd unknown chunk is padded") << riff(chunk("LIST", "abc") + fmt + data) << 8000 << 1 << 16 << 8;
    QTest::newRow("data before fmt") << riff(data + chunk("fact", le32(4)) + fmt) << 8000 << 1 << 16 << 8;
    QTest::newRow("odd data without its pad byte at the end")
        << riff(fmt_chunk(1, 1, 11025, 8) + chunk("data", "abc")).chopped(1) << 11025 << 1 << 8 << 3;
    QTest::newRow("partial last frame dropped") << pcm_wav(8000, 2, 16, QByteArray(6, '\1')) << 8000 << 2 << 16 << 4;
    QTest::newRow("wrong RIFF size") << "RIFF" + le32(0) + "WAVE" + fmt + data << 8000 << 1 << 16 << 8;

    QTest::newRow("empty") << QByteArray() << 0 << 0 << 0 << 0;
    QTest::newRow("header only") << riff({}) << 0 << 0 << 0 << 0;
    QTest::newRow("not RIFF") << QByteArray("ID3\4\0\0\0\0\0\0\xff\xfb\x90\x00", 14) << 0 << 0 << 0 << 0;
    QTest::newRow("RIFF but not WAVE") << riff(fmt + data, "AVI ") << 0 << 0 << 0 << 0;
    QTest::newRow("float") << riff(fmt_chunk(3, 1, 8000, 32) + data) << 0 << 0 << 0 << 0;
    QTest::newRow("mp3") << riff(fmt_chunk(85, 1, 8000, 0) + data) << 0 << 0 << 0 << 0;
    QTest::newRow("24-bit") << riff(fmt_chunk(1, 1, 8000, 24) + data) << 0 << 0 << 0 << 0;
    QTest::newRow("3 channels") << riff(fmt_chunk(1, 3, 8000, 16) + data) << 0 << 0 << 0 << 0;
    QTest::newRow("rate 0") << riff(fmt_chunk(1, 1, 0, 16) + data) << 0 << 0 << 0 << 0;
    QTest::newRow("fmt too short") << riff(chunk("fmt ", fmt.mid(8, 14)) + data) << 0 << 0 << 0 << 0;
    QTest::newRow("no fmt") << riff(data) << 0 << 0 << 0 << 0;
    QTest::newRow("no data") << riff(fmt) << 0 << 0 << 0 << 0;
    QTest::newRow("empty data") << riff(fmt + chunk("data", {})) << 0 << 0 << 0 << 0;
    QTest::newRow("data longer than the file") << riff(fmt + chunk("data", QByteArray(8, '\1'), 800)) << 0 << 0 << 0
                                               << 0;
    QTest::newRow("absurd chunk size") << riff(chunk("LIST", "abcd", 0xFFFFFFFF) + fmt + data) << 0 << 0 << 0 << 0;
    QTest::newRow("absurd fmt size") << riff(chunk("fmt ", fmt.mid(8), 0xFFFFFFF0) + data) << 0 << 0 << 0 << 0;
}

void SoundTest::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(int, sample_bytes);
    const std::optional<WavSound> sound = parse_wav(bytes);
    QCOMPARE(sound.has_value(), rate != 0);
    if (!sound)
        return;
    QCOMPARE(sound->sample_rate, rate);
    QCOMPARE(sound->channels, channels);
    QCOMPARE(sound->bits, bits);
    QCOMPARE(sound->samples.size(), sample_bytes);
}

void SoundTest::truncated_cue_fails_data()
{
    QTest::addColumn<int>("cut");  // bytes left; negative: counted back from the end
    for (int cut : {4, 12, 20, 36, 40, 44, 1000, -1})
        QTest::addRow("%d", cut) << cut;
}

void SoundTest::truncated_cue_fails()
{
    QFETCH(int, cut);
    QFile file(program_file(QStringLiteral("matigai.wav")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    QVERIFY(parse_wav(whole));
    QVERIFY(!parse_wav(cut < 0 ? whole.chopped(-cut) : whole.left(cut)));
}

void SoundTest::read_missing_or_empty_file_fails()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(!read_wav(folder.filePath(QStringLiteral("none.wav"))));
    QVERIFY(write_file(folder.filePath(QStringLiteral("empty.wav")), {}));
    QVERIFY(!read_wav(folder.filePath(QStringLiteral("empty.wav"))));
    QVERIFY(write_file(folder.filePath(QStringLiteral("good.wav")), pcm_wav(8000, 1, 8, "abcd")));
    QVERIFY(read_wav(folder.filePath(QStringLiteral("good.wav"))));
}

QTEST_MAIN(SoundTest)
#include "sound_test.moc"
