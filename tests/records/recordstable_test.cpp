#include "app/appstate.h"
#include "platform/process.h"
#include "records/recordsformat.h"
#include "records/recordstable.h"
#include "recordsfixtures.h"

#include <QAbstractItemModelTester>
#include <QDir>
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

Q_DECLARE_METATYPE(RecordsRead)
Q_DECLARE_METATYPE(FileProblem)

namespace {

// A table whose every row says "old", to see which rows a read leaves alone.
void fill_with_old_rows(RecordsTable &table)
{
    for (int number = 1; number <= RecordsTable::row_capacity; ++number)
        table.set_row(number, row_of("old", "old", "old", "old", "old"));
}

// Runs `act` in a child process whose files grow to 1024 bytes at most (room for the lock, not for
// 100 rows), with SIGXFSZ as the kernel has it; returns the child's wait status.
int in_child_with_file_limit(const std::function<int()> &act)
{
    const pid_t child = fork();
    if (child == 0) {
        rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        std::signal(SIGXFSZ, SIG_DFL);
        _exit(act());
    }
    int status = -1;
    if (child > 0)
        waitpid(child, &status, 0);
    return status;
}

} // namespace

// The records table as a model, and the records files it is read from and saved to.
class RecordsTableTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
    void failed_write_keeps_old_file_data();
    void failed_write_keeps_old_file();
    void leftovers_only_of_the_file_written_go();
    void save_past_the_file_size_limit_data();
    void save_past_the_file_size_limit();

private:
    QString path(const QString &name) const { return folder_.file(name); }
    QStringList files() const { return QDir(folder_.path).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden); }

    std::unique_ptr<QTemporaryDir> dir_;
    DataFolder folder_;
};

void RecordsTableTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    folder_ = DataFolder{dir_->path()};
}

void RecordsTableTest::table_model()
{
    RecordsTable table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    QVERIFY(write_file(path(QStringLiteral("s1seiseki.dat")), drill_file));
    AppState state;
    read_records(table, state, folder_);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), table.index(0, 0));
    QCOMPARE(changed.first().at(1).toModelIndex(), table.index(0, RecordRow::field_count - 1));

    QCOMPARE(table.rowCount(), RecordsTable::row_capacity);
    QCOMPARE(table.columnCount(), RecordRow::field_count);
    QCOMPARE(table.rowCount(table.index(0, 0)), 0);
    // model row 0 is table row 1; the columns follow the row's fields
    QCOMPARE(table.data(table.index(0, 3)).toString(), QStringLiteral("たしざん"));
    QCOMPARE(table.data(table.index(0, 4), Qt::EditRole).toString(), QStringLiteral("70点"));
    QVERIFY(!table.data(table.index(0, 4), Qt::ToolTipRole).isValid());
    QVERIFY(!table.data(QModelIndex()).isValid());
    QVERIFY(!table.data(table.index(RecordsTable::row_capacity, 0)).isValid());
    RecordsTable other;
    QVERIFY(!table.data(other.index(0, 0)).isValid());
}

void RecordsTableTest::file_name_data()
{
    QTest::addColumn<bool>("learner_mode");
    QTest::addColumn<QString>("learner_name");
    QTest::addColumn<QString>("file");
    QTest::newRow("everybody") << false << QString() << QStringLiteral("s1seiseki.dat");
    QTest::newRow("name left from before") << false << QStringLiteral("たろう") << QStringLiteral("s1seiseki.dat");
    QTest::newRow("learner") << true << QStringLiteral("たろう") << QStringLiteral("s1たろう.dat");
}

void RecordsTableTest::file_name()
{
    QFETCH(bool, learner_mode);
    QFETCH(QString, learner_name);
    QFETCH(QString, file);
    AppState state;
    state.learner_mode = learner_mode;
    state.learner_name = learner_name;
    QCOMPARE(records_file_name(state), file);
}

void RecordsTableTest::append_fills_newest_row_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("learner_name");
    QTest::addColumn<int>("correct_count");
    QTest::addColumn<RecordRow>("row");
    QTest::newRow("everybody") << QDate(2026, 12, 13) << QString() << 7
                               << row_of("", "26/12/13", "１年", "たしざん", "70点");
    QTest::newRow("learner, full marks") << QDate(2001, 2, 3) << QStringLiteral("たろう") << 10
                                         << row_of("たろう", "01/02/03", "１年", "たしざん", "100点");
    QTest::newRow("no right answers") << QDate(2000, 1, 1) << QString() << 0
                                      << row_of("", "00/01/01", "１年", "たしざん", "0点");
    QTest::newRow("last century") << QDate(1999, 12, 31) << QString() << 5
                                  << row_of("", "99/12/31", "１年", "たしざん", "50点");
}

void RecordsTableTest::append_fills_newest_row()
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
    state.record_count = 4;
    RecordsTable table;
    fill_with_old_rows(table);
    const RecordRow old = table.row(1);

    QVERIFY(append_result(table, state, today));
    QCOMPARE(state.record_count, qint16(5));
    QCOMPARE(table.row(5), row);
    QCOMPARE(table.row(4), old);
    QCOMPARE(table.row(6), old);
}

void RecordsTableTest::drill_result_stored_byte_for_byte()
{
    AppState state;
    state.exercise_name = QStringLiteral("たしざん");
    state.correct_count = 7;
    RecordsTable table;
    QCOMPARE(read_records(table, state, folder_), RecordsRead::absent);
    QVERIFY(append_result(table, state, QDate(2026, 12, 13)));
    const SaveResult saved = save_records(table, state, folder_);
    QVERIFY(saved.file.ok);
    QVERIFY(saved.wrote);
    QCOMPARE(file_bytes(path(QStringLiteral("s1seiseki.dat"))), drill_file);
    QCOMPARE(files(), QStringList{QStringLiteral("s1seiseki.dat")});  // the lock is gone with the save

    AppState later;
    RecordsTable reread;
    QCOMPARE(read_records(reread, later, folder_), RecordsRead::whole);
    QCOMPARE(later.record_count, qint16(1));
    QCOMPARE(reread.row(1), drill_row());

    // saved again unchanged: the very same bytes
    QVERIFY(save_records(reread, later, folder_).file.ok);
    QCOMPARE(file_bytes(path(QStringLiteral("s1seiseki.dat"))), drill_file);
}

void RecordsTableTest::files_live_in_the_data_folder_not_the_current_one()
{
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    QVERIFY(write_file(QStringLiteral("s1seiseki.dat"), numbered_file("3", 3)));  // must not be read

    AppState state;
    state.exercise_name = QStringLiteral("ひきざん");
    RecordsTable table;
    QCOMPARE(read_records(table, state, folder_), RecordsRead::absent);
    QVERIFY(append_result(table, state));
    QVERIFY(save_records(table, state, folder_).file.ok);
    QVERIFY(create_empty_records_file(QStringLiteral("はなこ"), folder_).ok);
    QDir::setCurrent(before);

    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("s1seiseki.dat")});
    QCOMPARE(file_bytes(elsewhere.filePath(QStringLiteral("s1seiseki.dat"))), numbered_file("3", 3));
    QCOMPARE(parse_records(file_bytes(path(QStringLiteral("s1seiseki.dat"))), 103).rows.size(), 1);
    QVERIFY(QFile::exists(path(QStringLiteral("s1はなこ.dat"))));
}

void RecordsTableTest::learner_file_under_full_width_name()
{
    const QString taro = QStringLiteral("たろう");
    QVERIFY(create_empty_records_file(taro, folder_).ok);
    // the name goes into the file name unchanged, UTF-8 on this system
    QVERIFY(std::filesystem::is_regular_file(std::filesystem::path(dir_->path().toStdString()) / u8"s1たろう.dat"));
    QCOMPARE(file_bytes(path(QStringLiteral("s1たろう.dat"))), QByteArray(" 0 \r\n"));

    AppState state;
    state.learner_mode = true;
    state.learner_name = taro;
    state.exercise_name = QStringLiteral("たしざん");
    state.correct_count = 10;
    state.record_count = 9;
    RecordsTable table;
    QCOMPARE(read_records(table, state, folder_), RecordsRead::whole);
    QCOMPARE(state.record_count, qint16(0));
    QVERIFY(append_result(table, state, QDate(2026, 12, 13)));
    QVERIFY(save_records(table, state, folder_).file.ok);
    QCOMPARE(file_bytes(path(QStringLiteral("s1たろう.dat"))),
             QByteArray("1\r\n\"" SJIS_TARO "\"\r\n\"26/12/13\"\r\n\"" SJIS_GRADE "\"\r\n\"" SJIS_TASHIZAN
                        "\"\r\n\"100" SJIS_TEN "\"\r\n"));
    QCOMPARE(files(), QStringList{QStringLiteral("s1たろう.dat")});

    QVERIFY(delete_records_file(taro, folder_).ok);
    QCOMPARE(files(), QStringList());
    QVERIFY(delete_records_file(taro, folder_).ok);  // already gone
}

void RecordsTableTest::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<RecordsRead>("outcome");
    QTest::newRow("new learner file") << QByteArray(" 0 \r\n") << 0 << RecordsRead::whole;
    QTest::newRow("two rows") << numbered_file("2", 2) << 2 << RecordsRead::whole;
    QTest::newRow("empty file") << QByteArray() << 0 << RecordsRead::damaged;
    QTest::newRow("fewer rows than counted") << numbered_file("5", 2) << 2 << RecordsRead::damaged;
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
    if (QByteArray(QTest::currentDataTag()) == "a folder of that name")
        QVERIFY(QDir().mkdir(shared));
    else if (QByteArray(QTest::currentDataTag()) != "no file")
        QVERIFY(write_file(shared, file));
    AppState state;
    state.record_count = 42;
    RecordsTable table;
    fill_with_old_rows(table);
    const RecordRow old = table.row(1);

    QCOMPARE(read_records(table, state, folder_), outcome);
    QCOMPARE(int(state.record_count), rows);
    for (int number = 1; number <= rows; ++number)
        QCOMPARE(table.row(number), numbered_row(number));
    for (int number = rows + 1; number <= RecordsTable::row_capacity; ++number)
        QCOMPARE(table.row(number), old);
}

void RecordsTableTest::full_table_takes_no_more_rows()
{
    const QByteArray file = numbered_file("500", 104);
    QVERIFY(write_file(path(QStringLiteral("s1seiseki.dat")), file));
    AppState state;
    RecordsTable table;
    read_records(table, state, folder_);
    QCOMPARE(state.record_count, qint16(RecordsTable::row_capacity));
    state.exercise_name = QStringLiteral("ひきざん");
    QVERIFY(!append_result(table, state, QDate(2026, 12, 13)));
    QCOMPARE(state.record_count, qint16(RecordsTable::row_capacity));
    QCOMPARE(table.row(103), numbered_row(103));
    const SaveResult saved = save_records(table, state, folder_);
    QVERIFY(saved.file.ok);
    QVERIFY(!saved.wrote);
    QCOMPARE(file_bytes(path(QStringLiteral("s1seiseki.dat"))), file);
}

void RecordsTableTest::hundred_rows_then_append_saves_nothing()
{
    const QByteArray file = numbered_file("100", 100);
    QVERIFY(write_file(path(QStringLiteral("s1seiseki.dat")), file));
    AppState state;
    state.exercise_name = QStringLiteral("100までのひきざん");
    state.correct_count = 3;
    RecordsTable table;
    QCOMPARE(read_records(table, state, folder_), RecordsRead::whole);
    QCOMPARE(state.record_count, qint16(100));

    QVERIFY(append_result(table, state, QDate(2026, 12, 13)));
    QCOMPARE(state.record_count, qint16(101));
    QCOMPARE(table.row(101), row_of("", "26/12/13", "１年", "100までのひきざん", "30点"));
    const SaveResult saved = save_records(table, state, folder_);
    QVERIFY(saved.file.ok);
    QVERIFY(!saved.wrote);
    QCOMPARE(file_bytes(path(QStringLiteral("s1seiseki.dat"))), file);
    // the table still shows the 101st row
    QCOMPARE(state.record_count, qint16(101));
    QCOMPARE(table.row(101).content, QStringLiteral("100までのひきざん"));

    AppState later;
    QCOMPARE(read_records(table, later, folder_), RecordsRead::whole);
    QCOMPARE(later.record_count, qint16(100));
}

void RecordsTableTest::erase_leaves_count_zero()
{
    QVERIFY(write_file(path(QStringLiteral("s1seiseki.dat")), numbered_file("2", 2)));
    AppState state;
    state.result_pending = true;
    RecordsTable table;
    read_records(table, state, folder_);
    QCOMPARE(state.record_count, qint16(2));

    QVERIFY(erase_records(state, folder_).ok);
    QCOMPARE(state.record_count, qint16(0));
    QVERIFY(!state.result_pending);
    QCOMPARE(file_bytes(path(QStringLiteral("s1seiseki.dat"))), QByteArray("0\r\n"));
    QCOMPARE(read_records(table, state, folder_), RecordsRead::whole);
    QCOMPARE(state.record_count, qint16(0));
}

void RecordsTableTest::failed_write_keeps_old_file_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("folder_in_its_place");
    QTest::addColumn<int>("size_limit");  // -1: none
    QTest::addColumn<FileProblem>("problem");
    QTest::addColumn<QString>("logged");
    // room for the lock, not for 100 rows
    QTest::newRow("save, disk full part-way") << QStringLiteral("save") << false << 1024 << FileProblem::disk_full
                                              << QStringLiteral("write .*s1seiseki\\.dat - File too large");
    QTest::newRow("erase, no room for the lock") << QStringLiteral("erase") << false << 0 << FileProblem::other
                                                 << QStringLiteral("lock .*s1seiseki\\.dat - .*");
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
    AppState state;
    state.exercise_name = QStringLiteral("たしざん");
    state.result_pending = true;
    RecordsTable table;
    read_records(table, state, folder_);
    for (int n = 0; n < 98; ++n)
        QVERIFY(append_result(table, state, QDate(2026, 12, 13)));
    const qint16 count = state.record_count;
    const RecordRow newest = table.row(count);

    // the system's own words go to the log, the kind of failure to the caller
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot ") + logged + QLatin1Char('$')));
    FileResult result;
    {
        std::unique_ptr<FileSizeLimit> no_room;
        if (size_limit >= 0)
            no_room = std::make_unique<FileSizeLimit>(rlim_t(size_limit));
        result = operation == QStringLiteral("save") ? save_records(table, state, folder_).file
                                                     : erase_records(state, folder_);
    }
    QVERIFY(!result.ok);
    QCOMPARE(result.problem, problem);
    QVERIFY(!result.error.isEmpty());
    if (folder_in_its_place)
        QVERIFY(QFileInfo(shared).isDir());
    else
        QCOMPARE(file_bytes(shared), old_file);
    if (operation == QStringLiteral("save")) {
        QCOMPARE(state.record_count, count);  // the table is as it was
        QCOMPARE(table.row(count), newest);
    } else {
        QVERIFY(!state.result_pending);  // a failed erase still drops the pending result
    }
    // no half-written temporary file and no lock is left beside it
    QCOMPARE(files(), QStringList{QStringLiteral("s1seiseki.dat")});
}

// Only temporaries of our naming beside the file being written go, whatever characters its name holds.
void RecordsTableTest::leftovers_only_of_the_file_written_go()
{
    const QStringList kept{QStringLiteral("s1[*]?.dat.Ab12c"),    QStringLiteral("s1[*]?.dat.Ab12cd7"),
                           QStringLiteral("s1[*]?.dat.Ab-2cd"),   QStringLiteral("s1seiseki.dat.Ab12cd"),
                           QStringLiteral("s1[*]?.dat.lock.Ab12cd")};
    for (const QString &name : kept + QStringList{QStringLiteral("s1[*]?.dat.Ab12cd"), QStringLiteral("s1[*]?.dat.zz9ZZ0")})
        QVERIFY(write_file(path(name), "left"));
    QVERIFY(create_empty_records_file(QStringLiteral("[*]?"), folder_).ok);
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
    QVERIFY(write_file(path(QStringLiteral("s1seiseki.dat.keep1")), "not ours"));
    RecordsTable table;
    AppState state;
    read_records(table, state, folder_);
    table.replace_rows(numbered_rows(51, 150));
    state.record_count = 100;

    const int status = in_child_with_file_limit([&] {
        if (signal_ignored)
            ignore_file_size_signal();
        const FileResult saved = save_records(table, state, folder_).file;
        return saved.ok ? 0 : saved.problem == FileProblem::disk_full ? 7 : 1;
    });
    if (signal_ignored) {
        QVERIFY2(WIFEXITED(status), "the save must not be killed");
        QCOMPARE(WEXITSTATUS(status), 7);
    } else {
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ, "the save was expected to be killed mid-write");
    }
    QCOMPARE(file_bytes(shared), old_file);
    const QStringList left = files().filter(QRegularExpression(QStringLiteral("^s1seiseki\\.dat\\.[A-Za-z0-9]{6}$")));
    QCOMPARE(left.size(), signal_ignored ? 0 : 1);

    AppState later;
    RecordsTable reread;
    QCOMPARE(read_records(reread, later, folder_), RecordsRead::whole);  // a dead copy's lock is no obstacle
    QCOMPARE(reread.rows(later.record_count), numbered_rows(1, 2));
    QVERIFY(save_records(reread, later, folder_).file.ok);
    QCOMPARE(files(), (QStringList{QStringLiteral("s1seiseki.dat"), QStringLiteral("s1seiseki.dat.keep1")}));
}

QTEST_GUILESS_MAIN(RecordsTableTest)
#include "recordstable_test.moc"
