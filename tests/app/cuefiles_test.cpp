#include "platform/wavfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cmath>
#include <cstdlib>

// The two cue files the build synthesises beside the program.
class CueFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cues_data();
    void read_as_plain_pcm();
    void read_as_plain_pcm_data() { cues_data(); }
    void end_in_silence();
    void end_in_silence_data() { cues_data(); }
};

namespace {

QString program_file(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

qint16 sample_at(const WavSound &sound, qsizetype index)
{
    const char *bytes = sound.samples.constData() + index * 2;
    return qint16(quint16(quint8(bytes[0]) | quint8(bytes[1]) << 8));
}

// The loudest sample of the frames [from, to), in dB below full scale.
double peak_dbfs(const WavSound &sound, qsizetype from, qsizetype to)
{
    int peak = 0;
    for (qsizetype i = from; i < to; ++i)
        peak = std::max(peak, std::abs(int(sample_at(sound, i))));
    return peak == 0 ? -120.0 : 20 * std::log10(peak / 32768.0);
}

} // namespace

void CueFilesTest::cues_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("seikai") << QStringLiteral("seikai.wav");
    QTest::newRow("matigai") << QStringLiteral("matigai.wav");
}

void CueFilesTest::read_as_plain_pcm()
{
    QFETCH(QString, name);
    const std::optional<WavSound> sound = read_wav(program_file(name));
    QVERIFY2(sound, "the build puts the cues beside the test");
    QCOMPARE(sound->sample_rate, 22050);
    QCOMPARE(sound->channels, 1);
    QCOMPARE(sound->bits, 16);
    // everything after the plain 44-byte header is sound
    QCOMPARE(sound->samples.size(), QFileInfo(program_file(name)).size() - 44);
    QVERIFY(sound->duration_usecs() >= 300000 && sound->duration_usecs() <= 1000000);
}

// A cue that stops short of silence clicks at its end (and at its start, where it begins loud).
void CueFilesTest::end_in_silence()
{
    QFETCH(QString, name);
    const std::optional<WavSound> sound = read_wav(program_file(name));
    QVERIFY(sound);
    const qsizetype frames = sound->samples.size() / 2;
    const qsizetype ms = sound->sample_rate / 1000;
    QCOMPARE(sample_at(*sound, 0), qint16(0));
    QCOMPARE(sample_at(*sound, frames - 1), qint16(0));
    const double last_ms = peak_dbfs(*sound, frames - ms, frames);
    QVERIFY2(last_ms < -60, qPrintable(QString::number(last_ms)));
    // it fades out rather than stops: the last 40 ms grow quieter window by window
    double before = peak_dbfs(*sound, frames - 50 * ms, frames - 40 * ms);
    QVERIFY2(before > -60, "still heard 40 ms before the end");
    for (qsizetype end = frames - 30 * ms; end <= frames; end += 10 * ms) {
        const double window = peak_dbfs(*sound, end - 10 * ms, end);
        QVERIFY2(window < before, qPrintable(QStringLiteral("%1 dB after %2 dB").arg(window).arg(before)));
        before = window;
    }
}

QTEST_GUILESS_MAIN(CueFilesTest)
#include "cuefiles_test.moc"
