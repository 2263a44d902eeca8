#include "platform/wavfile.h"
#include "support/files.h"
#include "wavbytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace wavbytes;

// Reading RIFF/WAVE files: what is taken, what is refused, damaged and odd files.
class WavFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void truncated_cue_fails_data();
    void truncated_cue_fails();
    void read_missing_or_empty_file_fails();
    void duration_counts_the_frames_present_data();
    void duration_counts_the_frames_present();
};

void WavFileTest::parse_data()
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
    QTest::newRow("1 Hz") << pcm_wav(1, 1, 8, QByteArray(556, '\x80')) << 1 << 1 << 8 << 556;

    QTest::newRow("empty") << QByteArray() << 0 << 0 << 0 << 0;
    QTest::newRow("header only") << riff({}) << 0 << 0 << 0 << 0;
    QTest::newRow("not RIFF") << QByteArray("ID3\4\0\0\0\0\0\0\xff\xfb\x90\x00", 14) << 0 << 0 << 0 << 0;
    QTest::newRow("RIFF but not WAVE") << riff(fmt + data, "AVI ") << 0 << 0 << 0 << 0;
    QTest::newRow("float") << riff(fmt_chunk(3, 1, 8000, 32) + data) << 0 << 0 << 0 << 0;
    QTest::newRow("mp3") << riff(fmt_chunk(85, 1, 8000, 0) + data) << 0 << 0 << 0 << 0;
    QTest::newRow("24-bit") << riff(fmt_chunk(1, 1, 8000, 24) + data) << 0 << 0 << 0 << 0;
    QTest::newRow("3 channels") << riff(fmt_chunk(1, 3, 8000, 16) + data) << 0 << 0 << 0 << 0;
    QTest::newRow("rate 0") << riff(fmt_chunk(1, 1, 0, 16) + data) << 0 << 0 << 0 << 0;
    QTest::newRow("rate above any sound card") << riff(fmt_chunk(1, 1, 400000, 16) + data) << 0 << 0 << 0 << 0;
    QTest::newRow("fmt too short") << riff(chunk("fmt ", fmt.mid(8, 14)) + data) << 0 << 0 << 0 << 0;
    QTest::newRow("no fmt") << riff(data) << 0 << 0 << 0 << 0;
    QTest::newRow("no data") << riff(fmt) << 0 << 0 << 0 << 0;
    QTest::newRow("empty data") << riff(fmt + chunk("data", {})) << 0 << 0 << 0 << 0;
    QTest::newRow("data longer than the file") << riff(fmt + chunk("data", QByteArray(8, '\1'), 800)) << 0 << 0 << 0
                                               << 0;
    QTest::newRow("absurd chunk size") << riff(chunk("LIST", "abcd", 0xFFFFFFFF) + fmt + data) << 0 << 0 << 0 << 0;
    QTest::newRow("absurd fmt size") << riff(chunk("fmt ", fmt.mid(8), 0xFFFFFFF0) + data) << 0 << 0 << 0 << 0;
}

void WavFileTest::parse()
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

void WavFileTest::truncated_cue_fails_data()
{
    QTest::addColumn<int>("cut");  // bytes left; negative: counted back from the end
    for (int cut : {4, 12, 20, 36, 40, 44, 1000, -1})
        QTest::addRow("%d", cut) << cut;
}

void WavFileTest::truncated_cue_fails()
{
    QFETCH(int, cut);
    QFile file(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("matigai.wav")));
    QVERIFY2(file.open(QIODevice::ReadOnly), "the build puts the cues beside the test");
    const QByteArray whole = file.readAll();
    QVERIFY(parse_wav(whole));
    QVERIFY(!parse_wav(cut < 0 ? whole.chopped(-cut) : whole.left(cut)));
}

void WavFileTest::read_missing_or_empty_file_fails()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(!read_wav(folder.filePath(QStringLiteral("none.wav"))));
    QVERIFY(write_file(folder.filePath(QStringLiteral("empty.wav")), {}));
    QVERIFY(!read_wav(folder.filePath(QStringLiteral("empty.wav"))));
    QVERIFY(write_file(folder.filePath(QStringLiteral("good.wav")), pcm_wav(8000, 1, 8, "abcd")));
    QVERIFY(read_wav(folder.filePath(QStringLiteral("good.wav"))));
}

void WavFileTest::duration_counts_the_frames_present_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("usecs");
    QTest::newRow("8-bit mono") << pcm_wav(8000, 1, 8, QByteArray(4000, '\x80')) << qint64(500000);
    QTest::newRow("16-bit stereo") << pcm_wav(22050, 2, 16, QByteArray(22050 * 4, '\0')) << qint64(1000000);
    QTest::newRow("1 Hz") << pcm_wav(1, 1, 8, QByteArray(556, '\x80')) << qint64(556000000);
    // the header's byte rate and the RIFF size play no part
    QByteArray lying = pcm_wav(8000, 1, 16, QByteArray(1600, '\0'));
    lying.replace(28, 4, le32(1));
    lying.replace(4, 4, le32(0xFFFFFFF0));
    QTest::newRow("lying byte rate and RIFF size") << lying << qint64(100000);
}

void WavFileTest::duration_counts_the_frames_present()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, usecs);
    const std::optional<WavSound> sound = parse_wav(bytes);
    QVERIFY(sound);
    QCOMPARE(sound->duration_usecs(), usecs);
}

QTEST_GUILESS_MAIN(WavFileTest)
#include "wavfile_test.moc"
