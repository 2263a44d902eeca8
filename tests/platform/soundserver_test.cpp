// The real cue player against real sound servers that the test starts for itself (tests/platform/
// privatesoundserver.h), each with a null sink whose monitor is recorded: what the player hands over is what a
// pupil would hear. One test class, run against the server named by the first argument:
//   soundserver_test [pulse | pulse-long-latency | pipewire] [QtTest arguments]
// (pulse when none is named). ctest runs it once for each; a server that cannot start here makes the run skip.

#include "platform/cueplayer.h"
#include "platform/wavfile.h"
#include "privatesoundserver.h"
#include "support/files.h"
#include "wavbytes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

using namespace wavbytes;

namespace {

constexpr int rate = PrivateSoundServer::rate;  // the cue files' rate: the null sink takes their samples unchanged

// A sample may come back off by a step or two where the server mixes in floating point (PipeWire).
constexpr int tolerance = 2;

bool same(qint16 a, qint16 b)
{
    return std::abs(int(a) - int(b)) <= tolerance;
}

QString program_file(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// The cue's samples up to its last audible one: a silence at its end may be overlaid by the next cue (a wait
// ends when the server says all was played, which PipeWire says a little early: 16 frames seen).
QList<qint16> cue_samples(const QString &path)
{
    const std::optional<WavSound> sound = read_wav(path);
    QList<qint16> samples = sound ? samples_of(sound->samples) : QList<qint16>{};
    while (!samples.isEmpty() && std::abs(int(samples.last())) <= 8)
        samples.removeLast();
    return samples;
}

// The monitor may have lost the first milliseconds of a cue that starts on a running sink (the sink rewinds
// what it had mixed ahead); what comes after them must be there unchanged.
constexpr qsizetype start_frames = rate / 50;

// Where `cue` begins in `recorded`, searching from `from`, found by what follows its start; -1 if nowhere.
qsizetype find_cue(const QList<qint16> &recorded, const QList<qint16> &cue, qsizetype from)
{
    constexpr qsizetype key_frames = 64;
    if (start_frames + key_frames > cue.size())
        return -1;
    const auto key = cue.begin() + start_frames;
    for (qsizetype at = std::max<qsizetype>(from, 0) + start_frames; at + key_frames <= recorded.size(); ++at)
        if (std::equal(key, key + key_frames, recorded.begin() + at, same))
            return at - start_frames;
    return -1;
}

// How much of `cue`, from its start, the recording holds unchanged at `at`.
qsizetype heard_length(const QList<qint16> &recorded, const QList<qint16> &cue, qsizetype at)
{
    qsizetype length = start_frames;
    while (length < cue.size() && at + length < recorded.size() && same(recorded[at + length], cue[length]))
        ++length;
    return length;
}

// The longest stretch of `cue` from its start that the recording holds unchanged anywhere; 0 if none.
qsizetype longest_heard(const QList<qint16> &recorded, const QList<qint16> &cue)
{
    qsizetype longest = 0;
    for (qsizetype at = find_cue(recorded, cue, 0); at >= 0 && longest < cue.size(); at = find_cue(recorded, cue, at + 1))
        longest = std::max(longest, heard_length(recorded, cue, at));
    return longest;
}

QByteArray tone_wav(int msecs, double hz)
{
    const int frames = rate * msecs / 1000;
    QByteArray samples;
    for (int i = 0; i < frames; ++i)
        samples += le16(int(std::lround(8000 * std::sin(2 * M_PI * hz * i / rate))));
    return pcm_wav(rate, 1, 16, samples);
}

// Processes events for a moment in a loop of its own, as a pause between answers does.
void nested_loop(int msecs)
{
    QEventLoop loop;
    QTimer::singleShot(std::max(msecs, 0), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// How long each stream the player opened took to open: the real opener, timed. Shared with the player's
// thread, which may outlive the player.
class OpenTimes
{
public:
    static StreamOpener timed(const std::shared_ptr<OpenTimes> &times)
    {
        return [times](const WavSound &sound) {
            QElapsedTimer clock;
            clock.start();
            std::unique_ptr<CueStream> stream = open_pulse_stream(sound);
            const std::lock_guard lock(times->mutex_);
            times->msecs_ += QString::number(clock.elapsed()) + (stream ? QString() : QStringLiteral(" (failed)"));
            return stream;
        };
    }
    QString text() const
    {
        const std::lock_guard lock(mutex_);
        return QStringLiteral("%1 stream opens, ms: %2%3")
            .arg(msecs_.size())
            .arg(msecs_.mid(0, 30).join(QStringLiteral(", ")), msecs_.size() > 30 ? QStringLiteral(", ...") : QString());
    }

private:
    mutable std::mutex mutex_;
    QStringList msecs_;
};

// How long play() may hold the calling thread: the documented cap, and a little for a busy machine.
constexpr qint64 call_limit_msecs = WavCuePlayer::wait_cap_msecs + 200;

} // namespace

class CueServerTest : public QObject
{
    Q_OBJECT

public:
    explicit CueServerTest(ServerKind kind) : kind_(kind) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void wait_plays_to_its_end_and_the_next_cue_cuts_async_off();
    void every_cue_is_heard_or_alerts_while_the_server_stands_still();
    void every_cue_alerts_once_the_server_is_killed();

protected:
    // Waits until the recording holds what the sink has played until now (the recorder's own latency
    // and `msecs` more); false when it does not grow.
    bool wait_for_recording(int msecs = 300);
    // Where to look for what is played from now on: a second back, as a freshly started recording may hold
    // the start of a cue before its file had grown past the size read just before play().
    qint64 recording_mark() const { return std::max<qint64>(0, server_->recorded_bytes() - 2 * rate); }
    // An exercise screen opens: it gets the player ready, and the child reads the problem before the first
    // answer (a sink running 2 s blocks takes up to one of them to follow a new stream).
    static void screen_opens(WavCuePlayer &player)
    {
        player.prepare();
        nested_loop(2500);
    }
    // One line of figures per case, for the note.
    void report(const char *what, int played, int heard, int alerts, int lost) const;

    ServerKind kind_;
    std::unique_ptr<PrivateSoundServer> server_;
};

// The long run is kept for the low-latency PulseAudio server alone: it takes minutes.
class LowLatencyCueServerTest : public CueServerTest
{
    Q_OBJECT

public:
    LowLatencyCueServerTest() : CueServerTest(ServerKind::pulse) {}

private Q_SLOTS:
    void cues_replaced_hundreds_of_times_in_the_game_rhythm();
};

void CueServerTest::initTestCase()
{
    server_ = std::make_unique<PrivateSoundServer>(kind_);
    const QString why = server_->start();
    if (!why.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no %1 sound server to start: %2").arg(server_kind_name(kind_), why)));
    qputenv("PULSE_SERVER", server_->address().toLocal8Bit());  // the player finds the server as any client does
    qInfo("%s server at %s", qPrintable(server_kind_name(kind_)), qPrintable(server_->address()));
}

void CueServerTest::cleanupTestCase()
{
    qunsetenv("PULSE_SERVER");
    server_.reset();
}

void CueServerTest::init()
{
    // a case that killed the server starts it again; one that could not leaves the others failing, not hanging
    if (!server_->running()) {
        const QString why = server_->start();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
}

void CueServerTest::cleanup()
{
    server_->resume();  // a case that ended early leaves no stopped server to the next
}

bool CueServerTest::wait_for_recording(int msecs)
{
    const int latency_msecs = std::max(server_->recorder_latency_msecs(), 50);
    const qint64 wanted = server_->recorded_bytes() + qint64(latency_msecs + msecs) * rate / 1000 * 2;
    return QTest::qWaitFor([&] { return server_->recorded_bytes() >= wanted; }, latency_msecs + msecs + 5000);
}

void CueServerTest::report(const char *what, int played, int heard, int alerts, int lost) const
{
    // heard or lost < 0: not counted
    const auto figure = [](int n) { return n < 0 ? QStringLiteral("-") : QString::number(n); };
    qInfo("figures %s, %s: cues played %d / heard whole %s / alerts %d / lost %s", qPrintable(server_kind_name(kind_)),
          what, played, qPrintable(figure(heard)), alerts, qPrintable(figure(lost)));
}

// The wrong cue waits, then the right cue starts at once, asynchronously, and is cut off by the next wrong one;
// after a silence the wrong cue comes once more. The monitor shows the first wrong cue whole (the wait did not
// return before its end), the right cue's start only, and the other wrong cues whole. No alert sounds.
void CueServerTest::wait_plays_to_its_end_and_the_next_cue_cuts_async_off()
{
    const QList<qint16> matigai = cue_samples(program_file(QStringLiteral("matigai.wav")));
    const QList<qint16> seikai = cue_samples(program_file(QStringLiteral("seikai.wav")));
    QVERIFY(!matigai.isEmpty() && !seikai.isEmpty());
    int beeps = 0;
    const auto opens = std::make_shared<OpenTimes>();
    auto player = std::make_unique<WavCuePlayer>(QCoreApplication::applicationDirPath(), OpenTimes::timed(opens),
                                                 [&beeps] { ++beeps; });
    screen_opens(*player);
    const qint64 start = recording_mark();
    QElapsedTimer clock;
    clock.start();
    player->play(Cue::wrong, PlayMode::wait);
    const qint64 first_wait_msecs = clock.elapsed();
    player->play(Cue::correct, PlayMode::async);
    QTRY_COMPARE(server_->sink_inputs(), 1);  // it plays on the server the test started
    nested_loop(150);
    player->play(Cue::wrong, PlayMode::wait);
    nested_loop(800);  // a silence between answers
    player->play(Cue::wrong, PlayMode::wait);
    // an alert for a cue found unheard may come through the event loop
    nested_loop(WavCuePlayer::margin_msecs + 500);
    QVERIFY(wait_for_recording());
    const QList<qint16> recorded = server_->recorded_since(start);

    int heard = 0;
    const qsizetype first = find_cue(recorded, matigai, 0);
    const bool first_whole = first >= 0 && heard_length(recorded, matigai, first) == matigai.size();
    const qsizetype right = first >= 0 ? find_cue(recorded, seikai, first + matigai.size()) : -1;
    const qsizetype right_heard = right >= 0 ? heard_length(recorded, seikai, right) : 0;
    const qsizetype second = right >= 0 ? find_cue(recorded, matigai, right + right_heard) : -1;
    const bool second_whole = second >= 0 && heard_length(recorded, matigai, second) == matigai.size();
    const qsizetype after_silence = second >= 0 ? find_cue(recorded, matigai, second + matigai.size()) : -1;
    const bool third_whole = after_silence >= 0 && heard_length(recorded, matigai, after_silence) == matigai.size();
    heard = int(first_whole) + int(second_whole) + int(third_whole);
    report("wait/async/wait/wait (the async one cut off)", 4, heard, beeps, std::max(0, 3 - heard - beeps));
    qInfo("%s", qPrintable(opens->text()));
    qInfo("the first wait (stream opened for it) held %lld ms; the cut-off cue was heard %lld ms", first_wait_msecs,
          qint64(right_heard) * 1000 / rate);

    QCOMPARE(beeps, 0);
    QVERIFY2(first >= 0, "the wrong cue reached the monitor");
    QVERIFY2(first_whole, qPrintable(QString::number(heard_length(recorded, matigai, first))));
    QVERIFY2(right >= 0, "the right cue reached the monitor after the whole wrong cue");
    QVERIFY2(right_heard >= rate / 20, qPrintable(QString::number(right_heard)));  // it did start
    QVERIFY2(right_heard < seikai.size() - rate / 10, qPrintable(QString::number(right_heard)));  // and was cut off
    QVERIFY2(second >= 0, "the second wrong cue reached the monitor");
    QVERIFY2(second_whole, qPrintable(QString::number(heard_length(recorded, matigai, second))));
    QVERIFY2(after_silence >= 0, "the wrong cue after a silence reached the monitor");
    QVERIFY(third_whole);
    QVERIFY2(server_->sink_inputs() <= 1, "streams pile up");
    player.reset();
    QTRY_COMPARE(server_->sink_inputs(), 0);  // the player's end lets its stream go
}

// Answers in the game's rhythm, one a second (every fourth wrong, which waits), each cue a tone of its own;
// the server stops answering for 5 s while a cue sounds (SIGSTOP: its socket stays open), then goes on.
// Every cue is heard whole or answered by the alert, none lost silently; no call holds the screens' thread
// beyond the cap; the cues played after the server came back are heard whole again.
void CueServerTest::every_cue_is_heard_or_alerts_while_the_server_stands_still()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    int beeps = 0;
    const auto opens = std::make_shared<OpenTimes>();
    QVERIFY(write_file(folder.filePath(cue_file_name(Cue::correct)), tone_wav(300, 300)));
    WavCuePlayer player(folder.path(), OpenTimes::timed(opens), [&beeps] { ++beeps; });
    screen_opens(player);
    constexpr int spacing_msecs = 1000;
    constexpr int cue_msecs = 300;
    constexpr int stopped_cue = 2;       // the server stops 100 ms into this (async) cue
    constexpr int stopped_msecs = 5000;
    constexpr int cues = 14;             // the last ones well after the server came back
    constexpr int back_msecs = 2500;     // cues started this long after it came back must be heard
    const qint64 start = recording_mark();

    struct Played
    {
        QList<qint16> samples;
        qint64 at_msecs;
        qint64 held_msecs;
        PlayMode mode;
    };
    std::vector<Played> played;
    QElapsedTimer clock;
    clock.start();
    qint64 resume_at = -1;
    qint64 resumed_at = -1;
    const auto run_until = [&](qint64 msecs) {
        if (resume_at >= 0 && resume_at <= msecs) {
            nested_loop(int(resume_at - clock.elapsed()));
            server_->resume();
            resumed_at = clock.elapsed();
            resume_at = -1;
        }
        nested_loop(int(msecs - clock.elapsed()));
    };
    for (int n = 0; n < cues; ++n) {
        run_until(qint64(n) * spacing_msecs);
        const bool wrong = n % 4 == 3;
        const QString file = folder.filePath(cue_file_name(wrong ? Cue::wrong : Cue::correct));
        QVERIFY(write_file(file, tone_wav(cue_msecs, 300 + 45 * n)));  // read anew at every play()
        const PlayMode mode = wrong ? PlayMode::wait : PlayMode::async;
        QElapsedTimer call;
        call.start();
        const qint64 at = clock.elapsed();
        player.play(wrong ? Cue::wrong : Cue::correct, mode);
        played.push_back({cue_samples(file), at, call.elapsed(), mode});
        if (n == stopped_cue) {
            run_until(at + 100);
            server_->pause();
            resume_at = clock.elapsed() + stopped_msecs;
        }
    }
    run_until(clock.elapsed());
    QVERIFY(resumed_at >= 0);
    // the last cue's alert, if any, comes through the event loop
    nested_loop(cue_msecs + WavCuePlayer::wait_cap_msecs);
    QVERIFY(wait_for_recording());
    const QList<qint16> recorded = server_->recorded_since(start);

    int heard = 0;
    QStringList unheard;
    QStringList unheard_after_return;
    QStringList held_too_long;
    for (size_t n = 0; n < played.size(); ++n) {
        const Played &cue = played[n];
        const QString name = QStringLiteral("%1 (%2 at %3 ms)")
                                 .arg(n)
                                 .arg(cue.mode == PlayMode::wait ? QStringLiteral("wait") : QStringLiteral("async"))
                                 .arg(cue.at_msecs);
        const qsizetype heard_frames = longest_heard(recorded, cue.samples);
        if (heard_frames == cue.samples.size()) {
            ++heard;
        } else {
            unheard += name + QStringLiteral(": %1 ms heard").arg(heard_frames * 1000 / rate);
            if (cue.at_msecs >= resumed_at + back_msecs)
                unheard_after_return += name;
        }
        if (cue.held_msecs > call_limit_msecs)
            held_too_long += name + QStringLiteral(": %1 ms").arg(cue.held_msecs);
    }
    const int lost = std::max(0, int(played.size()) - heard - beeps);
    report("server stopped 5 s", int(played.size()), heard, beeps, lost);
    qInfo("%s; the longest call held %lld ms", qPrintable(opens->text()),
          std::max_element(played.begin(), played.end(), [](const Played &a, const Played &b) {
              return a.held_msecs < b.held_msecs;
          })->held_msecs);
    if (!unheard.isEmpty())
        qInfo("not heard whole: %s", qPrintable(unheard.join(QStringLiteral(", "))));
    QVERIFY2(held_too_long.isEmpty(), qPrintable(held_too_long.join(QStringLiteral(", "))));
    QVERIFY2(lost == 0, qPrintable(QStringLiteral("%1 cues neither heard whole nor alerted: of %2")
                                       .arg(lost)
                                       .arg(unheard.join(QStringLiteral(", ")))));
    QVERIFY2(unheard_after_return.isEmpty(), qPrintable(QStringLiteral("not heard after the server came back: ") +
                                                        unheard_after_return.join(QStringLiteral(", "))));
}

// The server dies (SIGKILL) while an asynchronous cue sounds. That cue and every later one alert, none holds
// the screens' thread beyond the cap, nothing crashes; once a server is back, the cues are heard again.
void CueServerTest::every_cue_alerts_once_the_server_is_killed()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    int beeps = 0;
    const auto opens = std::make_shared<OpenTimes>();
    auto player = std::make_unique<WavCuePlayer>(folder.path(), OpenTimes::timed(opens), [&beeps] { ++beeps; });
    const auto write_cue = [&](Cue cue, int msecs, double hz) {
        return write_file(folder.filePath(cue_file_name(cue)), tone_wav(msecs, hz));
    };
    QVERIFY(write_cue(Cue::correct, 300, 500));
    screen_opens(*player);
    // a first cue opens the stream and is heard
    QVERIFY(write_cue(Cue::wrong, 300, 500));
    player->play(Cue::wrong, PlayMode::wait);
    nested_loop(WavCuePlayer::margin_msecs);
    const int before = beeps;  // whatever became of that one
    QVERIFY(write_cue(Cue::correct, 1000, 700));
    player->play(Cue::correct, PlayMode::async);
    nested_loop(300);
    server_->kill();
    // its alert may come through the event loop, within its length and a margin
    const bool cut_off_alerted =
        QTest::qWaitFor([&] { return beeps > before; }, 1000 + WavCuePlayer::wait_cap_msecs + 1000);
    const int cut_off_alerts = beeps;

    constexpr int later = 6;
    QStringList held_too_long;
    for (int n = 0; n < later; ++n) {
        const bool wrong = n % 2 == 1;
        const Cue cue = wrong ? Cue::wrong : Cue::correct;
        QVERIFY(write_cue(cue, 300, 900 + 50 * n));
        QElapsedTimer call;
        call.start();
        player->play(cue, wrong ? PlayMode::wait : PlayMode::async);
        if (call.elapsed() > call_limit_msecs)
            held_too_long += QStringLiteral("%1: %2 ms").arg(n).arg(call.elapsed());
        nested_loop(500);
    }
    // the last ones' alerts may come through the event loop; then none more
    if (QTest::qWaitFor([&] { return beeps >= cut_off_alerts + later; }, 300 + WavCuePlayer::wait_cap_msecs + 1000))
        nested_loop(500);
    const int alerts = beeps - before;

    // a server started again is used by the next cues
    const QString why = server_->start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    screen_opens(*player);  // the next screen
    const qint64 start = recording_mark();
    const QString again = folder.filePath(cue_file_name(Cue::wrong));
    QVERIFY(write_file(again, tone_wav(300, 1600)));
    player->play(Cue::wrong, PlayMode::wait);
    nested_loop(WavCuePlayer::margin_msecs + 500);
    QVERIFY(wait_for_recording());
    const QList<qint16> again_samples = cue_samples(again);
    const qsizetype again_heard = longest_heard(server_->recorded_since(start), again_samples);
    const bool heard_again = again_heard == again_samples.size();
    const int alerts_after_restart = beeps - before - alerts;

    qInfo("%s", qPrintable(opens->text()));
    report("server killed mid-cue (the cut-off cue and the later ones)", 1 + later, -1, alerts,
           std::max(0, 1 + later - alerts));
    report("after the killed server was started again", 1, int(heard_again), alerts_after_restart,
           int(!heard_again && alerts_after_restart == 0));
    QVERIFY2(held_too_long.isEmpty(), qPrintable(held_too_long.join(QStringLiteral(", "))));
    QVERIFY2(cut_off_alerted, "the cue cut off by the server's end sounded no alert");
    QVERIFY2(alerts >= 1 + later, qPrintable(QStringLiteral("%1 alerts for %2 cues").arg(alerts).arg(1 + later)));
    QVERIFY2(heard_again, qPrintable(QStringLiteral("the cue on the restarted server was heard %1 of %2 ms")
                                         .arg(again_heard * 1000 / rate)
                                         .arg(again_samples.size() * 1000 / rate)));
    QCOMPARE(alerts_after_restart, 0);
    player.reset();
    QTRY_COMPARE(server_->sink_inputs(), 0);
}

// The game's rhythm, quickened: right answers play async, a wrong one waits, the screens' pauses run event loops
// of their own in between. Each cue replaces the one before while it is still sounding. Every cue must reach
// the server (no alert) and the monitor, streams never pile up, and none is left behind.
// 500 cues by default (about 20 s); TORUPO_SOAK_CUES=5000 soaks the player for a few minutes.
void LowLatencyCueServerTest::cues_replaced_hundreds_of_times_in_the_game_rhythm()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(write_file(folder.filePath(QStringLiteral("seikai.wav")), tone_wav(300, 1320)));
    QVERIFY(write_file(folder.filePath(QStringLiteral("matigai.wav")), tone_wav(15, 220)));
    int beeps = 0;
    const auto opens = std::make_shared<OpenTimes>();
    auto player = std::make_unique<WavCuePlayer>(folder.path(), OpenTimes::timed(opens), [&beeps] { ++beeps; });
    screen_opens(*player);
    const qint64 start = server_->recorded_bytes();
    const int cues = qEnvironmentVariableIsSet("TORUPO_SOAK_CUES")
                         ? std::max(100, qEnvironmentVariableIntValue("TORUPO_SOAK_CUES"))
                         : 500;
    int waits = 0;
    for (int played = 0; played < cues; ++played) {
        const bool wrong = played % 4 == 3;
        player->play(wrong ? Cue::wrong : Cue::correct, wrong ? PlayMode::wait : PlayMode::async);
        waits += wrong;
        nested_loop(played % 3);
        if (played % 100 == 0) {
            // a stream let go may take the server a moment to remove; streams left open would pile up
            QTRY_VERIFY2(server_->sink_inputs() == 0 || server_->sink_inputs() == 1,
                         qPrintable(QString::number(played)));
        }
        if (beeps != 0)
            QFAIL(qPrintable(QStringLiteral("cue %1 did not reach the server").arg(played)));
    }
    QCOMPARE(waits, cues / 4);
    player->play(Cue::wrong, PlayMode::wait);
    nested_loop(WavCuePlayer::margin_msecs + 500);
    QVERIFY(wait_for_recording());
    // and they were heard: every wrong cue for a good part of its 15 ms at least
    const QList<qint16> recorded = server_->recorded_since(start);
    const auto loud = std::count_if(recorded.begin(), recorded.end(), [](qint16 x) { return std::abs(int(x)) > 2000; });
    report(qPrintable(QStringLiteral("%1 cues replacing each other").arg(cues)), cues + 1, -1, beeps, -1);
    qInfo("%s", qPrintable(opens->text()));
    QCOMPARE(beeps, 0);
    QVERIFY(server_->running());
    QVERIFY2(loud > waits * rate / 200, qPrintable(QString::number(loud)));
    QVERIFY2(server_->sink_inputs() <= 1, "streams pile up");
    player.reset();
    QTRY_COMPARE(server_->sink_inputs(), 0);
}

int main(int argc, char *argv[])
{
    ServerKind kind = ServerKind::pulse;
    std::vector<char *> arguments(argv, argv + argc);
    if (argc > 1) {
        if (const std::optional<ServerKind> named = server_kind_named(QString::fromLocal8Bit(argv[1]))) {
            kind = *named;
            arguments.erase(arguments.begin() + 1);
        }
    }
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    QApplication app(count, arguments.data());
    QTEST_SET_MAIN_SOURCE_PATH
    if (kind == ServerKind::pulse) {
        LowLatencyCueServerTest test;
        return QTest::qExec(&test, count, arguments.data());
    }
    CueServerTest test(kind);
    return QTest::qExec(&test, count, arguments.data());
}

#include "soundserver_test.moc"
