#include "app/appstate.h"
#include "app/cues.h"
#include "platform/cueplayer.h"
#include "platform/wavfile.h"
#include "support/files.h"
#include "support/recordingplayer.h"
#include "wavbytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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

// A sound server in the test: it plays what it is handed in real time, or never, and notes every cue played
// on it. The player's thread uses it, hence the lock.
class FakeServer
{
public:
    enum class Plays { in_real_time, never };
    enum class End { sounding, heard, cut_off };
    struct Played  // one cue, from its first byte to its end
    {
        int stream = 0;  // counted from 0 in the order opened
        int rate = 0;
        qsizetype handed = 0;  // bytes
        End end = End::sounding;
    };

    // How the server behaves from now on (refusing, opening and giving up: for the streams opened from now on).
    void set(Plays plays, bool refuses = false, int open_msecs = 0, bool gives_up = false)
    {
        const std::lock_guard lock(mutex_);
        plays_ = plays;
        refuses_ = refuses;
        open_msecs_ = open_msecs;
        gives_up_ = gives_up;
    }

    QList<Played> played() const
    {
        const std::lock_guard lock(mutex_);
        return played_;
    }
    int openings() const  // asked for, whether refused or not
    {
        const std::lock_guard lock(mutex_);
        return openings_;
    }
    int open_streams() const
    {
        const std::lock_guard lock(mutex_);
        return open_streams_;
    }
    int drops() const
    {
        const std::lock_guard lock(mutex_);
        return drops_;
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
            ++open_streams_;
            return std::make_unique<FakeStream>(*this, openings_ - 1, sound, gives_up_);
        };
    }

private:
    class FakeStream final : public CueStream
    {
    public:
        static constexpr qint64 buffer_usecs = 150000;

        FakeStream(FakeServer &server, int number, const WavSound &sound, bool gives_up)
            : server_(server), number_(number), frame_(sound.bytes_per_frame()), rate_(sound.sample_rate),
              gives_up_(gives_up)
        {
            clock_.start();
        }
        ~FakeStream() override
        {
            const std::lock_guard lock(server_.mutex_);
            end_cue(unheard() == 0 ? End::heard : End::cut_off);
            --server_.open_streams_;
        }
        qsizetype write(const char *, qsizetype bytes, bool first) override
        {
            if (gives_up_)
                return -1;
            const std::lock_guard lock(server_.mutex_);
            // like a real server, one that plays takes no more than its buffer holds
            if (server_.plays_ == Plays::in_real_time) {
                const qint64 unheard_now = unheard();
                // whatever the rate, a server that has run dry takes a frame
                const qint64 room_frames =
                    std::max<qint64>(unheard_now == 0, (buffer_usecs - unheard_now) * rate_ / 1000000);
                bytes = std::clamp<qsizetype>(room_frames * frame_, 0, bytes);
            }
            if (bytes == 0)
                return 0;
            if (first)
                end_cue(unheard() == 0 ? End::heard : End::cut_off);
            if (cue_ < 0) {
                server_.played_.append({number_, rate_});
                cue_ = int(server_.played_.size() - 1);
            }
            server_.played_[cue_].handed += bytes;
            // the start of a sound is heard from now on, the rest after what came before
            end_usecs_ = (first ? now_usecs() : end_usecs_) + bytes / frame_ * 1000000 / rate_;
            return bytes;
        }
        bool alive() override { return !gives_up_; }
        qint64 unheard_usecs() override
        {
            const std::lock_guard lock(server_.mutex_);
            const qint64 left = unheard();
            if (left == 0)
                end_cue(End::heard);
            return left;
        }
        bool drop() override
        {
            const std::lock_guard lock(server_.mutex_);
            end_cue(unheard() == 0 ? End::heard : End::cut_off);
            end_usecs_ = 0;
            ++server_.drops_;
            return true;
        }

    private:
        // a server that never plays stands still at 0
        qint64 now_usecs() const { return server_.plays_ == Plays::never ? 0 : clock_.nsecsElapsed() / 1000; }
        qint64 unheard() const { return std::max<qint64>(0, end_usecs_ - now_usecs()); }
        void end_cue(End end)
        {
            if (cue_ >= 0)
                server_.played_[cue_].end = end;
            cue_ = -1;
        }

        FakeServer &server_;
        int number_;
        int frame_;
        int rate_;
        bool gives_up_;
        QElapsedTimer clock_;
        qint64 end_usecs_ = 0;  // when all handed over will have been heard, on the stream's clock
        int cue_ = -1;          // the cue being played, an index into played_
    };

    mutable std::mutex mutex_;
    Plays plays_ = Plays::in_real_time;
    bool refuses_ = false;
    int open_msecs_ = 0;
    bool gives_up_ = false;
    int openings_ = 0;
    int open_streams_ = 0;
    int drops_ = 0;
    QList<Played> played_;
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

    void muted_plays_nothing_data();
    void muted_plays_nothing();
    void play_cue_hands_cue_and_mode_to_the_player();
    void cues_are_read_from_the_cue_folder();
    void wait_data();
    void wait();
    void async_returns_while_its_cue_plays_and_the_next_cue_cuts_it_off();
    void cue_after_a_silence_is_heard_whole();
    void prepared_stream_serves_the_first_cue();
    void stream_left_idle_is_closed();
    void destroying_the_player_cuts_off_its_cue();
    void async_cue_not_heard_is_answered_by_the_alert_data();
    void async_cue_not_heard_is_answered_by_the_alert();
    void alert_instead_data();
    void alert_instead();
    void server_slow_to_open_gets_no_cue_until_it_is_free();
    void real_player_without_a_server_sounds_the_alert_data();
    void real_player_without_a_server_sounds_the_alert();
    void damaged_file_holds_a_wait_no_longer_than_the_cap_data();
    void damaged_file_holds_a_wait_no_longer_than_the_cap();

private:
    QString cue_folder_;  // where the player under test finds its cue files
};

void SoundTest::initTestCase()
{
    QVERIFY2(QFile::exists(program_file(QStringLiteral("seikai.wav"))), "the build puts the cues beside the test");
    QVERIFY(QFile::exists(program_file(QStringLiteral("matigai.wav"))));
}

void SoundTest::init()
{
    app_state() = AppState{};
    cue_folder_ = QCoreApplication::applicationDirPath();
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
    app_state().sound_off = qint16(sound_off);
    for (Cue cue : {Cue::correct, Cue::wrong})
        for (PlayMode mode : {PlayMode::async, PlayMode::wait})
            play_cue(recorder, cue, mode);
    prepare_cues(recorder);
    QVERIFY(recorder.calls.isEmpty());
}

void SoundTest::play_cue_hands_cue_and_mode_to_the_player()
{
    {
        RecordingPlayer recorder;
        play_cue(recorder, Cue::correct, PlayMode::async);
        play_cue(recorder, Cue::wrong, PlayMode::wait);
        play_cue(recorder, Cue::wrong, PlayMode::async);
        const QList<std::pair<Cue, PlayMode>> expected{
            {Cue::correct, PlayMode::async}, {Cue::wrong, PlayMode::wait}, {Cue::wrong, PlayMode::async}};
        QList<std::pair<Cue, PlayMode>> calls;
        for (const RecordingPlayer::Call &call : recorder.calls)
            calls.append({call.cue, call.mode});
        QCOMPARE(calls, expected);
        QCOMPARE(test_services().cues, &recorder);
    }
    QCOMPARE(test_services().cues, &program_cue_player());
}

void SoundTest::cues_are_read_from_the_cue_folder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(write_file(folder.filePath(QStringLiteral("seikai.wav")), pcm_wav(8000, 1, 16, QByteArray(160, '\1'))));
    QVERIFY(write_file(folder.filePath(QStringLiteral("matigai.wav")), pcm_wav(11025, 1, 8, QByteArray(110, '\1'))));
    cue_folder_ = folder.path();
    FakeServer server;
    int beeps = 0;
    WavCuePlayer player(cue_folder_, server.opener(), [&beeps] { ++beeps; });
    player.play(Cue::correct, PlayMode::wait);
    player.play(Cue::wrong, PlayMode::wait);
    const QList<FakeServer::Played> played = server.played();
    QCOMPARE(played.size(), 2);
    QCOMPARE(played[0].rate, 8000);
    QCOMPARE(played[0].handed, 160);
    QCOMPARE(played[1].rate, 11025);
    QCOMPARE(played[1].handed, 110);
    QCOMPARE(played[1].stream, 1);  // another format, another stream
    QCOMPARE(beeps, 0);
}

void SoundTest::wait_data()
{
    QTest::addColumn<bool>("plays");  // false: the server never plays anything
    QTest::addColumn<bool>("gives_up");
    QTest::addColumn<int>("end");  // of the cue on the server; -1: nothing of it reached the server
    QTest::addColumn<qint64>("least_msecs");
    QTest::addColumn<int>("alerts");
    const qint64 matigai = duration_msecs(program_file(QStringLiteral("matigai.wav")));
    QTest::newRow("until heard") << true << false << int(FakeServer::End::heard) << matigai << 0;
    QTest::newRow("server never plays: until the limit, then cut off and the alert")
        << false << false << int(FakeServer::End::cut_off) << matigai + WavCuePlayer::margin_msecs << 1;
    QTest::newRow("server gives up: the alert") << true << true << -1 << qint64(WavCuePlayer::alert_msecs) << 1;
}

// A wait holds the UI thread, with no event let through, until the cue has been heard, the server gave up
// or the limit is reached; nothing of its cue is left sounding afterwards, and a cue not heard is answered
// by the alert.
void SoundTest::wait()
{
    QFETCH(bool, plays);
    QFETCH(bool, gives_up);
    QFETCH(int, end);
    QFETCH(qint64, least_msecs);
    QFETCH(int, alerts);
    FakeServer server;
    server.set(plays ? FakeServer::Plays::in_real_time : FakeServer::Plays::never, false, 0, gives_up);
    int beeps = 0;
    WavCuePlayer player(cue_folder_, server.opener(), [&beeps] { ++beeps; });
    Ticker ticker;
    const qint64 msecs = msecs_of([&] { player.play(Cue::wrong, PlayMode::wait); });
    QCOMPARE(ticker.ticks, 0);
    QVERIFY2(msecs >= least_msecs, qPrintable(QString::number(msecs)));
    QVERIFY2(msecs <= WavCuePlayer::wait_cap_msecs + 200, qPrintable(QString::number(msecs)));
    QCOMPARE(beeps, alerts);
    QTest::qWait(WavCuePlayer::margin_msecs);  // and no second alert comes after
    QCOMPARE(beeps, alerts);
    if (end < 0) {
        QVERIFY(server.played().isEmpty());
        return;
    }
    QTRY_COMPARE(int(server.played().value(0).end), end);
    QCOMPARE(server.played().size(), 1);
}

void SoundTest::async_returns_while_its_cue_plays_and_the_next_cue_cuts_it_off()
{
    FakeServer server;
    server.set(FakeServer::Plays::never);  // nothing ends by itself
    WavCuePlayer player(cue_folder_, server.opener(), [] { QFAIL("no alert expected"); });
    Ticker ticker;
    player.play(Cue::correct, PlayMode::async);
    QCOMPARE(ticker.ticks, 0);
    // a wait would have held until the limit and cut it off
    QTest::qWait(WavCuePlayer::margin_msecs / 2);
    QCOMPARE(server.played().size(), 1);
    QCOMPARE(server.played()[0].end, FakeServer::End::sounding);

    player.play(Cue::correct, PlayMode::async);
    QCOMPARE(server.played()[0].end, FakeServer::End::cut_off);
    QTRY_COMPARE(server.played().size(), 2);
    QCOMPARE(server.played()[1].end, FakeServer::End::sounding);

    // a cue still being handed over is cut off as well, and a wait cuts off too, before its own cue starts
    server.set(FakeServer::Plays::in_real_time);
    player.play(Cue::correct, PlayMode::async);
    QTRY_VERIFY(server.played().size() == 3 && server.played()[2].handed > 0);
    player.play(Cue::wrong, PlayMode::wait);
    const QList<FakeServer::Played> played = server.played();
    QCOMPARE(played.size(), 4);
    QCOMPARE(played[1].end, FakeServer::End::cut_off);
    QCOMPARE(played[2].end, FakeServer::End::cut_off);
    QVERIFY(played[2].handed < QFileInfo(program_file(QStringLiteral("seikai.wav"))).size() - 44);
    QCOMPARE(played[3].end, FakeServer::End::heard);
    QCOMPARE(played[3].handed, QFileInfo(program_file(QStringLiteral("matigai.wav"))).size() - 44);
    for (const FakeServer::Played &cue : played)
        QCOMPARE(cue.stream, 0);  // one stream serves cue after cue
}

// The stream stays open between cues and plays on, dry, meanwhile: the next cue is still heard whole.
void SoundTest::cue_after_a_silence_is_heard_whole()
{
    FakeServer server;
    WavCuePlayer player(cue_folder_, server.opener());
    const qint64 matigai = duration_msecs(program_file(QStringLiteral("matigai.wav")));
    player.play(Cue::wrong, PlayMode::wait);
    QTest::qWait(int(matigai) + 300);
    QCOMPARE(server.open_streams(), 1);
    const qint64 msecs = msecs_of([&] { player.play(Cue::wrong, PlayMode::wait); });
    QVERIFY2(msecs >= matigai, qPrintable(QString::number(msecs)));
    const QList<FakeServer::Played> played = server.played();
    QCOMPARE(played.size(), 2);
    QCOMPARE(played[1].end, FakeServer::End::heard);
    QCOMPARE(played[1].stream, 0);
}

// Getting ready opens the stream and plays nothing; the first cue then plays on it, and so does the next.
void SoundTest::prepared_stream_serves_the_first_cue()
{
    FakeServer server;
    WavCuePlayer player(cue_folder_, server.opener());
    player.prepare();
    QTRY_COMPARE(server.open_streams(), 1);
    QVERIFY(server.played().isEmpty());
    player.prepare();  // a second screen in a row: the same stream
    player.play(Cue::wrong, PlayMode::wait);
    player.play(Cue::correct, PlayMode::wait);
    QCOMPARE(server.openings(), 1);
    const QList<FakeServer::Played> played = server.played();
    QCOMPARE(played.size(), 2);
    for (const FakeServer::Played &cue : played) {
        QCOMPARE(cue.stream, 0);
        QCOMPARE(cue.end, FakeServer::End::heard);
    }
}

void SoundTest::stream_left_idle_is_closed()
{
    FakeServer server;
    constexpr int idle_close_msecs = 400;
    WavCuePlayer player(cue_folder_, server.opener(), {}, idle_close_msecs);
    player.play(Cue::wrong, PlayMode::wait);
    QCOMPARE(server.open_streams(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(server.open_streams(), 0, idle_close_msecs + 5000);
    // and the next cue opens another
    player.play(Cue::wrong, PlayMode::wait);
    QCOMPARE(server.openings(), 2);
    QCOMPARE(server.played().value(1).end, FakeServer::End::heard);
}

void SoundTest::destroying_the_player_cuts_off_its_cue()
{
    FakeServer server;
    server.set(FakeServer::Plays::never);
    int beeps = 0;
    {
        WavCuePlayer player(cue_folder_, server.opener(), [&beeps] { ++beeps; });
        player.play(Cue::correct, PlayMode::async);
        QTRY_COMPARE(server.played().size(), 1);
    }
    QCOMPARE(server.played()[0].end, FakeServer::End::cut_off);
    QCOMPARE(server.open_streams(), 0);
    QTest::qWait(int(duration_msecs(program_file(QStringLiteral("seikai.wav")))) + WavCuePlayer::margin_msecs);
    QCOMPARE(beeps, 0);  // cut off by the end, not unheard
}

// An async cue returns at once; when the server then does not play it (stopped, or gone mid-cue), the alert
// sounds in its place once the UI thread processes events, once, and the next cue is played as usual.
void SoundTest::async_cue_not_heard_is_answered_by_the_alert_data()
{
    QTest::addColumn<bool>("gives_up");  // false: the server takes the sound and never plays it
    QTest::newRow("server stands still") << false;
    QTest::newRow("server gives up") << true;
}

void SoundTest::async_cue_not_heard_is_answered_by_the_alert()
{
    QFETCH(bool, gives_up);
    FakeServer server;
    server.set(gives_up ? FakeServer::Plays::in_real_time : FakeServer::Plays::never, false, 0, gives_up);
    int beeps = 0;
    WavCuePlayer player(cue_folder_, server.opener(), [&beeps] { ++beeps; });
    const qint64 msecs = msecs_of([&] { player.play(Cue::correct, PlayMode::async); });
    QVERIFY2(msecs < WavCuePlayer::margin_msecs, qPrintable(QString::number(msecs)));
    QCOMPARE(beeps, 0);
    QTRY_COMPARE(beeps, 1);
    QTest::qWait(WavCuePlayer::margin_msecs);
    QCOMPARE(beeps, 1);

    server.set(FakeServer::Plays::in_real_time);
    player.play(Cue::wrong, PlayMode::wait);
    QCOMPARE(server.played().last().end, FakeServer::End::heard);
    QTest::qWait(WavCuePlayer::margin_msecs);
    QCOMPARE(beeps, 1);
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
    cue_folder_ = folder.path();

    FakeServer server;
    server.set(FakeServer::Plays::in_real_time, !server_up);
    int beeps = 0;
    WavCuePlayer player(cue_folder_, server.opener(), [&beeps] { ++beeps; });
    Ticker ticker;
    const qint64 msecs = msecs_of([&] { player.play(Cue::wrong, wait ? PlayMode::wait : PlayMode::async); });
    QCOMPARE(beeps, 1);
    QCOMPARE(server.openings(), openings);
    QVERIFY(server.played().isEmpty());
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
    WavCuePlayer player(cue_folder_, server.opener(), [&beeps] { ++beeps; });
    const qint64 msecs = msecs_of([&] { player.play(Cue::correct, PlayMode::async); });
    QCOMPARE(beeps, 1);
    QVERIFY2(msecs >= WavCuePlayer::open_limit_msecs, qPrintable(QString::number(msecs)));
    // still opening: the next cue sounds the alert without waiting for it again
    player.play(Cue::wrong, PlayMode::async);
    QCOMPARE(beeps, 2);
    QCOMPARE(server.openings(), 1);
    // the late cue is dropped unplayed
    QTRY_COMPARE(server.drops(), 1);
    QVERIFY(server.played().isEmpty());

    server.set(FakeServer::Plays::in_real_time);
    player.play(Cue::wrong, PlayMode::wait);
    QCOMPARE(beeps, 2);
    QCOMPARE(server.played().size(), 1);
    QCOMPARE(server.played()[0].end, FakeServer::End::heard);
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
    WavCuePlayer player(cue_folder_, open_pulse_stream, [&beeps] { ++beeps; });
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
    cue_folder_ = folder.path();
    const std::optional<WavSound> sound = read_wav(path);
    QVERIFY(sound);
    QVERIFY(sound->duration_usecs() / 1000 > WavCuePlayer::wait_cap_msecs);
    QCOMPARE(WavCuePlayer::wait_limit_msecs(*sound), qint64(WavCuePlayer::wait_cap_msecs));

    FakeServer server;
    int beeps = 0;
    WavCuePlayer player(cue_folder_, server.opener(), [&beeps] { ++beeps; });
    Ticker ticker;
    const qint64 msecs = msecs_of([&] { player.play(Cue::wrong, PlayMode::wait); });
    QVERIFY2(msecs >= WavCuePlayer::wait_cap_msecs, qPrintable(QString::number(msecs)));
    QCOMPARE(ticker.ticks, 0);
    QCOMPARE(beeps, 0);
    // let go long before its end
    QTRY_VERIFY(server.played().value(0).end != FakeServer::End::sounding);
    QVERIFY(server.played()[0].handed < sound->samples.size());
}

QTEST_MAIN(SoundTest)
#include "sound_test.moc"
