/*
 * Checks parse_records and format_records against records files spelled out byte by byte. Each
 * parsing case gives file bytes and expects three things: the rows read, whether the file counts
 * as damaged, and whether writing those rows back would lose something the file held. The two
 * flags vary independently, so a damaged file can still rewrite without loss. Each formatting case
 * expects exact bytes, then parses them back at the table's capacity. It requires an undamaged
 * file holding the read_back rows, which differ from the input only where the format cannot hold a
 * character.
 */
#include "records/recordsformat.h"
#include "records/recordstable.h"
#include "recordsfixtures.h"

#include <QTest>

using namespace records_fixtures;

// The bytes of a records file and the rows they hold, both ways.
class RecordsFormatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsing_data();
    void parsing();
    void count_above_the_capacity();
    void formatting_data();
    void formatting();
};

void RecordsFormatTest::parsing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<RecordRow>>("rows");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<bool>("rewrite_loses");  // the rows read, written again, would not give back all the file holds
    const RecordRow first = numbered_row(1);
    const RecordRow second = numbered_row(2);

    // Blanks around the count are accepted, and a count of zero with no rows is a normal,
    // undamaged file.
    QTest::newRow("new learner file") << QByteArray(" 0 \r\n") << QList<RecordRow>() << false << false;
    QTest::newRow("erased file") << QByteArray("0\r\n") << QList<RecordRow>() << false << false;
    QTest::newRow("drill result") << drill_file << QList<RecordRow>{drill_row()} << false << false;
    QTest::newRow("two rows") << numbered_file("2", 2) << QList<RecordRow>{first, second} << false << false;
    QTest::newRow("comma inside quotes")
        << QByteArray("1\r\n\"A,B\"\r\n\"x\"\r\n\"y\"\r\n\"z\"\r\n\"w\"\r\n")
        << QList<RecordRow>{row_of("A,B", "x", "y", "z", "w")} << false << false;
    QTest::newRow("blanks kept inside quotes")
        << QByteArray("1\r\n\"  a  \"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n")
        << QList<RecordRow>{row_of("  a  ", "", "", "", "")} << false << false;
    // Fields may also share one line, separated by commas. Blanks outside quotes are dropped, and
    // text after a closing quote is discarded, so rewriting loses it.
    QTest::newRow("one line, quoted and bare fields")
        << QByteArray("1\r\n  \"a b\" , 26/12/13 ,x,\"y\"junk,z  \r\n")
        << QList<RecordRow>{row_of("a b", "26/12/13", "x", "y", "z")} << false << true;  // "junk"
    QTest::newRow("blanks after a closing quote")
        << QByteArray("1\r\n\"a\" ,\"b\"\t,\"c\",\"d\",\"e\"  \r\n")
        << QList<RecordRow>{row_of("a", "b", "c", "d", "e")} << false << false;
    // chopped(2) drops only the final CR LF; the last field still completes the row.
    QTest::newRow("no line end after the last field") << numbered_file("1", 1).chopped(2)
                                                      << QList<RecordRow>{first} << false << false;
    QTest::newRow("LF line ends") << numbered_file("2", 2).replace("\r\n", "\n")
                                  << QList<RecordRow>{first, second} << false << false;
    QTest::newRow("blank lines after the rows") << numbered_file("1", 1) + " \r\n\t\r\n\r\n"
                                                << QList<RecordRow>{first} << false << false;
    // The count wins: only one row is returned and the file is not damaged, but rewriting would
    // drop the second row.
    QTest::newRow("count below the rows present") << numbered_file("1", 2) << QList<RecordRow>{first} << false
                                                  << true;
    QTest::newRow("count 0 before a row") << numbered_file("0", 1) << QList<RecordRow>() << false << true;
    QTest::newRow("stray text after the rows") << numbered_file("1", 1) + "x" << QList<RecordRow>{first} << false
                                               << true;
    // Bytes with no CP932 meaning read as U+FFFD, which writing back cannot turn into the original
    // bytes.
    QTest::newRow("bytes that are not CP932")
        << QByteArray("1\r\n\"\x80\"\r\n\"A\x82\"\r\n\"\x85\x40\"\r\n\"\"\r\n\"\"\r\n")
        << QList<RecordRow>{row_of("\uFFFD", "A\uFFFD", "\uFFFD@", "", "")} << false << true;

    // Every case from here on marks the file damaged; rows that were complete are still returned.
    QTest::newRow("empty file") << QByteArray() << QList<RecordRow>() << true << false;
    // chopped(8) removes exactly the last line of row 2 (quote, two digits, two-byte SJIS_TEN,
    // quote, CR LF). Row 2 therefore stops after four fields and is not returned.
    QTest::newRow("ends inside a row") << numbered_file("2", 2).chopped(8) << QList<RecordRow>{first} << true
                                       << true;
    // chopped(3) removes the closing quote and CR LF, so the only row ends inside an open quoted
    // field and no row is returned.
    QTest::newRow("ends inside quotes") << numbered_file("1", 1).chopped(3) << QList<RecordRow>() << true << true;
    // Counting more rows than are present is damage, yet every row present is read and nothing is
    // lost on rewrite.
    QTest::newRow("fewer rows than counted") << numbered_file("5", 2) << QList<RecordRow>{first, second} << true
                                             << false;
    // An unusable count still lets the rows be read. The cases differ on rewrite_loses: count text
    // such as "x" or "-1" would be lost, while an empty count, 500 or a count past 16 bits would
    // not.
    QTest::newRow("count is not a number") << numbered_file("x", 2) << QList<RecordRow>{first, second} << true
                                           << true;
    QTest::newRow("count is empty") << numbered_file("", 1) << QList<RecordRow>{first} << true << false;
    QTest::newRow("negative count") << numbered_file("-1", 1) << QList<RecordRow>{first} << true << true;
    QTest::newRow("count 500") << numbered_file("500", 2) << QList<RecordRow>{first, second} << true << false;
    QTest::newRow("count past 16 bits") << numbered_file("99999999999999999999", 1) << QList<RecordRow>{first}
                                        << true << false;
}

void RecordsFormatTest::parsing()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<RecordRow>, rows);
    QFETCH(bool, damaged);
    QFETCH(bool, rewrite_loses);
    // The table's row capacity caps how many rows come back; count_above_the_capacity shows what
    // happens to rows past it.
    const ParsedRecords parsed = parse_records(file, RecordsTable::row_capacity);
    QCOMPARE(parsed.rows, rows);
    QCOMPARE(parsed.damaged, damaged);
    QCOMPARE(parsed.rewrite_loses, rewrite_loses);
}

void RecordsFormatTest::count_above_the_capacity()
{
    // The count 500 is above the capacity and 104 rows are present. The rows come back only up to
    // the capacity, and the file is damaged.
    const ParsedRecords parsed = parse_records(numbered_file("500", 104), RecordsTable::row_capacity);
    QVERIFY(parsed.damaged);
    QCOMPARE(parsed.rows, numbered_rows(1, RecordsTable::row_capacity));
    QVERIFY(parsed.rewrite_loses);  // the 104th row
    // With one row fewer, every row present fits, so nothing would be lost on rewrite although the
    // count is still too high.
    QVERIFY(!parse_records(numbered_file("500", 103), RecordsTable::row_capacity).rewrite_loses);
}

void RecordsFormatTest::formatting_data()
{
    QTest::addColumn<QList<RecordRow>>("rows");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<RecordRow>>("read_back");
    // With no rows, only the count line is written, ended by CR LF like every other line.
    QTest::newRow("no rows") << QList<RecordRow>() << QByteArray("0\r\n") << QList<RecordRow>();
    QTest::newRow("drill result") << QList<RecordRow>{drill_row()} << drill_file << QList<RecordRow>{drill_row()};
    // Blanks and a comma inside a field, half-width katakana and empty fields all survive the
    // round trip unchanged.
    const QList<RecordRow> kept{row_of("  A,B  ", "26/12/13", "１年", "100までのたしざん", "0点"),
                                row_of("ｶﾀｶﾅ", "", "", "", "")};
    QTest::newRow("commas, blanks and empty cells kept")
        << kept
        << QByteArray("2\r\n\"  A,B  \"\r\n\"26/12/13\"\r\n\"" SJIS_GRADE "\"\r\n\"100\x82\xdc\x82\xc5\x82\xcc"
                      SJIS_TASHIZAN "\"\r\n\"0" SJIS_TEN "\"\r\n\"\xb6\xc0\xb6\xc5\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n")
        << kept;
    // the format cannot hold these two: the double quote would cut the row short on reading
    QTest::newRow("double quote and emoji replaced")
        << QList<RecordRow>{row_of("a\"b", "", "", "", "😀")}
        << QByteArray("1\r\n\"a\xfa\x57" "b\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\x81\x48\"\r\n")
        << QList<RecordRow>{row_of("a＂b", "", "", "", "？")};
}

void RecordsFormatTest::formatting()
{
    QFETCH(QList<RecordRow>, rows);
    QFETCH(QByteArray, file);
    QFETCH(QList<RecordRow>, read_back);
    // An empty optional fails the case: every row set here must be formattable.
    const std::optional<QByteArray> bytes = format_records(rows);
    QVERIFY(bytes.has_value());
    QCOMPARE(*bytes, file);
    // The written bytes must read back undamaged at the table's capacity and give read_back.
    // read_back equals the input rows except where characters were replaced.
    const ParsedRecords parsed = parse_records(*bytes, RecordsTable::row_capacity);
    QVERIFY(!parsed.damaged);
    QCOMPARE(parsed.rows, read_back);
}

QTEST_GUILESS_MAIN(RecordsFormatTest)
#include "recordsformat_test.moc"
