/*
 * Tests how names are converted to and from code page 932 and which names the records file keeps
 * unchanged. Each slot ending in _data fills the table for the slot of the same name. The encoding
 * test checks to_cp932's bytes, its list of characters it could not encode, and that
 * is_cp932_encodable agrees with that list. The storable tests send names through format_records
 * and parse_records by way of saved_and_read. The last slot checks every code point outside the
 * surrogate range.
 */
#include "records/cp932.h"
#include "records/recordsfile.h"
#include "records/recordsformat.h"
#include "records/recordstable.h"
#include "recordsfixtures.h"

#include <QTest>

using namespace records_fixtures;

namespace {

// For c above 0xFFFF, fromUcs4 yields a surrogate pair: for example, 0x1F600 gives a QString of
// size 2.
QString code_point(char32_t c) { return QString::fromUcs4(&c, 1); }

// A name as it comes back after a save and a read.
QString saved_and_read(const QString &name)
{
    // The row carries only the name. An empty optional is turned into a marker string, so any
    // comparison against a real name fails visibly.
    const std::optional<QByteArray> bytes = format_records({RecordRow{name, {}, {}, {}, {}}});
    if (!bytes)
        return QStringLiteral("(no converter)");
    const ParsedRecords parsed = parse_records(*bytes, RecordsTable::row_capacity);
    // Any row count other than one, such as a name that splits or drops its row, becomes "(row
    // lost)".
    return parsed.rows.size() == 1 ? parsed.rows[0].name : QStringLiteral("(row lost)");
}

} // namespace

// Code page 932 through the C library, and which names survive it.
class Cp932Test : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encoding_data();
    void encoding();
    void decoding_data();
    void decoding();
    void storable_names_data();
    void storable_names();
    void every_code_point_storable_or_refused();
};

void Cp932Test::encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("unencodable");
    QTest::newRow("ascii") << QStringLiteral("A,b 7") << QByteArray("A,b 7") << QStringList();
    QTest::newRow("hiragana and kanji") << QStringLiteral("たろう１年") << QByteArray(SJIS_TARO SJIS_GRADE)
                                        << QStringList();
    QTest::newRow("half-width katakana") << QStringLiteral("ｱ") << QByteArray("\xb1") << QStringList();
    // code page 932 extensions that plain Shift_JIS lacks
    QTest::newRow("NEC and IBM rows") << QStringLiteral("①髙～") << QByteArray("\x87\x40\xfb\xfc\x81\x60")
                                      << QStringList();
    // An unencodable character is still written, as the two bytes shown here, and is also listed
    // in unencodable.
    QTest::newRow("emoji between letters") << QStringLiteral("a😀b") << QByteArray("a\x81\x48" "b")
                                           << QStringList{QStringLiteral("😀")};
    // Each unencodable character gets the same byte pair and is listed in the order it appears.
    QTest::newRow("two without a code") << QStringLiteral("☃x✓") << QByteArray("\x81\x48x\x81\x48")
                                        << QStringList{QStringLiteral("☃"), QStringLiteral("✓")};
}

void Cp932Test::encoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, unencodable);
    const Cp932Text encoded = to_cp932(text);
    QVERIFY(encoded.converter_found);
    QCOMPARE(encoded.bytes, bytes);
    QCOMPARE(encoded.unencodable, unencodable);
    // is_cp932_encodable must be true exactly when nothing was reported unencodable.
    QCOMPARE(is_cp932_encodable(text), unencodable.isEmpty());
}

void Cp932Test::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("kanji and ascii") << QByteArray("70" SJIS_TEN) << QStringLiteral("70点");
    // Each byte that begins no character decodes to one U+FFFD, and the ASCII between them is
    // kept.
    QTest::newRow("bytes that start nothing") << QByteArray("\x80" "A\xa0\xfd") << QStringLiteral("\uFFFDA\uFFFD\uFFFD");
    // Only the lead byte is replaced, and the second byte is read again on its own as '@'.
    QTest::newRow("unassigned pair keeps the second byte") << QByteArray("\x85\x40") << QStringLiteral("\uFFFD@");
    QTest::newRow("cut after a lead byte") << QByteArray("A\x82") << QStringLiteral("A\uFFFD");
}

void Cp932Test::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(from_cp932(bytes), text);
}

void Cp932Test::storable_names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("storable");
    QTest::newRow("hiragana") << QStringLiteral("たろう") << true;
    QTest::newRow("comma") << QStringLiteral("A,B") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("code page 932 kanji") << QStringLiteral("髙橋") << true;
    QTest::newRow("full-width yen") << QStringLiteral("￥100") << true;
    QTest::newRow("double quote") << QStringLiteral("a\"b") << false;
    QTest::newRow("emoji") << QStringLiteral("😀") << false;
    QTest::newRow("hangul") << QStringLiteral("한") << false;
    // This is encodable, but it reads back as another character, so it is refused.
    QTest::newRow("yen sign reads back as a backslash") << QStringLiteral("¥100") << false;
    QTest::newRow("one bad character in a long name") << QStringLiteral("たろう〜はなこ") << false;
}

void Cp932Test::storable_names()
{
    QFETCH(QString, name);
    QFETCH(bool, storable);
    QCOMPARE(name_is_storable(name), storable);
    // Only storable names are sent through the file: refused names need not survive the round
    // trip.
    if (storable)
        QCOMPARE(saved_and_read(name), name);
}

// Every code point is either stored and read back unchanged, or refused. The refused ones that code
// page 932 does encode are exactly those it reads back as other characters (or as nothing).
void Cp932Test::every_code_point_storable_or_refused()
{
    // These are the encodable code points expected to be refused, in ascending order, because the
    // loop below collects them in that order.
    QList<char32_t> read_back_changed{0x00A2, 0x00A3, 0x00A5, 0x00AC, 0x2014, 0x2016, 0x203E, 0x2212, 0x301C};
    for (char32_t tag = 0xE0000; tag <= 0xE007F; ++tag)
        read_back_changed << tag;

    QString every_storable;
    QList<char32_t> refused_though_encoded;
    // Surrogate halves are not characters on their own.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString text = code_point(c);
        if (name_is_storable(text)) {
            every_storable += text;
            continue;
        }
        // The double quote is encodable but refused for another reason (see storable_names_data),
        // so it is left out of the comparison.
        if (c != U'"' && to_cp932(text).unencodable.isEmpty())
            refused_though_encoded << c;
    }
    QCOMPARE(refused_though_encoded, read_back_changed);
    for (const char32_t c : std::as_const(read_back_changed))
        QVERIFY2(saved_and_read(code_point(c)) != code_point(c), qPrintable(QString::number(c, 16)));

    // all of the storable ones together, in one name, through the file and back
    QVERIFY(every_storable.size() > 7000);
    QVERIFY(name_is_storable(every_storable));
    // Putting every storable character in one name checks that none of them changes its neighbours
    // and that the row stays whole.
    QCOMPARE(saved_and_read(every_storable), every_storable);
}

QTEST_GUILESS_MAIN(Cp932Test)
#include "cp932_test.moc"
