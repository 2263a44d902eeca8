#include "app/appstate.h"
#include "app/sound.h"
#include "app/wavfile.h"
#include "wavbytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <mutex>
#include <thread>

using namespace wavbytes;

namespace {

QString program_file(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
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

// A sound server in the test: it plays what it is handed in real time, or never, and notes every stream.
// The player's thread uses it, hence the lock.
class FakeServer
{
public:
    enum class Plays { in_real_time, never };
    struct Stream
    {
        int rate = 0;
        qsizetype whole = 0;   // bytes of the sound it was opened for
        qsizetype handed = 0;  // bytes handed over
        bool closed = false;
        bool heard_all = false;  // at its closing: everything handed over and heard
    };

    // How the next streams behave; set between cues.
    void set(Plays plays, bool refuses = false, int open_msecs = 0, bool gives_up = false)
    {
        const std::lock_guard lock(mutex_);
        plays_ = plays;
        refuses_ = refuses;
        open_msecs_ = open_msecs;
        gives_up_ = gives_up;
    }

    QList<Stream> streams() const
    {
        const std::lock_guard lock(mutex_);
        return streams_;
    }
    int openings() const
    {
        const std::lock_guard lock(mutex_);
        return openings_;
    }

    StreamOpener opener()
    {
        return [this](const WavSound &sound) -> std::unique_ptr<CueStream> {
            int open_msecs = 0;
            {
                const std::lock_guard lock(mutex_);
                ++openings_;
                open_msecs = open_msecs_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(open_msecs));
            const std::lock_guard lock(mutex_);
            if (refuses_)
                return nullptr;
            streams_.append({sound.sample_rate, sound.samples.size()});
            return std::make_unique<FakeStream>(*this, int(streams_.size() - 1), sound, plays_, gives_up_);
        };
    }

private:
    class FakeStream final : public CueStream
    {
    public:
        static constexpr qint64 buffer_usecs = 150000;
        FakeStream(FakeServer &server, int index, const WavSound &sound, Plays plays, bool gives_up)
            : server_(server), index_(index), frame_(sound.bytes_per_frame()), rate_(sound.sample_rate),
              plays_(plays), gives_up_(gives_up)
        {
            clock_.start();
        }
        ~FakeStream() override
        {
            const qint64 unheard = unheard_usecs();
            const std::lock_guard lock(server_.mutex_);
            Stream &stream = server_.streams_[index_];
            stream.closed = true;
            stream.heard_all = stream.handed == stream.whole && unheard == 0;
        }
        bool write(const char *, qsizetype bytes) override
        {
            if (gives_up_)
                return false;
            // Like a real server, one that plays takes no more than its buffer holds.
            while (plays_ == Plays::in_real_time && unheard_usecs() > buffer_usecs)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const std::lock_guard lock(server_.mutex_);
            server_.streams_[index_].handed += bytes;
            handed_usecs_ = server_.streams_[index_].handed / frame_ * 1000000 / rate_;
            return true;
        }
        qint64 unheard_usecs() override
        {
            const std::lock_guard lock(server_.mutex_);
            if (plays_ == Plays::never)
                return handed_usecs_;
            return std::max<qint64>(0, handed_usecs_ - clock_.nsecsElapsed() / 1000);
        }

    private:
        FakeServer &server_;
        int index_;
        int frame_;
        int rate_;
        Plays plays_;
        bool gives_up_;
        QElapsedTimer clock_;
        qint64 handed_usecs_ = 0;
    };

    mutable std::mutex mutex_;
    Plays plays_ = Plays::in_real_time;
    bool refuses_ = false;
    int open_msecs_ = 0;
    bool gives_up_ = false;
    int openings_ = 0;
    QList<Stream> streams_;
};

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

qint64 duration_msecs(const QString &path)
{
    const std::optional<WavSound> sound = read_wav(path);
    return sound ? sound->duration_usecs() / 1000 : -1;
}

} // namespace

// The cue player: modes, cutting off, the alert instead, the limits of a wait. The sound server is a fake here;
// soundserver_test plays through a real one.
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
    void wait_data();
    void wait();
    void async_returns_while_its_cue_plays_and_the_next_cue_cuts_it_off();
    void destroying_the_player_cuts_off_its_cue();
    void alert_instead_data();
    void alert_instead();
    void server_slow_to_open_gets_no_cue_until_it_is_free();
    void real_player_without_a_server_sounds_the_alert_data();
    void real_player_without_a_server_sounds_the_alert();
    void damaged_file_holds_a_wait_no_longer_than_the_cap_data();
    void damaged_file_holds_a_wait_no_longer_than_the_cap();

private:
    QString start_folder_;
};

void SoundTest::initTestCase()
{
    start_folder_ = QDir::currentPath();
    QVERIFY2(QFile::exists(program_file(QStringLiteral("seikai.wav"))), "the build puts the cues beside the test");
    QVERIFY(QFile::exists(program_file(QStringLiteral("matigai.wav"))));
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
    FakeServer server;
    int beeps = 0;
    WavCuePlayer player(server.opener(), [&beeps] { ++beeps; });
    player.play(Cue::correct, PlayMode::wait);
    player.play(Cue::wrong, PlayMode::wait);
    const QList<FakeServer::Stream> streams = server.streams();
    QCOMPARE(streams.size(), 2);
    QCOMPARE(streams[0].rate, 8000);
    QCOMPARE(streams[0].whole, 160);
    QCOMPARE(streams[1].rate, 11025);
    QCOMPARE(beeps, 0);
}

void SoundTest::wait_data()
{
    QTest::addColumn<bool>("plays");  // false: the server never plays anything
    QTest::addColumn<bool>("gives_up");
    QTest::addColumn<bool>("heard_all");
    QTest::addColumn<qint64>("least_msecs");
    const qint64 matigai = duration_msecs(program_file(QStringLiteral("matigai.wav")));
    QTest::newRow("until heard") << true << false << true << matigai;
    QTest::newRow("server never plays: until the limit, then cut off")
        << false << false << false << matigai + WavCuePlayer::margin_msecs;
    QTest::newRow("server gives up") << true << true << false << qint64(0);
}

// A wait holds the UI thread, with no event let through, until the cue has been heard, the server gave up
// or the limit is reached; nothing of its cue is left sounding afterwards and no alert replaces it.
void SoundTest::wait()
{
    QFETCH(bool, plays);
    QFETCH(bool, gives_up);
    QFETCH(bool, heard_all);
    QFETCH(qint64, least_msecs);
    FakeServer server;
    server.set(plays ? FakeServer::Plays::in_real_time : FakeServer::Plays::never, false, 0, gives_up);
    int beeps = 0;
    WavCuePlayer player(server.opener(), [&beeps] { ++beeps; });
    Ticker ticker;
    const qint64 msecs = msecs_of([&] { player.play(Cue::wrong, PlayMode::wait); });
    QCOMPARE(ticker.ticks, 0);
    QVERIFY2(msecs >= least_msecs, qPrintable(QString::number(msecs)));
    QCOMPARE(beeps, 0);
    QTRY_VERIFY(server.streams().value(0).closed);
    QCOMPARE(server.streams().size(), 1);
    QCOMPARE(server.streams()[0].heard_all, heard_all);
}

void SoundTest::async_returns_while_its_cue_plays_and_the_next_cue_cuts_it_off()
{
    FakeServer server;
    server.set(FakeServer::Plays::never);  // nothing ends by itself
    WavCuePlayer player(server.opener(), [] { QFAIL("no alert expected"); });
    Ticker ticker;
    player.play(Cue::correct, PlayMode::async);
    QCOMPARE(ticker.ticks, 0);
    // a wait would have held until the limit and cut it off
    QTest::qWait(WavCuePlayer::margin_msecs / 2);
    QCOMPARE(server.streams().size(), 1);
    QVERIFY(!server.streams()[0].closed);

    player.play(Cue::correct, PlayMode::async);
    QCOMPARE(server.streams().size(), 2);
    QVERIFY(server.streams()[0].closed);
    QVERIFY(!server.streams()[0].heard_all);
    QVERIFY(!server.streams()[1].closed);

    // a cue being handed over is cut off as well, and a wait cuts off too, before its own cue starts
    server.set(FakeServer::Plays::in_real_time);
    player.play(Cue::correct, PlayMode::async);
    player.play(Cue::wrong, PlayMode::wait);
    QTRY_VERIFY(server.streams().value(3).closed);
    const QList<FakeServer::Stream> streams = server.streams();
    QCOMPARE(streams.size(), 4);
    QVERIFY(streams[1].closed && !streams[1].heard_all);
    QVERIFY(streams[2].closed && streams[2].handed < streams[2].whole);
    QVERIFY(streams[3].heard_all);
}

void SoundTest::destroying_the_player_cuts_off_its_cue()
{
    FakeServer server;
    server.set(FakeServer::Plays::never);
    {
        WavCuePlayer player(server.opener());
        player.play(Cue::correct, PlayMode::async);
        QVERIFY(!server.streams().value(0).closed);
    }
    QCOMPARE(server.streams().size(), 1);
    QVERIFY(server.streams()[0].closed);
}

void SoundTest::alert_instead_data()
{
    QTest::addColumn<QByteArray>("matigai");  // contents of matigai.wav; empty: no such file
    QTest::addColumn<bool>("server_up");      // false: the server refuses every stream
    QTest::addColumn<bool>("wait");
    QTest::addColumn<int>("openings");
    const QByteArray good = pcm_wav(22050, 1, 16, QByteArray(22050, '\1'));
    QTest::newRow("missing file, wait") << QByteArray() << true << true << 0;
    QTest::newRow("missing file, async") << QByteArray() << true << false << 0;
    QTest::newRow("not a sound, wait") << QByteArray("ID3\3\0\0\0\0\0\0", 10) << true << true << 0;
    QTest::newRow("float samples, async") << riff(fmt_chunk(3, 1, 22050, 32) + chunk("data", QByteArray(64, '\0')))
                                          << true << false << 0;
    QTest::newRow("no server, wait") << good << false << true << 1;
    QTest::newRow("no server, async") << good << false << false << 1;
}

// The alert, once, in the same mode: a wait holds for it, async does not; no event is let through.
void SoundTest::alert_instead()
{
    QFETCH(QByteArray, matigai);
    QFETCH(bool, server_up);
    QFETCH(bool, wait);
    QFETCH(int, openings);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile::copy(program_file(QStringLiteral("seikai.wav")), folder.filePath(QStringLiteral("seikai.wav"))));
    if (!matigai.isEmpty())
        QVERIFY(write_file(folder.filePath(QStringLiteral("matigai.wav")), matigai));
    QDir::setCurrent(folder.path());

    FakeServer server;
    server.set(FakeServer::Plays::in_real_time, !server_up);
    int beeps = 0;
    WavCuePlayer player(server.opener(), [&beeps] { ++beeps; });
    Ticker ticker;
    const qint64 msecs = msecs_of([&] { player.play(Cue::wrong, wait ? PlayMode::wait : PlayMode::async); });
    QCOMPARE(beeps, 1);
    QCOMPARE(server.openings(), openings);
    QVERIFY(server.streams().isEmpty());
    QCOMPARE(ticker.ticks, 0);
    if (wait)
        QVERIFY2(msecs >= WavCuePlayer::alert_msecs, qPrintable(QString::number(msecs)));

    // the other cue, still in the folder, plays
    player.play(Cue::correct, PlayMode::wait);
    QCOMPARE(beeps, server_up ? 1 : 2);
}

void SoundTest::server_slow_to_open_gets_no_cue_until_it_is_free()
{
    FakeServer server;
    server.set(FakeServer::Plays::in_real_time, false, WavCuePlayer::open_limit_msecs + 700);
    int beeps = 0;
    WavCuePlayer player(server.opener(), [&beeps] { ++beeps; });
    const qint64 msecs = msecs_of([&] { player.play(Cue::correct, PlayMode::async); });
    QCOMPARE(beeps, 1);
    QVERIFY2(msecs >= WavCuePlayer::open_limit_msecs, qPrintable(QString::number(msecs)));
    // still opening: the next cue sounds the alert without waiting for it again
    player.play(Cue::wrong, PlayMode::async);
    QCOMPARE(beeps, 2);
    QCOMPARE(server.openings(), 1);
    // the late stream plays nothing
    QTRY_VERIFY(server.streams().value(0).closed);
    QCOMPARE(server.streams()[0].handed, 0);

    server.set(FakeServer::Plays::in_real_time);
    player.play(Cue::wrong, PlayMode::wait);
    QCOMPARE(beeps, 2);
    QTRY_VERIFY(server.streams().value(1).heard_all);
}

void SoundTest::real_player_without_a_server_sounds_the_alert_data()
{
    QTest::addColumn<bool>("wait");
    QTest::newRow("wait") << true;
    QTest::newRow("async") << false;
}

void SoundTest::real_player_without_a_server_sounds_the_alert()
{
    QFETCH(bool, wait);
    QTemporaryDir nothing_there;
    QVERIFY(nothing_there.isValid());
    const QByteArray before = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(nothing_there.filePath(QStringLiteral("native"))));
    int beeps = 0;
    WavCuePlayer player(open_pulse_stream, [&beeps] { ++beeps; });
    Ticker ticker;
    const qint64 msecs = msecs_of([&] { player.play(Cue::wrong, wait ? PlayMode::wait : PlayMode::async); });
    qputenv("PULSE_SERVER", before);
    QCOMPARE(beeps, 1);
    QCOMPARE(ticker.ticks, 0);
    if (wait)
        QVERIFY2(msecs >= WavCuePlayer::alert_msecs, qPrintable(QString::number(msecs)));
}

void SoundTest::damaged_file_holds_a_wait_no_longer_than_the_cap_data()
{
    QTest::addColumn<QByteArray>("matigai");
    // 556 bytes of sound that the header says last a second each
    QTest::newRow("declares 1 Hz") << pcm_wav(1, 1, 8, QByteArray(556, '\x80'));
    QTest::newRow("60 seconds") << pcm_wav(8000, 1, 8, QByteArray(60 * 8000, '\x80'));
}

// The sound present in the file decides how long a wait holds, and never longer than the cap: then what is
// still unheard is cut off.
void SoundTest::damaged_file_holds_a_wait_no_longer_than_the_cap()
{
    QFETCH(QByteArray, matigai);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("matigai.wav"));
    QVERIFY(write_file(path, matigai));
    QDir::setCurrent(folder.path());
    const std::optional<WavSound> sound = read_wav(path);
    QVERIFY(sound);
    QVERIFY(sound->duration_usecs() / 1000 > WavCuePlayer::wait_cap_msecs);
    QCOMPARE(WavCuePlayer::wait_limit_msecs(*sound), qint64(WavCuePlayer::wait_cap_msecs));

    FakeServer server;
    int beeps = 0;
    WavCuePlayer player(server.opener(), [&beeps] { ++beeps; });
    Ticker ticker;
    const qint64 msecs = msecs_of([&] { player.play(Cue::wrong, PlayMode::wait); });
    QVERIFY2(msecs >= WavCuePlayer::wait_cap_msecs, qPrintable(QString::number(msecs)));
    QCOMPARE(ticker.ticks, 0);
    QCOMPARE(beeps, 0);
    QTRY_VERIFY(server.streams().value(0).closed);
    QVERIFY(!server.streams()[0].heard_all);
}

QTEST_MAIN(SoundTest)
#include "sound_test.moc"
