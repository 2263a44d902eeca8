/*
 * Checks the records table as an item model and the records files that are read, appended to,
 * saved, erased and removed for it, in a fresh temporary data folder for each test. Each test
 * writes known bytes with the fixtures, works through `RecordsTable` or `RecordsFile`, and then
 * compares the bytes on disk and the names left in the folder. Failure paths are forced with a
 * file size limit, a folder standing where the file should be, or a missing data folder. Expected
 * warnings are declared with `QTest::ignoreMessage` before the call that logs them. The last test
 * runs the save in a child process so that the child can be killed mid-write.
 */
#include "platform/process.h"
#include "records/learner.h"
#include "records/recordsfile.h"
#include "records/recordsformat.h"
#include "records/recordstable.h"
#include "recordsfixtures.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace records_fixtures;

// These declarations let the enum, problem kind and learner travel through `QTest::addColumn` and
// `QFETCH` in the data-driven tests.
Q_DECLARE_METATYPE(RecordsRead)
Q_DECLARE_METATYPE(FileProblem)
Q_DECLARE_METATYPE(Learner)

namespace {

// A table whose every row says "old", to see which rows a read leaves alone.
void fill_with_old_rows(RecordsTable &table)
{
    // Table rows are numbered from 1 to `row_capacity` inclusive, so every row of the model is
    // marked, including the last.
    for (int number = 1; number <= RecordsTable::row_capacity; ++number)
        table.set_row(number, row_of("old", "old", "old", "old", "old"));
}

// Runs `act` in a child process whose files grow to 1024 bytes at most (room for the lock, not for
// 100 rows), with SIGXFSZ as the kernel has it; returns the child's wait status.
int in_child_with_file_limit(const std::function<int()> &act)
{
    // The limit and signal setting stay in the child, so the test runner itself keeps writing
    // freely; the caller decodes the returned status with `WIFSIGNALED` or `WIFEXITED`.
    return run_in_child([&] {
        rlimit limit{1024, 1024};
        // Soft and hard limits are both 1024 bytes, so the child cannot raise them back before the
        // save.
        setrlimit(RLIMIT_FSIZE, &limit);
        // With the default action, a write past the limit ends the child with SIGXFSZ instead of
        // failing with EFBIG, whatever disposition the process inherited.
        std::signal(SIGXFSZ, SIG_DFL);
        return act();
    });
}

} // namespace

// The records table as a model, and the records files that are read and saved for it.
class RecordsTableTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test function; every test starts in an empty folder of its
    // own.
    void init();

    void table_model();
    void file_name_data();
    void file_name();
    void append_fills_newest_row_data();
    void append_fills_newest_row();

    void drill_result_stored_byte_for_byte();
    void files_live_in_the_data_folder_not_the_current_one();
    void learner_file_under_full_width_name();
    void reading_data();
    void reading();
    void full_table_takes_no_more_rows();
    void hundred_rows_then_append_saves_nothing();
    void erase_leaves_count_zero();
    void rows_beyond_the_count_are_kept_in_a_copy_data();
    void rows_beyond_the_count_are_kept_in_a_copy();
    void a_copy_never_overwrites_an_earlier_one();
    void without_a_copy_nothing_is_rewritten();
    void failed_write_keeps_old_file_data();
    void failed_write_keeps_old_file();
    void missing_folder_is_told_in_words();
    void leftovers_only_of_the_file_written_go();
    void save_past_the_file_size_limit_data();
    void save_past_the_file_size_limit();

private:
    // Names are resolved inside the data folder, never against the current directory, which one
    // test changes on purpose.
    QString path(const QString &name) const { return folder_.file(name); }
    // Hidden entries are listed too, so a leftover lock or temporary file would show up in the
    // comparisons.
    QStringList files() const { return QDir(folder_.path).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden); }

    // Held by pointer so that `init` can replace it; the previous directory is removed when its
    // object is destroyed.
    std::unique_ptr<QTemporaryDir> dir_;
    DataFolder folder_;
};

void RecordsTableTest::init()
{
    // A new temporary directory for each test; `folder_` is pointed at it only after it is known
    // to be valid.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    folder_ = DataFolder{dir_->path()};
}

void RecordsTableTest::table_model()
{
    RecordsTable table;
    // The tester checks the model's invariants after each change for as long as it lives, and it
    // reports any breach as a QtTest failure.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    QVERIFY(write_file(path(QStringLiteral("s1seiseki.dat")), drill_file));
    // An empty learner name selects the shared file `s1seiseki.dat`, the one written just before.
    table.replace_rows(RecordsFile(folder_, QString()).read().rows);
    // Reading one row into a fresh table gives a single dataChanged signal, which spans model row
    // 0 from column 0 to the last field.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), table.index(0, 0));
    QCOMPARE(changed.first().at(1).toModelIndex(), table.index(0, RecordRow::field_count - 1));

    // The row count is fixed at capacity, however many rows were read.
    QCOMPARE(table.rowCount(), RecordsTable::row_capacity);
    QCOMPARE(table.columnCount(), RecordRow::field_count);
    // The model is flat: a valid index has no children.
    QCOMPARE(table.rowCount(table.index(0, 0)), 0);
    // model row 0 is table row 1; the columns follow the row's fields
    QCOMPARE(table.data(table.index(0, 3)).toString(), QStringLiteral("たしざん"));
    // The edit role yields the same text as display, for example the score "70点".
    QCOMPARE(table.data(table.index(0, 4), Qt::EditRole).toString(), QStringLiteral("70点"));
    QVERIFY(!table.data(table.index(0, 4), Qt::ToolTipRole).isValid());
    // An invalid index, a row one past the end and an index from another model all give an empty
    // QVariant.
    QVERIFY(!table.data(QModelIndex()).isValid());
    QVERIFY(!table.data(table.index(RecordsTable::row_capacity, 0)).isValid());
    RecordsTable other;
    QVERIFY(!table.data(other.index(0, 0)).isValid());
}

void RecordsTableTest::file_name_data()
{
    QTest::addColumn<Learner>("learner");
    QTest::addColumn<QString>("file");
    // Everybody and an empty name both map to the shared file, while a real name is put between
    // "s1" and ".dat".
    QTest::newRow("everybody") << Learner::everybody() << QStringLiteral("s1seiseki.dat");
    QTest::newRow("empty name") << Learner::named(QString()) << QStringLiteral("s1seiseki.dat");
    QTest::newRow("learner") << Learner::named(QStringLiteral("たろう")) << QStringLiteral("s1たろう.dat");
}

void RecordsTableTest::file_name()
{
    QFETCH(Learner, learner);
    QFETCH(QString, file);
    QCOMPARE(RecordsFile(folder_, learner.name()).file_name(), file);
}

void RecordsTableTest::append_fills_newest_row_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("learner_name");
    QTest::addColumn<int>("correct_count");
    QTest::addColumn<RecordRow>("row");
    // The date is written as two-digit yy/MM/dd, and the points are ten times the correct count: 7
    // correct gives "70点" and 10 give "100点".
    QTest::newRow("everybody") << QDate(2026, 12, 13) << QString() << 7
                               << row_of("", "26/12/13", "１年", "たしざん", "70点");
    QTest::newRow("learner, full marks") << QDate(2001, 2, 3) << QStringLiteral("たろう") << 10
                                         << row_of("たろう", "01/02/03", "１年", "たしざん", "100点");
    // No right answers still give a row, with "0点".
    QTest::newRow("no right answers") << QDate(2000, 1, 1) << QString() << 0
                                      << row_of("", "00/01/01", "１年", "たしざん", "0点");
    // A 1999 date keeps its two-digit year, "99", with no century.
    QTest::newRow("last century") << QDate(1999, 12, 31) << QString() << 5
                                  << row_of("", "99/12/31", "１年", "たしざん", "50点");
}

void RecordsTableTest::append_fills_newest_row()
{
    QFETCH(QDate, today);
    QFETCH(QString, learner_name);
    QFETCH(int, correct_count);
    QFETCH(RecordRow, row);
    RecordsTable table;
    fill_with_old_rows(table);
    // Every row holds the same "old" row, so row 1 stands for any untouched row.
    const RecordRow old = table.row(1);

    // Only rows 1 to 4 are taken; the new result becomes the fifth, as `rows.size() == 5`
    // confirms.
    QList<RecordRow> rows = table.rows(4);
    rows.append(result_row(learner_name, QStringLiteral("たしざん"), 10 * correct_count, today));
    table.replace_rows(rows);
    QCOMPARE(rows.size(), 5);
    QCOMPARE(table.row(5), row);
    QCOMPARE(table.row(4), old);
    // Rows beyond the replaced list keep what they held; `replace_rows` does not clear them.
    QCOMPARE(table.row(6), old);
}

void RecordsTableTest::drill_result_stored_byte_for_byte()
{
    RecordsFile records(folder_, QString());
    // Before the first append there is no file at all, and the read reports absent rather than
    // damaged.
    QCOMPARE(records.read().outcome, RecordsRead::absent);
    const SaveResult saved = records.append(result_row(QString(), QStringLiteral("たしざん"), 70, QDate(2026, 12, 13)));
    QVERIFY(saved.file.ok);
    QVERIFY(saved.wrote);
    // The appended row must come out exactly as the fixture's bytes, count line and all.
    QCOMPARE(file_bytes(path(QStringLiteral("s1seiseki.dat"))), drill_file);
    QCOMPARE(files(), QStringList{QStringLiteral("s1seiseki.dat")});  // the lock is gone with the save

    RecordsFile later(folder_, QString());
    const ReadResult reread = later.read();
    // A second `RecordsFile` reads what the first one wrote, so the round trip goes through the
    // disk and not through shared memory.
    QCOMPARE(reread.outcome, RecordsRead::whole);
    QCOMPARE(reread.rows.size(), 1);
    QCOMPARE(reread.rows[0], drill_row());

    // saved again unchanged: the very same bytes
    QVERIFY(later.save(reread.rows).file.ok);
    QCOMPARE(file_bytes(path(QStringLiteral("s1seiseki.dat"))), drill_file);
}

void RecordsTableTest::files_live_in_the_data_folder_not_the_current_one()
{
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    // The current directory is changed so that a decoy file of the same name sits where a relative
    // path would find it.
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    QVERIFY(write_file(QStringLiteral("s1seiseki.dat"), numbered_file("3", 3)));  // must not be read

    RecordsFile records(folder_, QString());
    // Absent, although the decoy holds three rows, so the read used the data folder.
    QCOMPARE(records.read().outcome, RecordsRead::absent);
    QVERIFY(records.append(result_row(QString(), QStringLiteral("ひきざん"), 0)).file.ok);
    QVERIFY(RecordsFile(folder_, QStringLiteral("はなこ")).create_empty().ok);
    QDir::setCurrent(before);

    // The decoy folder still holds only the decoy, with its bytes unchanged, so nothing was
    // written relative to the current directory.
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("s1seiseki.dat")});
    QCOMPARE(file_bytes(elsewhere.filePath(QStringLiteral("s1seiseki.dat"))), numbered_file("3", 3));
    // A capacity of 103 matches `row_capacity`, as the count-above-the-table case shows; the one
    // row found is the appended "ひきざん" result.
    QCOMPARE(parse_records(file_bytes(path(QStringLiteral("s1seiseki.dat"))), 103).rows.size(), 1);
    QVERIFY(QFile::exists(path(QStringLiteral("s1はなこ.dat"))));
}

void RecordsTableTest::learner_file_under_full_width_name()
{
    const QString taro = QStringLiteral("たろう");
    RecordsFile records(folder_, taro);
    QVERIFY(records.create_empty().ok);
    // the name goes into the file name unchanged, UTF-8 on this system
    QVERIFY(std::filesystem::is_regular_file(std::filesystem::path(dir_->path().toStdString()) / u8"s1たろう.dat"));
    // `create_empty` writes " 0 \r\n", a count of zero between spaces, and it reads back as a
    // whole file with no rows.
    QCOMPARE(file_bytes(path(QStringLiteral("s1たろう.dat"))), QByteArray(" 0 \r\n"));

    const ReadResult read = records.read();
    QCOMPARE(read.outcome, RecordsRead::whole);
    QCOMPARE(read.rows.size(), 0);
    QVERIFY(records.append(result_row(taro, QStringLiteral("たしざん"), 100, QDate(2026, 12, 13))).file.ok);
    // The file holds a count line and then each field quoted on its own line, every line ending in
    // CRLF.
    QCOMPARE(file_bytes(path(QStringLiteral("s1たろう.dat"))),
             QByteArray("1\r\n\"" SJIS_TARO "\"\r\n\"26/12/13\"\r\n\"" SJIS_GRADE "\"\r\n\"" SJIS_TASHIZAN
                        "\"\r\n\"100" SJIS_TEN "\"\r\n"));
    QCOMPARE(files(), QStringList{QStringLiteral("s1たろう.dat")});

    // Removing the learner's file leaves the folder empty, and a second removal of the missing
    // file still succeeds.
    QVERIFY(records.remove().ok);
    QCOMPARE(files(), QStringList());
    QVERIFY(records.remove().ok);  // already gone
}

void RecordsTableTest::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<RecordsRead>("outcome");
    QTest::newRow("new learner file") << QByteArray(" 0 \r\n") << 0 << RecordsRead::whole;
    QTest::newRow("two rows") << numbered_file("2", 2) << 2 << RecordsRead::whole;
    // An empty file is damaged, not absent: only a missing file or a folder at that path counts as
    // absent.
    QTest::newRow("empty file") << QByteArray() << 0 << RecordsRead::damaged;
    // The rows that are there are still returned, e.g. 2 rows under a count of 5, together with
    // the damaged outcome.
    QTest::newRow("fewer rows than counted") << numbered_file("5", 2) << 2 << RecordsRead::damaged;
    // A count of 500 over 104 rows yields the first 103, the table's capacity, and the file is
    // marked damaged.
    QTest::newRow("count above the table") << numbered_file("500", 104) << 103 << RecordsRead::damaged;
    QTest::newRow("no file") << QByteArray() << 0 << RecordsRead::absent;
    QTest::newRow("a folder of that name") << QByteArray() << 0 << RecordsRead::absent;
}

// The complete rows read become rows 1 to n; the rows after them keep what they held.
void RecordsTableTest::reading()
{
    QFETCH(QByteArray, file);
    QFETCH(int, rows);
    QFETCH(RecordsRead, outcome);
    const QString shared = path(QStringLiteral("s1seiseki.dat"));
    // The data tag chooses the setup: a folder at the file's path, no file, or the given bytes;
    // the empty bytes of the absent cases are never written.
    if (QByteArray(QTest::currentDataTag()) == "a folder of that name")
        QVERIFY(QDir().mkdir(shared));
    else if (QByteArray(QTest::currentDataTag()) != "no file")
        QVERIFY(write_file(shared, file));
    RecordsTable table;
    fill_with_old_rows(table);
    const RecordRow old = table.row(1);

    const ReadResult read = RecordsFile(folder_, QString()).read();
    QCOMPARE(read.outcome, outcome);
    QCOMPARE(int(read.rows.size()), rows);
    // Even a damaged read is put into the table, as far as it goes.
    table.replace_rows(read.rows);
    // For "fewer rows than counted", rows 1 and 2 are numbered rows and rows 3 to 103 still hold
    // "old".
    for (int number = 1; number <= rows; ++number)
        QCOMPARE(table.row(number), numbered_row(number));
    for (int number = rows + 1; number <= RecordsTable::row_capacity; ++number)
        QCOMPARE(table.row(number), old);
}

void RecordsTableTest::full_table_takes_no_more_rows()
{
    const QByteArray file = numbered_file("500", 104);
    QVERIFY(write_file(path(QStringLiteral("s1seiseki.dat")), file));
    RecordsFile records(folder_, QString());
    // The file claims 500 rows and holds 104, but only capacity rows are read.
    QCOMPARE(records.read().rows.size(), RecordsTable::row_capacity);
    const SaveResult appended = records.append(result_row(QString(), QStringLiteral("ひきざん"), 0, QDate(2026, 12, 13)));
    // With the table full, the appended row is dropped and the last row is still the 103rd
    // numbered one.
    QCOMPARE(appended.rows.size(), RecordsTable::row_capacity);  // took nothing
    QCOMPARE(appended.rows.last(), numbered_row(103));
    QVERIFY(!appended.wrote);
    const SaveResult saved = records.save(appended.rows);
    QVERIFY(saved.file.ok);
    QVERIFY(!saved.wrote);
    // Neither the append nor the save touched the file, so its count of 500 stands.
    QCOMPARE(file_bytes(path(QStringLiteral("s1seiseki.dat"))), file);
}

void RecordsTableTest::hundred_rows_then_append_saves_nothing()
{
    const QByteArray file = numbered_file("100", 100);
    QVERIFY(write_file(path(QStringLiteral("s1seiseki.dat")), file));
    RecordsFile records(folder_, QString());
    const ReadResult read = records.read();
    QCOMPARE(read.outcome, RecordsRead::whole);
    QCOMPARE(read.rows.size(), 100);

    const SaveResult saved =
        records.append(result_row(QString(), QStringLiteral("100までのひきざん"), 30, QDate(2026, 12, 13)));
    // The returned rows include the new result at index 100 while the file stays at its 100 rows.
    QCOMPARE(saved.rows.size(), 101);
    QCOMPARE(saved.rows[100], row_of("", "26/12/13", "１年", "100までのひきざん", "30点"));
    QVERIFY(saved.file.ok);
    QVERIFY(!saved.wrote);
    QCOMPARE(file_bytes(path(QStringLiteral("s1seiseki.dat"))), file);

    // A fresh read confirms that the 101st row never reached the disk.
    const ReadResult later = RecordsFile(folder_, QString()).read();
    QCOMPARE(later.outcome, RecordsRead::whole);
    QCOMPARE(later.rows.size(), 100);
}

void RecordsTableTest::erase_leaves_count_zero()
{
    QVERIFY(write_file(path(QStringLiteral("s1seiseki.dat")), numbered_file("2", 2)));
    RecordsFile records(folder_, QString());
    QCOMPARE(records.read().rows.size(), 2);

    QVERIFY(records.erase().ok);
    // Erasing writes "0\r\n" without the spaces of `create_empty`, and the file reads back as
    // whole with no rows.
    QCOMPARE(file_bytes(path(QStringLiteral("s1seiseki.dat"))), QByteArray("0\r\n"));
    const ReadResult reread = records.read();
    QCOMPARE(reread.outcome, RecordsRead::whole);
    QCOMPARE(reread.rows.size(), 0);
}

void RecordsTableTest::rows_beyond_the_count_are_kept_in_a_copy_data()
{
    // The copy is made both on appending a row and on erasing.
    QTest::addColumn<bool>("erasing");
    QTest::newRow("a drill's row saved") << false;
    QTest::newRow("erased") << true;
}

// A file whose count says 3 but that holds 5 rows (edited by hand, or damaged): the first rewrite keeps it whole
// beside itself, says so in the log, and leaves a name the leftover sweep never takes.
void RecordsTableTest::rows_beyond_the_count_are_kept_in_a_copy()
{
    QFETCH(bool, erasing);
    const QString shared = path(QStringLiteral("s1seiseki.dat"));
    const QByteArray five_rows = numbered_file("3", 5);
    QVERIFY(write_file(shared, five_rows));
    RecordsFile records(folder_, QString());
    // Only the three counted rows are read, so a plain rewrite would lose rows 4 and 5.
    QCOMPARE(records.read().rows, numbered_rows(1, 3));

    // The warning must be logged: QtTest fails the test if an ignored message never arrives; the
    // copy's name carries an 8-digit date and a 6-digit time.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^.*/s1seiseki\\.dat holds more than its rows as read .*: "
                                                           "kept it as it was in .*/s1seiseki\\.dat\\.kept-\\d{8}-"
                                                           "\\d{6} before rewriting it$")));
    QString kept;
    if (erasing) {
        QVERIFY(records.erase(&kept).ok);
        QCOMPARE(file_bytes(shared), QByteArray("0\r\n"));
    } else {
        // The rewrite holds the three counted rows and the new one, rows 1 to 3 and then 9; the
        // two uncounted rows survive only in the copy.
        const SaveResult saved = records.append(numbered_row(9));
        QVERIFY(saved.wrote);
        kept = saved.kept_copy;
        QCOMPARE(parse_records(file_bytes(shared), records_row_capacity).rows,
                 numbered_rows(1, 3) + QList<RecordRow>{numbered_row(9)});
    }
    const QString kept_name = QFileInfo(kept).fileName();
    const QRegularExpression dated(QStringLiteral("^s1seiseki\\.dat\\.kept-\\d{8}-\\d{6}$"));
    QVERIFY2(dated.match(kept_name).hasMatch(), qPrintable(kept_name));
    QCOMPARE(file_bytes(kept), five_rows);  // all five rows, byte for byte
    // Apart from the rewritten file and the copy, nothing is left in the folder, neither lock nor
    // temporary.
    QCOMPARE(files(), (QStringList{QStringLiteral("s1seiseki.dat"), kept_name}));

    // however old, the sweep of what dead copies left takes it for none of theirs
    QFile copy(kept);
    QVERIFY(copy.open(QIODevice::ReadWrite));
    // The copy is backdated a day, so its age alone would not shield it from the sweep.
    QVERIFY(copy.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    copy.close();
    sweep_leftovers(folder_.path);
    // the rewritten file loses nothing more: the next save keeps no second copy
    records.read();
    // The file now holds exactly its counted rows, so this write keeps no second copy, and the
    // folder still lists only the file and the one copy.
    QVERIFY(records.append(numbered_row(10)).wrote);
    QCOMPARE(files(), (QStringList{QStringLiteral("s1seiseki.dat"), kept_name}));
    QCOMPARE(file_bytes(kept), five_rows);
}

void RecordsTableTest::a_copy_never_overwrites_an_earlier_one()
{
    // the names of the next few seconds are taken already: the copy finds one of its own
    const QDateTime now = QDateTime::currentDateTime();
    QStringList earlier;
    for (int second = 0; second < 5; ++second) {
        // The same yyyyMMdd-HHmmss form as the copy's name, taken for now and the next four
        // seconds.
        const QString time = now.addSecs(second).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        earlier << QStringLiteral("s1seiseki.dat.kept-") + time;
        QVERIFY(write_file(path(earlier.last()), "an earlier copy " + QByteArray::number(second)));
    }
    // A count of 1 over two rows, so the next write must keep a copy first.
    const QByteArray damaged = numbered_file("1", 2);
    QVERIFY(write_file(path(QStringLiteral("s1seiseki.dat")), damaged));
    RecordsFile records(folder_, QString());
    records.read();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("kept it as it was in")));
    const SaveResult saved = records.append(numbered_row(9));
    QVERIFY(saved.wrote);
    // The copy does not wait for a free second; it takes the time name with a "-2" added.
    QVERIFY2(QFileInfo(saved.kept_copy).fileName().endsWith(QLatin1String("-2")), qPrintable(saved.kept_copy));
    QCOMPARE(file_bytes(saved.kept_copy), damaged);
    // Each earlier copy keeps its own bytes.
    for (int second = 0; second < 5; ++second)
        QCOMPARE(file_bytes(path(earlier[second])), "an earlier copy " + QByteArray::number(second));
}

// A copy that cannot be made whole (the disk fills up) leaves the file as it was: nothing is lost, the save fails.
void RecordsTableTest::without_a_copy_nothing_is_rewritten()
{
    const QString shared = path(QStringLiteral("s1seiseki.dat"));
    const QByteArray damaged = numbered_file("3", 10);
    QVERIFY(write_file(shared, damaged));
    RecordsFile records(folder_, QString());
    // The read notes the ten-row file as holding more than its count of three.
    records.read();
    // room for the rewritten file with its four rows, not for the copy of all ten
    const qsizetype rewritten = format_records(numbered_rows(1, 4))->size();
    QVERIFY(rewritten < damaged.size());
    // First the copy's write fails with the system's EFBIG text, then the rewrite is refused for
    // want of a copy.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^cannot write .*\\.kept-.* - File too large$")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^did not rewrite .* - no copy of it could be kept$")));
    SaveResult saved;
    {
        // The limit holds only inside this block, so the reads and listings after it are not
        // limited.
        const FileSizeLimit room(static_cast<rlim_t>(rewritten));
        saved = records.append(numbered_row(4));
    }
    QVERIFY(!saved.wrote);
    // EFBIG from the size limit is reported as `disk_full`, the same kind as a full disk.
    QCOMPARE(saved.file.problem, FileProblem::disk_full);
    QVERIFY(saved.kept_copy.isEmpty());
    QCOMPARE(file_bytes(shared), damaged);
    // The partial copy is gone, and the damaged file is untouched.
    QCOMPARE(files(), QStringList{QStringLiteral("s1seiseki.dat")});
}

void RecordsTableTest::failed_write_keeps_old_file_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("folder_in_its_place");
    // When the value is -1 no limit is set; 0 leaves no room even for the lock.
    QTest::addColumn<int>("size_limit");  // -1: none
    QTest::addColumn<FileProblem>("problem");
    QTest::addColumn<QString>("logged");
    // room for the lock, not for 100 rows
    QTest::newRow("save, disk full part-way") << QStringLiteral("save") << false << 1024 << FileProblem::disk_full
                                              << QStringLiteral("write .*s1seiseki\\.dat - File too large");
    // the lock is the first file written: the system's reason for it is known and told
    QTest::newRow("erase, no room for the lock") << QStringLiteral("erase") << false << 0 << FileProblem::disk_full
                                                 << QStringLiteral("lock .*s1seiseki\\.dat - .*");
    // A folder at the file's path makes the final replace fail, reported as `not_permitted` with
    // "Is a directory".
    QTest::newRow("save over a folder") << QStringLiteral("save") << true << -1 << FileProblem::not_permitted
                                        << QStringLiteral("replace .*s1seiseki\\.dat - Is a directory");
    QTest::newRow("erase over a folder") << QStringLiteral("erase") << true << -1 << FileProblem::not_permitted
                                         << QStringLiteral("replace .*s1seiseki\\.dat - Is a directory");
}

// Permissions do not hold back root, so the failures are a file size limit (EFBIG, as a full disk gives
// ENOSPC) and a folder standing where the file should be.
void RecordsTableTest::failed_write_keeps_old_file()
{
    QFETCH(QString, operation);
    QFETCH(bool, folder_in_its_place);
    QFETCH(int, size_limit);
    QFETCH(FileProblem, problem);
    QFETCH(QString, logged);
    const QString shared = path(QStringLiteral("s1seiseki.dat"));
    const QByteArray old_file = numbered_file("2", 2);
    if (folder_in_its_place)
        QVERIFY(QDir().mkdir(shared));
    else
        QVERIFY(write_file(shared, old_file));
    RecordsFile records(folder_, QString());
    // Two rows read plus 98 results give 100 rows, more than the 1024-byte limit allows.
    QList<RecordRow> rows = records.read().rows;
    for (int n = 0; n < 98; ++n)
        rows.append(result_row(QString(), QStringLiteral("たしざん"), 0, QDate(2026, 12, 13)));
    const qsizetype count = rows.size();
    // Count and last row are kept to check that a failed save hands the rows back unchanged.
    const RecordRow newest = rows.last();

    // the system's own words go to the log, the kind of failure to the caller
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot ") + logged + QLatin1Char('$')));
    FileResult result;
    SaveResult saved;
    {
        // Held by pointer so the limit is set only for the cases that ask for one, and lifted at
        // the end of the block.
        std::unique_ptr<FileSizeLimit> no_room;
        if (size_limit >= 0)
            no_room = std::make_unique<FileSizeLimit>(rlim_t(size_limit));
        if (operation == QStringLiteral("save")) {
            saved = records.save(rows);
            result = saved.file;
        } else {
            result = records.erase();
        }
    }
    QVERIFY(!result.ok);
    QCOMPARE(result.problem, problem);
    // The caller gets the kind of problem and a non-empty error text as well.
    QVERIFY(!result.error.isEmpty());
    // The folder stays a folder, or the old file keeps its exact bytes.
    if (folder_in_its_place)
        QVERIFY(QFileInfo(shared).isDir());
    else
        QCOMPARE(file_bytes(shared), old_file);
    if (operation == QStringLiteral("save")) {
        QCOMPARE(saved.rows.size(), count);  // the rows are as they were
        QCOMPARE(saved.rows.last(), newest);
    }
    // no half-written temporary file and no lock is left beside it
    QCOMPARE(files(), QStringList{QStringLiteral("s1seiseki.dat")});
}

// A shared folder that is not there (a server not mounted): the log says so in the system's words.
void RecordsTableTest::missing_folder_is_told_in_words()
{
    // The data folder is a subfolder that was never created.
    RecordsFile records(DataFolder{path(QStringLiteral("not mounted"))}, QString());
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^cannot lock .*/not mounted/s1seiseki\\.dat - the lock file "
                                                           "cannot be made in .*/not mounted: No such file or directory$")));
    const FileResult erased = records.erase();
    QVERIFY(!erased.ok);
    // A missing folder is `not_permitted`, not `disk_full`.
    QCOMPARE(erased.problem, FileProblem::not_permitted);
    // The failed erase did not create the folder.
    QVERIFY(!QDir(path(QStringLiteral("not mounted"))).exists());
}

// Only temporaries of our naming beside the file being written go, whatever characters its name holds.
void RecordsTableTest::leftovers_only_of_the_file_written_go()
{
    // The name "[*]?" holds wildcard characters, so the sweep must match it literally; these names
    // differ from a temporary by length, a hyphen, another file's name or a ".lock" part.
    const QStringList kept{QStringLiteral("s1[*]?.dat.Ab12c"),    QStringLiteral("s1[*]?.dat.Ab12cd7"),
                           QStringLiteral("s1[*]?.dat.Ab-2cd"),   QStringLiteral("s1seiseki.dat.Ab12cd"),
                           QStringLiteral("s1[*]?.dat.lock.Ab12cd")};
    // The two added names are "s1[*]?.dat." and exactly six letters or digits, the only shape that
    // is swept.
    for (const QString &name : kept + QStringList{QStringLiteral("s1[*]?.dat.Ab12cd"), QStringLiteral("s1[*]?.dat.zz9ZZ0")})
        QVERIFY(write_file(path(name), "left"));
    // Creating the empty file for that learner is what runs the sweep.
    QVERIFY(RecordsFile(folder_, QStringLiteral("[*]?")).create_empty().ok);
    QStringList expected = kept + QStringList{QStringLiteral("s1[*]?.dat")};
    expected.sort();
    QCOMPARE(files(), expected);
}

void RecordsTableTest::save_past_the_file_size_limit_data()
{
    QTest::addColumn<bool>("signal_ignored");
    QTest::newRow("SIGXFSZ as the kernel has it: killed mid-write") << false;
    QTest::newRow("SIGXFSZ ignored as at start-up: fails like a full disk") << true;
}

// A child saves 100 rows past its file size limit. Killed or not, the file it was replacing is still whole,
// and the next save clears what a killed save left behind (and nothing that is not of our naming).
void RecordsTableTest::save_past_the_file_size_limit()
{
    QFETCH(bool, signal_ignored);
    const QString shared = path(QStringLiteral("s1seiseki.dat"));
    const QByteArray old_file = numbered_file("2", 2);
    QVERIFY(write_file(shared, old_file));
    // The suffix "keep1" has five characters, not six, so it is not of the temporaries' naming and
    // must survive every sweep.
    QVERIFY(write_file(path(QStringLiteral("s1seiseki.dat.keep1")), "not ours"));
    RecordsFile records(folder_, QString());
    records.read();
    // Rows 51 to 150, a hundred rows, run past the 1024-byte limit.
    const QList<RecordRow> rows = numbered_rows(51, 150);

    const int status = in_child_with_file_limit([&] {
        if (signal_ignored)
            ignore_file_size_signal();
        const FileResult saved = records.save(rows).file;
        // Exit 7 singles out `disk_full` from other failures (1) and success (0).
        return saved.ok ? 0 : saved.problem == FileProblem::disk_full ? 7 : 1;
    });
    if (signal_ignored) {
        // With the signal ignored, the write fails with EFBIG and the save returns, so the child
        // exits normally with code 7.
        QVERIFY2(WIFEXITED(status), "the save must not be killed");
        QCOMPARE(WEXITSTATUS(status), 7);
    } else {
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ, "the save was expected to be killed mid-write");
    }
    // In both cases the file being replaced keeps its old bytes.
    QCOMPARE(file_bytes(shared), old_file);
    // A killed save leaves its six-character temporary behind; a save that failed on its own
    // removed it.
    const QStringList left = files().filter(QRegularExpression(QStringLiteral("^s1seiseki\\.dat\\.[A-Za-z0-9]{6}$")));
    QCOMPARE(left.size(), signal_ignored ? 0 : 1);

    RecordsFile later(folder_, QString());
    const ReadResult reread = later.read();
    QCOMPARE(reread.outcome, RecordsRead::whole);  // a dead copy's lock is no obstacle
    QCOMPARE(reread.rows, numbered_rows(1, 2));
    // This save sweeps the killed save's temporary and leaves "keep1" in place.
    QVERIFY(later.save(reread.rows).file.ok);
    QCOMPARE(files(), (QStringList{QStringLiteral("s1seiseki.dat"), QStringLiteral("s1seiseki.dat.keep1")}));
}

// The macro builds a main around a QCoreApplication, and the moc include supplies the meta-object
// code for the Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(RecordsTableTest)
#include "recordstable_test.moc"
