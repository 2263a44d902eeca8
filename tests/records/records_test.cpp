/*
 * Tests the records store: CP932 encoding and decoding, the choice of records file, reading and
 * saving the record file, appending a drill result, erasing, failed and interrupted writes, and
 * the table's item model. Each test runs in its own temporary folder that is made the current
 * directory, because the records functions use relative file names. Most tests first write a file
 * byte by byte or fill an AppState and RecordsTable, then call read_records, append_result,
 * save_records or erase_records. They then compare the exact file bytes and the rows and
 * record_count read back. The helpers build files from the CP932 byte macros so that the expected
 * bytes never depend on an encoder.
 */
#include "app/appstate.h"
#include "records/cp932.h"
#include "records/recordstable.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// CP932 bytes of the texts the fixtures use
#define SJIS_GRADE "\x82\x50\x94\x4e"                  // １年
#define SJIS_TASHIZAN "\x82\xbd\x82\xb5\x82\xb4\x82\xf1"  // たしざん
#define SJIS_TEN "\x93\x5f"                            // 点
#define SJIS_TARO "\x82\xbd\x82\xeb\x82\xa4"             // たろう

// Registers both types with QVariant, which QTest::addColumn and QFETCH need to carry them as
// data-driven columns.
Q_DECLARE_METATYPE(RecordRow)
Q_DECLARE_METATYPE(RecordsRead)

char *toString(const RecordRow &row)
{
    // QTest calls this overload to print a RecordRow when a QCOMPARE fails. Each field is quoted
    // so that empty fields and blanks at the ends stay visible.
    QStringList fields;
    for (int column = 0; column < RecordRow::field_count; ++column)
        fields << QLatin1Char('"') + row.field(column) + QLatin1Char('"');
    // QTest::toString returns a new char buffer, and QTest frees it after printing.
    return QTest::toString(fields.join(QLatin1Char(' ')));
}

namespace {

// The shared file after one "たしざん" drill with seven right answers and no name, on 2026-12-13.
const QByteArray drill_file = QByteArrayLiteral(
    "1\r\n"
    "\"\"\r\n"
    "\"26/12/13\"\r\n"
    "\"" SJIS_GRADE "\"\r\n"
    "\"" SJIS_TASHIZAN "\"\r\n"
    "\"70" SJIS_TEN "\"\r\n");

// Name of the file used when not in learner mode, as file_name() checks.
QString shared_file() { return QStringLiteral("s1seiseki.dat"); }

RecordRow row_of(const char *name, const char *date, const char *grade, const char *content, const char *score)
{
    return {QString::fromUtf8(name), QString::fromUtf8(date), QString::fromUtf8(grade), QString::fromUtf8(content),
            QString::fromUtf8(score)};
}

// The row that drill_file reads back as: no name, and a score of 7 right answers times ten.
RecordRow drill_row() { return row_of("", "26/12/13", "１年", "たしざん", "70点"); }

// Row n of the generated files below.
RecordRow numbered_row(int n)
{
    // The score cycles through 0 to 100 in steps of ten; for example n = 12 gives 12 % 11 = 1, so
    // "10点", and n = 150 gives 150 % 11 = 7, so "70点".
    return {QStringLiteral("n%1").arg(n), QStringLiteral("26/01/01"), QStringLiteral("１年"),
            QStringLiteral("たしざん"), QStringLiteral("%1点").arg(n % 11 * 10)};
}

// A file announcing `announced` rows and holding `rows` numbered rows, spelled out byte by byte.
QByteArray numbered_file(const QByteArray &announced, int rows)
{
    // The announced count goes in verbatim, so callers can pass counts that are too large,
    // negative, empty or not numbers.
    QByteArray bytes = announced + "\r\n";
    for (int n = 1; n <= rows; ++n) {
        // Each row is five quoted fields on five CRLF-ended lines, in the same order as
        // numbered_row, so the two always match.
        bytes += "\"n" + QByteArray::number(n) + "\"\r\n\"26/01/01\"\r\n\"" SJIS_GRADE "\"\r\n\"" SJIS_TASHIZAN
                 "\"\r\n\"" + QByteArray::number(n % 11 * 10) + SJIS_TEN "\"\r\n";
    }
    return bytes;
}

QByteArray file_bytes(const QString &name)
{
    QFile file(name);
    // A missing file gives a marker instead of empty bytes, so an expected empty file cannot pass
    // when the file does not exist.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool write_file(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    // A short write counts as failure, so a test never starts from a truncated fixture.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A table whose every row says "old", to see which rows a read leaves alone.
void fill_with_old_rows(RecordsTable &table)
{
    // Row numbers run from 1 to row_capacity inclusive, as the table indexes its rows.
    for (int number = 1; number <= RecordsTable::row_capacity; ++number)
        table.set_row(number, row_of("old", "old", "old", "old", "old"));
}

// Writes of any size fail with EFBIG while it lives, as on a full disk (root included).
class NoRoomToWrite
{
public:
    // Lowers the soft file size limit to 0, keeping the hard limit, so that every write grows the
    // file past the limit and fails.
    NoRoomToWrite()
    {
        getrlimit(RLIMIT_FSIZE, &old_limit_);
        // SIGXFSZ is ignored before the limit drops, because its default action would kill the
        // test process on the first refused write instead of returning EFBIG.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = old_limit_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    // Restores the limit first and the handler second, so SIGXFSZ is never back at its old action
    // while the zero limit still holds.
    ~NoRoomToWrite()
    {
        setrlimit(RLIMIT_FSIZE, &old_limit_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    // The limits saved in the constructor, restored as a whole by the destructor.
    rlimit old_limit_{};
    void (*old_handler_)(int) = nullptr;
};

} // namespace

// QtTest runs each private slot as a test function, pairing each one with its _data slot of the
// same stem for the rows. It calls init before each test function and cleanup after it.
class RecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void cp932_encoding_data();
    void cp932_encoding();
    void cp932_decoding_data();
    void cp932_decoding();

    void file_name_data();
    void file_name();
    void drill_result_stored_byte_for_byte();
    void learner_file_under_full_width_name();
    void reading_data();
    void reading();
    void absent_file_reads_no_rows_data();
    void absent_file_reads_no_rows();
    void count_above_table_is_clamped();
    void hundred_rows_then_append_saves_nothing();
    void save_data();
    void save();
    void erase_leaves_count_zero();
    void append_fills_newest_row_data();
    void append_fills_newest_row();
    void failed_write_keeps_old_file_data();
    void failed_write_keeps_old_file();
    void crash_while_saving_keeps_old_file();
    void storable_names_data();
    void storable_names();
    void table_model();

private:
    // The working directory at start-up, restored after each test so the temporary folder can be
    // removed.
    QString original_folder_;
    // Held by pointer so that each init makes a new folder and cleanup deletes it.
    std::unique_ptr<QTemporaryDir> folder_;
};

void RecordsTest::initTestCase()
{
    original_folder_ = QDir::currentPath();
}

// Every test works in a fresh folder made current, as the program works in its own folder.
void RecordsTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QVERIFY(QDir::setCurrent(folder_->path()));
}

void RecordsTest::cleanup()
{
    // The current directory is moved out before the folder is reset, so the folder is not in use
    // when it is removed.
    QDir::setCurrent(original_folder_);
    folder_.reset();
}

void RecordsTest::cp932_encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("unencodable");
    // ASCII passes through unchanged, one byte per character.
    QTest::newRow("ascii") << QStringLiteral("A,b 7") << QByteArray("A,b 7") << QStringList();
    QTest::newRow("hiragana and kanji") << QStringLiteral("たろう１年") << QByteArray(SJIS_TARO SJIS_GRADE)
                                        << QStringList();
    QTest::newRow("half-width katakana") << QStringLiteral("ｱ") << QByteArray("\xb1") << QStringList();
    // code page 932 extensions that plain Shift_JIS lacks
    QTest::newRow("NEC and IBM rows") << QStringLiteral("①髙～") << QByteArray("\x87\x40\xfb\xfc\x81\x60")
                                      << QStringList();
    // A character with no CP932 code becomes the two-byte sequence also used for the other
    // unencodable cases, and is listed in unencodable.
    QTest::newRow("emoji between letters") << QStringLiteral("a😀b") << QByteArray("a\x81\x48" "b")
                                           << QStringList{QStringLiteral("😀")};
    // Each unencodable character is listed once per occurrence, in text order, and each is
    // replaced by the same two bytes.
    QTest::newRow("two without a code") << QStringLiteral("☃x✓") << QByteArray("\x81\x48x\x81\x48")
                                        << QStringList{QStringLiteral("☃"), QStringLiteral("✓")};
}

void RecordsTest::cp932_encoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, unencodable);
    const Cp932Text encoded = to_cp932(text);
    // Fails if no CP932 converter is available, so the byte comparisons below would mean nothing.
    QVERIFY(encoded.converter_found);
    QCOMPARE(encoded.bytes, bytes);
    QCOMPARE(encoded.unencodable, unencodable);
    // is_cp932_encodable must agree with to_cp932: true exactly when nothing was unencodable.
    QCOMPARE(is_cp932_encodable(text), unencodable.isEmpty());
}

void RecordsTest::cp932_decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("kanji and ascii") << QByteArray("70" SJIS_TEN) << QStringLiteral("70点");
    // Each byte that cannot begin a character becomes one U+FFFD, and decoding resumes at the next
    // byte, so "A" in the middle survives.
    QTest::newRow("bytes that start nothing") << QByteArray("\x80" "A\xa0\xfd") << QStringLiteral("\uFFFDA\uFFFD\uFFFD");
    // An unassigned two-byte code yields one U+FFFD, and its second byte is then decoded on its
    // own, here as ASCII '@'.
    QTest::newRow("unassigned pair keeps the second byte") << QByteArray("\x85\x40") << QStringLiteral("\uFFFD@");
    // A lead byte with nothing after it at the end of input still yields a U+FFFD rather than
    // being dropped.
    QTest::newRow("cut after a lead byte") << QByteArray("A\x82") << QStringLiteral("A\uFFFD");
}

void RecordsTest::cp932_decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(from_cp932(bytes), text);
}

void RecordsTest::file_name_data()
{
    QTest::addColumn<bool>("learner_mode");
    QTest::addColumn<QString>("learner_name");
    QTest::addColumn<QString>("file");
    QTest::newRow("everybody") << false << QString() << QStringLiteral("s1seiseki.dat");
    // learner_name is ignored unless learner_mode is set, so a stale name does not redirect the
    // shared file.
    QTest::newRow("name left from before") << false << QStringLiteral("たろう") << QStringLiteral("s1seiseki.dat");
    // In learner mode the name is placed between "s1" and ".dat".
    QTest::newRow("learner") << true << QStringLiteral("たろう") << QStringLiteral("s1たろう.dat");
}

void RecordsTest::file_name()
{
    QFETCH(bool, learner_mode);
    QFETCH(QString, learner_name);
    QFETCH(QString, file);
    AppState state;
    state.learner_mode = learner_mode;
    state.learner_name = learner_name;
    QCOMPARE(records_file_name(state), file);
}

void RecordsTest::drill_result_stored_byte_for_byte()
{
    AppState state;
    state.exercise_name = QStringLiteral("たしざん");
    state.correct_count = 7;
    RecordsTable table;
    // Starts with no file: absent is the outcome, and the table is left empty for the append.
    QCOMPARE(read_records(table, state), RecordsRead::absent);
    QVERIFY(append_result(table, state, QDate(2026, 12, 13)));
    QVERIFY(save_records(table, state).ok);
    // The whole file is compared, including the count line, the CRLF endings and the quotes around
    // every field.
    QCOMPARE(file_bytes(shared_file()), drill_file);

    AppState later;
    RecordsTable reread;
    // A fresh AppState shows that the count comes from the file, not from state left over from the
    // save.
    QCOMPARE(read_records(reread, later), RecordsRead::whole);
    QCOMPARE(later.record_count, qint16(1));
    QCOMPARE(reread.row(1), drill_row());
}

void RecordsTest::learner_file_under_full_width_name()
{
    const QString taro = QStringLiteral("たろう");
    // Creating a learner's file writes the count 0 with a blank on each side, which read_records
    // accepts as whole.
    QVERIFY(create_empty_records_file(taro).ok);
    // the name goes into the file name unchanged, UTF-8 on this system
    QVERIFY(std::filesystem::is_regular_file(std::filesystem::path(u8"s1たろう.dat")));
    QCOMPARE(file_bytes(QStringLiteral("s1たろう.dat")), QByteArray(" 0 \r\n"));

    AppState state;
    state.learner_mode = true;
    state.learner_name = taro;
    state.exercise_name = QStringLiteral("たしざん");
    state.correct_count = 10;
    // Preset to 9 so the check below proves that reading overwrites the count with the file's 0.
    state.record_count = 9;
    RecordsTable table;
    QCOMPARE(read_records(table, state), RecordsRead::whole);
    QCOMPARE(state.record_count, qint16(0));
    QVERIFY(append_result(table, state, QDate(2026, 12, 13)));
    QVERIFY(save_records(table, state).ok);
    QCOMPARE(file_bytes(QStringLiteral("s1たろう.dat")),
             QByteArray("1\r\n\"" SJIS_TARO "\"\r\n\"26/12/13\"\r\n\"" SJIS_GRADE "\"\r\n\"" SJIS_TASHIZAN
                        "\"\r\n\"100" SJIS_TEN "\"\r\n"));
    // Learner mode writes only to the learner's file, never to the shared one.
    QVERIFY(!QFile::exists(shared_file()));

    QVERIFY(delete_records_file(taro).ok);
    // Nothing is left in the folder after the delete, not even a temporary file.
    QCOMPARE(QDir::current().entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    // Deleting a file that no longer exists still reports success.
    QVERIFY(delete_records_file(taro).ok);  // already gone
}

void RecordsTest::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<RecordRow>>("rows");
    QTest::addColumn<RecordsRead>("outcome");
    const RecordRow first = numbered_row(1);
    const RecordRow second = numbered_row(2);

    // A count with blanks around it and no rows reads as whole with zero rows.
    QTest::newRow("new learner file") << QByteArray(" 0 \r\n") << QList<RecordRow>() << RecordsRead::whole;
    QTest::newRow("erased file") << QByteArray("0\r\n") << QList<RecordRow>() << RecordsRead::whole;
    QTest::newRow("drill result") << drill_file << QList<RecordRow>{drill_row()} << RecordsRead::whole;
    QTest::newRow("two rows") << numbered_file("2", 2) << QList<RecordRow>{first, second} << RecordsRead::whole;
    QTest::newRow("comma inside quotes")
        << QByteArray("1\r\n\"A,B\"\r\n\"x\"\r\n\"y\"\r\n\"z\"\r\n\"w\"\r\n")
        << QList<RecordRow>{row_of("A,B", "x", "y", "z", "w")} << RecordsRead::whole;
    QTest::newRow("blanks kept inside quotes")
        << QByteArray("1\r\n\"  a  \"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n")
        << QList<RecordRow>{row_of("  a  ", "", "", "", "")} << RecordsRead::whole;
    // Fields may also sit comma-separated on one line. Blanks around bare fields are trimmed, and
    // bytes after a closing quote up to the next comma are dropped.
    QTest::newRow("one line, quoted and bare fields")
        << QByteArray("1\r\n  \"a b\" , 26/12/13 ,x,\"y\"junk,z  \r\n")
        << QList<RecordRow>{row_of("a b", "26/12/13", "x", "y", "z")} << RecordsRead::whole;
    // chopped(2) removes only the final CRLF, and the last field still closes at the end of the
    // input.
    QTest::newRow("no line end after the last field") << numbered_file("1", 1).chopped(2)
                                                      << QList<RecordRow>{first} << RecordsRead::whole;
    // Bare LF line ends read the same as CRLF.
    QTest::newRow("LF line ends") << numbered_file("2", 2).replace("\r\n", "\n")
                                  << QList<RecordRow>{first, second} << RecordsRead::whole;
    // Rows past the announced count are ignored, and the file still reads as whole.
    QTest::newRow("count below the rows present") << numbered_file("1", 2) << QList<RecordRow>{first}
                                                  << RecordsRead::whole;
    // Bytes that are not CP932 decode by the same rules as cp932_decoding instead of failing the
    // read.
    QTest::newRow("bytes that are not CP932")
        << QByteArray("1\r\n\"\x80\"\r\n\"A\x82\"\r\n\"\x85\x40\"\r\n\"\"\r\n\"\"\r\n")
        << QList<RecordRow>{row_of("\uFFFD", "A\uFFFD", "\uFFFD@", "", "")} << RecordsRead::whole;

    // An empty file has no count line, so it is damaged rather than absent.
    QTest::newRow("empty file") << QByteArray() << QList<RecordRow>() << RecordsRead::damaged;
    // The last 8 bytes of numbered_file("2", 2) are row 2's score line: quote, "20", two bytes of
    // 点, quote, CRLF. Row 2 is left with four fields, so only row 1 counts.
    QTest::newRow("ends inside a row") << numbered_file("2", 2).chopped(8) << QList<RecordRow>{first}
                                       << RecordsRead::damaged;
    // chopped(3) drops the closing quote and CRLF of the only row's last field, leaving a quote
    // open. No row is stored.
    QTest::newRow("ends inside quotes") << numbered_file("1", 1).chopped(3) << QList<RecordRow>()
                                        << RecordsRead::damaged;
    // When fewer rows are present than announced, the rows that were read are kept and counted,
    // and the file is damaged.
    QTest::newRow("fewer rows than counted") << numbered_file("5", 2) << QList<RecordRow>{first, second}
                                             << RecordsRead::damaged;
    // With a count that cannot be parsed, the rows present are still read.
    QTest::newRow("count is not a number") << numbered_file("x", 2) << QList<RecordRow>{first, second}
                                           << RecordsRead::damaged;
    QTest::newRow("count is empty") << numbered_file("", 1) << QList<RecordRow>{first} << RecordsRead::damaged;
    QTest::newRow("negative count") << numbered_file("-1", 1) << QList<RecordRow>{first} << RecordsRead::damaged;
    // A count above what the table holds is damaged even when every row present is read.
    QTest::newRow("count 500") << numbered_file("500", 2) << QList<RecordRow>{first, second}
                               << RecordsRead::damaged;
    // A count that overflows qint16 is damaged, not wrapped round into a small or negative number.
    QTest::newRow("count past 16 bits") << numbered_file("99999999999999999999", 1) << QList<RecordRow>{first}
                                        << RecordsRead::damaged;
}

void RecordsTest::reading()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<RecordRow>, rows);
    QFETCH(RecordsRead, outcome);
    QVERIFY(write_file(shared_file(), file));
    AppState state;
    // The stale 42 and the "old" rows show that a read sets record_count to the rows it stored and
    // changes no row beyond them.
    state.record_count = 42;
    RecordsTable table;
    fill_with_old_rows(table);
    const RecordRow old = table.row(1);

    QCOMPARE(read_records(table, state), outcome);
    QCOMPARE(int(state.record_count), int(rows.size()));
    for (int number = 1; number <= rows.size(); ++number)
        QCOMPARE(table.row(number), rows[number - 1]);
    // Rows past those read must still hold "old", so a read never clears the rest of the table.
    for (int number = int(rows.size()) + 1; number <= RecordsTable::row_capacity; ++number)
        QCOMPARE(table.row(number), old);
}

void RecordsTest::absent_file_reads_no_rows_data()
{
    QTest::addColumn<bool>("folder_in_its_place");
    QTest::newRow("no file") << false;
    QTest::newRow("a folder of that name") << true;
}

void RecordsTest::absent_file_reads_no_rows()
{
    QFETCH(bool, folder_in_its_place);
    // A folder with the file's name stands in for a file that cannot be opened as one.
    if (folder_in_its_place)
        QVERIFY(QDir::current().mkdir(shared_file()));
    AppState state;
    state.record_count = 7;
    RecordsTable table;
    fill_with_old_rows(table);
    const RecordRow old = table.row(1);
    QCOMPARE(read_records(table, state), RecordsRead::absent);
    // An absent file resets the count to 0 but leaves the rows in the table untouched.
    QCOMPARE(state.record_count, qint16(0));
    QCOMPARE(table.row(1), old);
}

void RecordsTest::count_above_table_is_clamped()
{
    // 104 rows under a count of 500: reading stops when the table is full, and record_count equals
    // row_capacity.
    const QByteArray file = numbered_file("500", 104);
    QVERIFY(write_file(shared_file(), file));
    AppState state;
    RecordsTable table;
    QCOMPARE(read_records(table, state), RecordsRead::damaged);
    QCOMPARE(state.record_count, qint16(RecordsTable::row_capacity));
    QCOMPARE(table.row(1), numbered_row(1));
    QCOMPARE(table.row(103), numbered_row(103));

    // the table is full: a result adds nothing, and the file is not touched
    state.exercise_name = QStringLiteral("ひきざん");
    // A full table refuses the append, and neither the count nor the last row changes.
    QVERIFY(!append_result(table, state, QDate(2026, 12, 13)));
    QCOMPARE(state.record_count, qint16(RecordsTable::row_capacity));
    QCOMPARE(table.row(103), numbered_row(103));
    QVERIFY(save_records(table, state).ok);
    // The save reports success yet leaves the file byte for byte as it was, because the count is
    // above what a save writes.
    QCOMPARE(file_bytes(shared_file()), file);
}

void RecordsTest::hundred_rows_then_append_saves_nothing()
{
    const QByteArray file = numbered_file("100", 100);
    QVERIFY(write_file(shared_file(), file));
    AppState state;
    // correct_count 3 scores "30点". The exercise name goes into the row unchanged.
    state.exercise_name = QStringLiteral("100までのひきざん");
    state.correct_count = 3;
    RecordsTable table;
    QCOMPARE(read_records(table, state), RecordsRead::whole);
    QCOMPARE(state.record_count, qint16(100));

    QVERIFY(append_result(table, state, QDate(2026, 12, 13)));
    // The append takes row 101, which the table still has room for, but a file cannot hold it.
    QCOMPARE(state.record_count, qint16(101));
    QCOMPARE(table.row(101), row_of("", "26/12/13", "１年", "100までのひきざん", "30点"));
    QCOMPARE(table.row(100), numbered_row(100));
    QVERIFY(save_records(table, state).ok);
    // With 101 rows in the table the save again reports success and writes nothing, so the 100-row
    // file survives.
    QCOMPARE(file_bytes(shared_file()), file);

    AppState later;
    // Reading again shows the file still holds 100 rows.
    QCOMPARE(read_records(table, later), RecordsRead::whole);
    QCOMPARE(later.record_count, qint16(100));
}

void RecordsTest::save_data()
{
    QTest::addColumn<QList<RecordRow>>("rows");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<RecordRow>>("read_back");
    // Saving zero rows writes only the count line, with no blanks around it.
    QTest::newRow("no rows") << QList<RecordRow>() << QByteArray("0\r\n") << QList<RecordRow>();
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

void RecordsTest::save()
{
    QFETCH(QList<RecordRow>, rows);
    QFETCH(QByteArray, file);
    QFETCH(QList<RecordRow>, read_back);
    // The file first holds three rows, so the test shows that a save replaces the file rather than
    // appending to it.
    QVERIFY(write_file(shared_file(), numbered_file("3", 3)));
    AppState state;
    RecordsTable table;
    for (int number = 1; number <= rows.size(); ++number)
        table.set_row(number, rows[number - 1]);
    // The count decides how many rows are written; rows beyond it are not saved.
    state.record_count = qint16(rows.size());
    QVERIFY(save_records(table, state).ok);
    QCOMPARE(file_bytes(shared_file()), file);

    AppState later;
    RecordsTable reread;
    // Each saved file must read back as whole, and the replaced characters come back as their
    // substitutes.
    QCOMPARE(read_records(reread, later), RecordsRead::whole);
    QCOMPARE(int(later.record_count), int(read_back.size()));
    for (int number = 1; number <= read_back.size(); ++number)
        QCOMPARE(reread.row(number), read_back[number - 1]);
}

void RecordsTest::erase_leaves_count_zero()
{
    QVERIFY(write_file(shared_file(), numbered_file("2", 2)));
    AppState state;
    // Set so the test can check that erasing clears it.
    state.result_pending = true;
    RecordsTable table;
    read_records(table, state);
    QCOMPARE(state.record_count, qint16(2));

    QVERIFY(erase_records(state).ok);
    QCOMPARE(state.record_count, qint16(0));
    // Erasing drops a pending result, so a later save cannot record it again.
    QVERIFY(!state.result_pending);
    QCOMPARE(file_bytes(shared_file()), QByteArray("0\r\n"));
    // The erased file is well formed: it reads as whole with zero rows.
    QCOMPARE(read_records(table, state), RecordsRead::whole);
    QCOMPARE(state.record_count, qint16(0));
}

void RecordsTest::append_fills_newest_row_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("learner_name");
    QTest::addColumn<int>("correct_count");
    QTest::addColumn<RecordRow>("row");
    // The score is correct_count times ten, and the date is written as two-digit year, month and
    // day.
    QTest::newRow("everybody") << QDate(2026, 12, 13) << QString() << 7
                               << row_of("", "26/12/13", "１年", "たしざん", "70点");
    QTest::newRow("learner, full marks") << QDate(2001, 2, 3) << QStringLiteral("たろう") << 10
                                         << row_of("たろう", "01/02/03", "１年", "たしざん", "100点");
    QTest::newRow("no right answers") << QDate(2000, 1, 1) << QString() << 0
                                      << row_of("", "00/01/01", "１年", "たしざん", "0点");
    // The year keeps only its last two digits, with no century.
    QTest::newRow("last century") << QDate(1999, 12, 31) << QString() << 5
                                  << row_of("", "99/12/31", "１年", "たしざん", "50点");
}

void RecordsTest::append_fills_newest_row()
{
    QFETCH(QDate, today);
    QFETCH(QString, learner_name);
    QFETCH(int, correct_count);
    QFETCH(RecordRow, row);
    AppState state;
    state.learner_name = learner_name;
    state.learner_mode = !learner_name.isEmpty();
    state.exercise_name = QStringLiteral("たしざん");
    state.correct_count = qint16(correct_count);
    // With 4 rows already present, the result goes into row 5 and the count becomes 5.
    state.record_count = 4;
    RecordsTable table;
    fill_with_old_rows(table);
    const RecordRow old = table.row(1);

    QVERIFY(append_result(table, state, today));
    QCOMPARE(state.record_count, qint16(5));
    QCOMPARE(table.row(5), row);
    // Rows 4 and 6 are unchanged, so the append writes only the new row.
    QCOMPARE(table.row(4), old);
    QCOMPARE(table.row(6), old);
}

void RecordsTest::failed_write_keeps_old_file_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("folder_in_its_place");
    QTest::newRow("save, disk full") << QStringLiteral("save") << false;
    QTest::newRow("erase, disk full") << QStringLiteral("erase") << false;
    QTest::newRow("save over a folder") << QStringLiteral("save") << true;
    QTest::newRow("erase over a folder") << QStringLiteral("erase") << true;
}

// Permissions do not hold back root, so the failures are a file size limit of 0 (EFBIG, as a full
// disk gives ENOSPC) and a folder standing where the file should be.
void RecordsTest::failed_write_keeps_old_file()
{
    QFETCH(QString, operation);
    QFETCH(bool, folder_in_its_place);
    const QByteArray old_file = numbered_file("2", 2);
    if (folder_in_its_place)
        QVERIFY(QDir::current().mkdir(shared_file()));
    else
        QVERIFY(write_file(shared_file(), old_file));
    AppState state;
    state.exercise_name = QStringLiteral("たしざん");
    state.result_pending = true;
    state.record_count = 2;
    RecordsTable table;
    QVERIFY(append_result(table, state, QDate(2026, 12, 13)));

    FileResult result;
    {
        // No limit is set when a folder blocks the file, so that case fails only because of the
        // folder.
        std::unique_ptr<NoRoomToWrite> no_room;
        if (!folder_in_its_place)
            no_room = std::make_unique<NoRoomToWrite>();
        // The limit is lifted as soon as the block ends, before the checks below read files and
        // the framework writes its log.
        result = operation == QStringLiteral("save") ? save_records(table, state) : erase_records(state);
    }
    QVERIFY(!result.ok);
    // A failed operation must also carry a message for the user, not just ok set to false.
    QVERIFY(!result.error.isEmpty());
    // The old file or folder is still exactly what it was before the failed write.
    if (folder_in_its_place)
        QVERIFY(QFileInfo(shared_file()).isDir());
    else
        QCOMPARE(file_bytes(shared_file()), old_file);
    // a failed erase still drops the pending result, so it cannot be recorded twice
    if (operation == QStringLiteral("erase"))
        QVERIFY(!state.result_pending);
    // no half-written temporary file is left beside it
    QCOMPARE(QDir::current().entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{shared_file()});
}

// A child process saves 100 rows and is killed by the kernel in the middle of writing them (SIGXFSZ
// from a 16-byte file size limit): the file it was replacing must still be whole.
void RecordsTest::crash_while_saving_keeps_old_file()
{
    const QByteArray old_file = numbered_file("2", 2);
    QVERIFY(write_file(shared_file(), old_file));
    RecordsTable table;
    for (int number = 1; number <= 100; ++number)
        table.set_row(number, numbered_row(number + 50));
    AppState state;
    state.record_count = 100;

    // fork keeps the limits and the signal default inside the child, so the test process is never
    // killed.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // 16 bytes is less than 100 rows need, so the kernel stops the child during the save.
        rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        // No core file, which would otherwise land in the test folder and upset later listings.
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        // The child takes SIGXFSZ's default action, so the write kills it instead of failing with
        // EFBIG.
        std::signal(SIGXFSZ, SIG_DFL);
        const bool saved = save_records(table, state).ok;
        // _exit skips the exit handlers and buffer flushes the child shares with the parent.
        _exit(saved ? 0 : 1);  // reached only if the kernel did not stop the write
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // Anything other than death by SIGXFSZ means the save was not interrupted mid-write, and the
    // test would prove nothing.
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ, "the save was expected to be killed mid-write");

    // The file being replaced is intact and still reads as its two rows.
    QCOMPARE(file_bytes(shared_file()), old_file);
    AppState later;
    RecordsTable reread;
    QCOMPARE(read_records(reread, later), RecordsRead::whole);
    QCOMPARE(later.record_count, qint16(2));
    QCOMPARE(reread.row(2), numbered_row(2));

    // whatever the killed save left behind does not stand in the way of the next one
    QVERIFY(save_records(table, state).ok);
    // Row 100 of the new save holds numbered_row(150), since row n was filled with n + 50.
    QCOMPARE(read_records(reread, later), RecordsRead::whole);
    QCOMPARE(later.record_count, qint16(100));
    QCOMPARE(reread.row(100), numbered_row(150));
}

void RecordsTest::storable_names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("storable");
    QTest::newRow("hiragana") << QStringLiteral("たろう") << true;
    QTest::newRow("comma") << QStringLiteral("A,B") << true;
    // An empty name counts as storable; the shared file's rows have an empty name field.
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("code page 932 kanji") << QStringLiteral("髙橋") << true;
    // A double quote cannot be stored, because it would end the quoted field early.
    QTest::newRow("double quote") << QStringLiteral("a\"b") << false;
    QTest::newRow("emoji") << QStringLiteral("😀") << false;
    // Characters with no CP932 code, such as hangul, make a name unstorable.
    QTest::newRow("hangul") << QStringLiteral("한") << false;
}

void RecordsTest::storable_names()
{
    QFETCH(QString, name);
    QFETCH(bool, storable);
    QCOMPARE(name_is_storable(name), storable);
}

void RecordsTest::table_model()
{
    RecordsTable table;
    // The tester checks the model's invariants on every signal the table emits during the read
    // below.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The read's dataChanged signals are recorded to check their ranges.
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    QVERIFY(write_file(shared_file(), drill_file));
    AppState state;
    read_records(table, state);
    // The one-row file gives a single dataChanged that covers row 0 from the first column to the
    // last.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), table.index(0, 0));
    QCOMPARE(changed.first().at(1).toModelIndex(), table.index(0, RecordRow::field_count - 1));

    QCOMPARE(table.rowCount(), RecordsTable::row_capacity);
    QCOMPARE(table.columnCount(), RecordRow::field_count);
    // The model is flat: a valid index has no children.
    QCOMPARE(table.rowCount(table.index(0, 0)), 0);
    // model row 0 is table row 1; the columns follow the row's fields
    QCOMPARE(table.data(table.index(0, 3)).toString(), QStringLiteral("たしざん"));
    QCOMPARE(table.data(table.index(0, 4), Qt::EditRole).toString(), QStringLiteral("70点"));
    // Roles other than display and edit return an invalid QVariant.
    QVERIFY(!table.data(table.index(0, 4), Qt::ToolTipRole).isValid());
    QVERIFY(!table.data(QModelIndex()).isValid());
    // Model rows run from 0 to row_capacity - 1, so row_capacity is already out of range.
    QVERIFY(!table.data(table.index(RecordsTable::row_capacity, 0)).isValid());
    RecordsTable other;
    // An index from another model is rejected instead of being read as a row of this table.
    QVERIFY(!table.data(other.index(0, 0)).isValid());
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(RecordsTest)
#include "records_test.moc"
