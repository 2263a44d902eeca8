#include "platform/cueplayer.h"
#include "platform/wavfile.h"
#include "support/files.h"
#include "wavbytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace wavbytes;

namespace {

constexpr int rate = 22050;  // the cue files' rate: the null sink takes their samples unchanged
const QString sink = QStringLiteral("torupo_test");

QString program_file(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QList<qint16> samples_of(const QByteArray &bytes)
{
    QList<qint16> samples(bytes.size() / 2);
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = qint16(quint16(quint8(bytes[2 * i]) | quint8(bytes[2 * i + 1]) << 8));
    return samples;
}

QList<qint16> cue_samples(const QString &name)
{
    const std::optional<WavSound> sound = read_wav(program_file(name));
    return sound ? samples_of(sound->samples) : QList<qint16>{};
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
        if (std::equal(key, key + key_frames, recorded.begin() + at))
            return at - start_frames;
    return -1;
}

// How much of `cue`, from its start, the recording holds unchanged at `at`.
qsizetype heard_length(const QList<qint16> &recorded, const QList<qint16> &cue, qsizetype at)
{
    qsizetype length = start_frames;
    while (length < cue.size() && at + length < recorded.size() && recorded[at + length] == cue[length])
        ++length;
    return length;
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
    QTimer::singleShot(msecs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// The real player against a real PulseAudio server that the test starts for itself, with a null sink whose
// monitor is recorded: what the player hands over is what a pupil would hear.
class SoundServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void wait_plays_to_its_end_and_the_next_cue_cuts_async_off();
    void cues_replaced_thousands_of_times_in_the_game_rhythm();

private:
    std::optional<QStringList> pactl(const QStringList &arguments);
    qint64 recorded_bytes() const { return QFile(recording_).size(); }
    QList<qint16> recorded_since(qint64 offset) const;
    int sink_inputs();  // streams playing on the null sink; -1 when the server does not answer

    QTemporaryDir runtime_;
    QString server_;
    QString recording_;
    std::unique_ptr<QProcess> daemon_;
    std::unique_ptr<QProcess> recorder_;
    QString cue_folder_;  // where the player under test finds its cue files
};

void SoundServerTest::initTestCase()
{
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    if (pulseaudio.isEmpty() || parec.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
        QSKIP("no sound server to start: pulseaudio, parec or pactl is missing (packages pulseaudio, pulseaudio-utils)");
    QVERIFY(runtime_.isValid());
    const QString socket = runtime_.filePath(QStringLiteral("native"));
    server_ = QStringLiteral("unix:") + socket;

    // Everything of the daemon stays in the test's own folder: no user's sound server or settings are touched.
    // It runs as root too (with a warning), as CI does, as long as it is not asked to be the system's server.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "PULSE_RUNTIME_PATH",
                             "PULSE_STATE_PATH"})
        environment.insert(QString::fromLatin1(name), runtime_.path());
    for (const char *name : {"PULSE_SERVER", "DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    daemon_ = std::make_unique<QProcess>();
    daemon_->setProcessEnvironment(environment);
    daemon_->setProcessChannelMode(QProcess::MergedChannels);
    daemon_->start(pulseaudio,
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                    QStringLiteral("--disable-shm=yes"), QStringLiteral("--realtime=no"),
                    QStringLiteral("--high-priority=no"), QStringLiteral("--no-cpu-limit=yes"),
                    QStringLiteral("--log-target=stderr"), QStringLiteral("-L"),
                    QStringLiteral("module-null-sink sink_name=%1 rate=%2 channels=1 format=s16le").arg(sink).arg(rate),
                    QStringLiteral("-L"),
                    QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    if (!daemon_->waitForStarted())
        QSKIP("the sound server does not start");
    // Ready once it answers; until then it may also give up (its reasons are in its output).
    bool ready = false;
    for (int tries = 0; tries < 100 && !ready && daemon_->state() == QProcess::Running; ++tries) {
        QThread::msleep(100);
        ready = QFile::exists(socket) && pactl({QStringLiteral("info")});
    }
    if (!ready) {
        const QByteArray said = daemon_->readAll();
        QSKIP(qPrintable(QStringLiteral("the sound server did not start: ") + QString::fromLocal8Bit(said)));
    }
    qputenv("PULSE_SERVER", server_.toLocal8Bit());  // the player finds the server the way any client does

    // The recorder stays on the monitor throughout; its short latency keeps the null sink prompt.
    recording_ = runtime_.filePath(QStringLiteral("monitor.raw"));
    recorder_ = std::make_unique<QProcess>();
    recorder_->setStandardOutputFile(recording_);
    recorder_->start(parec, {QStringLiteral("--server=") + server_, QStringLiteral("--device=") + sink + QStringLiteral(".monitor"),
                             QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                             QStringLiteral("--rate=%1").arg(rate), QStringLiteral("--channels=1"),
                             QStringLiteral("--latency-msec=10")});
    QVERIFY(recorder_->waitForStarted());
    QTRY_VERIFY(recorded_bytes() > 0);
}

void SoundServerTest::cleanupTestCase()
{
    qunsetenv("PULSE_SERVER");
    for (QProcess *process : {recorder_.get(), daemon_.get()}) {
        if (!process)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished();
    }
}

void SoundServerTest::init()
{
    cue_folder_ = QCoreApplication::applicationDirPath();
}

std::optional<QStringList> SoundServerTest::pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), QStringList{QStringLiteral("--server=") + server_} + arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

int SoundServerTest::sink_inputs()
{
    const std::optional<QStringList> lines =
        pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    return lines ? int(lines->size()) : -1;
}

QList<qint16> SoundServerTest::recorded_since(qint64 offset) const
{
    QFile file(recording_);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return {};
    return samples_of(file.readAll());
}

// The wrong cue waits, then the right cue starts at once, asynchronously, and is cut off by the next wrong one;
// after a silence the wrong cue comes once more. The monitor shows the first wrong cue whole (the wait did not
// return before its end), the right cue's start only, and the other wrong cues whole.
void SoundServerTest::wait_plays_to_its_end_and_the_next_cue_cuts_async_off()
{
    const QList<qint16> matigai = cue_samples(QStringLiteral("matigai.wav"));
    const QList<qint16> seikai = cue_samples(QStringLiteral("seikai.wav"));
    QVERIFY(!matigai.isEmpty() && !seikai.isEmpty());
    int beeps = 0;
    WavCuePlayer player(cue_folder_, open_pulse_stream, [&beeps] { ++beeps; });
    const qint64 start = std::max<qint64>(0, recorded_bytes() - 2 * rate) & ~qint64(1);  // some silence before
    player.play(Cue::wrong, PlayMode::wait);
    player.play(Cue::correct, PlayMode::async);
    QTRY_COMPARE(sink_inputs(), 1);  // it plays on the server the test started
    nested_loop(150);
    player.play(Cue::wrong, PlayMode::wait);
    nested_loop(800);  // the stream stays open, resting
    player.play(Cue::wrong, PlayMode::wait);
    QCOMPARE(beeps, 0);
    QCOMPARE(sink_inputs(), 1);  // one stream served every cue, and stays for the next
    nested_loop(200);  // the recorder's share of the last cue
    const QList<qint16> recorded = recorded_since(start);

    const qsizetype first = find_cue(recorded, matigai, 0);
    QVERIFY2(first >= 0, "the wrong cue reached the monitor");
    QCOMPARE(heard_length(recorded, matigai, first), matigai.size());
    const qsizetype right = find_cue(recorded, seikai, first + matigai.size());
    QVERIFY2(right >= 0, "the right cue reached the monitor after the whole wrong cue");
    const qsizetype right_heard = heard_length(recorded, seikai, right);
    QVERIFY2(right_heard >= rate / 20, qPrintable(QString::number(right_heard)));  // it did start
    QVERIFY2(right_heard < seikai.size() - rate / 10, qPrintable(QString::number(right_heard)));  // and was cut off
    const qsizetype second = find_cue(recorded, matigai, right + right_heard);
    QVERIFY2(second >= 0, "the second wrong cue reached the monitor");
    QCOMPARE(heard_length(recorded, matigai, second), matigai.size());
    const qsizetype after_silence = find_cue(recorded, matigai, second + matigai.size());
    QVERIFY2(after_silence >= 0, "the wrong cue after a silence reached the monitor");
    QCOMPARE(heard_length(recorded, matigai, after_silence), matigai.size());
}

// The game's rhythm, quickened: right answers play async, a wrong one waits, the screens' pauses run event loops
// of their own in between. Each cue replaces the one before while it is still sounding. Every cue must reach
// the server (no alert) and the monitor, streams never pile up, and none is left behind.
void SoundServerTest::cues_replaced_thousands_of_times_in_the_game_rhythm()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(write_file(folder.filePath(QStringLiteral("seikai.wav")), tone_wav(300, 1320)));
    QVERIFY(write_file(folder.filePath(QStringLiteral("matigai.wav")), tone_wav(15, 220)));
    cue_folder_ = folder.path();
    int beeps = 0;
    WavCuePlayer player(cue_folder_, open_pulse_stream, [&beeps] { ++beeps; });
    const qint64 start = recorded_bytes() & ~qint64(1);
    constexpr int cues = 5000;
    int waits = 0;
    for (int played = 0; played < cues; ++played) {
        const bool wrong = played % 4 == 3;
        player.play(wrong ? Cue::wrong : Cue::correct, wrong ? PlayMode::wait : PlayMode::async);
        waits += wrong;
        nested_loop(played % 3);
        if (played % 500 == 0) {
            // a stream let go may take the server a moment to remove; streams left open would pile up
            QTRY_VERIFY2(sink_inputs() == 0 || sink_inputs() == 1, qPrintable(QString::number(played)));
        }
        if (beeps != 0)
            QFAIL(qPrintable(QStringLiteral("cue %1 did not reach the server").arg(played)));
    }
    QCOMPARE(waits, cues / 4);
    player.play(Cue::wrong, PlayMode::wait);
    QCOMPARE(beeps, 0);
    QCOMPARE(sink_inputs(), 1);
    QCOMPARE(daemon_->state(), QProcess::Running);
    // and they were heard: every wrong cue for a good part of its 15 ms at least
    const QList<qint16> recorded = recorded_since(start);
    const auto loud = std::count_if(recorded.begin(), recorded.end(), [](qint16 x) { return std::abs(int(x)) > 2000; });
    QVERIFY2(loud > waits * rate / 200, qPrintable(QString::number(loud)));
}

QTEST_MAIN(SoundServerTest)
#include "soundserver_test.moc"
