#include "app/commandline.h"
#include "app/startup.h"
#include "records/recordsformat.h"
#include "records/recordssession.h"
#include "recordsfixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace records_fixtures;

namespace {

RecordRow drill_named(const QString &name)
{
    return result_row(name, QStringLiteral("たしざん"), 0, QDate(2026, 12, 13));
}

// One copy of the program: its own file value and rows on the shared folder, as its records screen has them.
struct Copy
{
    RecordsFile file;
    QList<RecordRow> rows;

    explicit Copy(const DataFolder &shared) : file(shared, QString()) {}

    void read() { rows = file.read().rows; }
    // a drill's result, named so that the tests can find it
    void append(const QString &name)
    {
        if (rows.size() < records_row_capacity)
            rows.append(drill_named(name));
    }
    // the name box put into the newest row, as OK does
    void name_newest(const QString &name) { rows.last().name = name; }
    SaveResult save()
    {
        const SaveResult saved = file.save(rows);
        rows = saved.rows;
        return saved;
    }
};

// A reads and finishes a drill, not stored yet; B reads, finishes a drill and stores it.
void both_finish_a_drill(Copy &a, Copy &b)
{
    a.read();
    a.append(QStringLiteral("A"));
    b.read();
    b.append(QStringLiteral("B"));
    QVERIFY(b.save().file.ok);
}

QStringList names(const QList<RecordRow> &rows)
{
    QStringList found;
    for (const RecordRow &row : rows)
        found << row.name;
    return found;
}

QStringList numbered_names(int first, int last) { return names(numbered_rows(first, last)); }

// The helper copy that the two-process test starts: `cycles` drills, each read and appended to the file as the
// score screen's store does (without its wait for a busy lock on a worker: this copy has no event loop, and the
// file's own save waits for the lock), then named and saved again as OK does. Its data folder comes from `program_arguments` as the program's own
// start-up takes it. Exit code 0 when every save succeeded.
int run_copy(const QStringList &program_arguments, const QString &tag, int cycles)
{
    const CommandLine line = read_command_line(program_arguments, ToolkitOptions::removed);
    if (line.action != CommandLine::Action::start)
        return 3;
    const DataFolder folder = choose_data_folder(line.data_folder).folder;
    for (int n = 1; n <= cycles; ++n) {
        RecordsFile file(folder, QString());
        file.read();
        const SaveResult appended = file.append(drill_named(tag + QString::number(n)));
        if (!appended.file.ok)
            return 1;
        QList<RecordRow> rows = appended.rows;
        rows.last().name = tag + QString::number(n) + QLatin1Char('!');
        if (!file.save(rows).file.ok)
            return 2;
    }
    return 0;
}

} // namespace

// Two copies of the program on one folder never lose each other's rows.
class RecordsMergeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void viewer_ok_keeps_a_row_added_meanwhile();
    void named_own_row_stays_before_a_later_row();
    void own_row_goes_after_rows_added_since_the_read();
    void erased_meanwhile_is_read_again_data();
    void erased_meanwhile_is_read_again();
    void merge_past_a_hundred_rows_writes_nothing();
    void lock_of_a_dead_copy_is_taken_over();
    void two_processes_saving_at_once_lose_nothing();

private:
    QString shared() const { return folder_.file(QStringLiteral("s1seiseki.dat")); }
    QList<RecordRow> stored() const { return parse_records(file_bytes(shared()), records_row_capacity).rows; }

    std::unique_ptr<QTemporaryDir> dir_;
    DataFolder folder_;
};

void RecordsMergeTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    folder_ = DataFolder{dir_->path()};
    QVERIFY(write_file(shared(), numbered_file("3", 3)));
}

// A opens the records from the title and leaves them open; B finishes a drill; A presses OK.
void RecordsMergeTest::viewer_ok_keeps_a_row_added_meanwhile()
{
    Copy a(folder_), b(folder_);
    a.read();
    b.read();
    b.append(QStringLiteral("B"));
    QVERIFY(b.save().file.ok);

    a.name_newest(QStringLiteral("n3 named by A"));
    const SaveResult saved = a.save();
    QVERIFY(saved.file.ok);
    QCOMPARE(saved.rows_of_others, 1);
    QVERIFY(!saved.reread);
    const QStringList expected{QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("n3 named by A"),
                               QStringLiteral("B")};
    QCOMPARE(names(stored()), expected);
    // A's table shows what was written
    QCOMPARE(a.rows.size(), 4);
    QCOMPARE(names(a.rows), expected);
}

// A's drill is stored when its score screen opens; B finishes a drill; A views the records and presses OK.
void RecordsMergeTest::named_own_row_stays_before_a_later_row()
{
    Copy a(folder_), b(folder_);
    a.read();
    a.append(QString());
    QVERIFY(a.save().file.ok);
    b.read();
    b.append(QStringLiteral("B"));
    QVERIFY(b.save().file.ok);

    a.name_newest(QStringLiteral("A"));
    QVERIFY(a.save().file.ok);
    QCOMPARE(names(stored()), numbered_names(1, 3) << QStringLiteral("A") << QStringLiteral("B"));
    QCOMPARE(stored()[3].content, QStringLiteral("たしざん"));

    // and B's OK afterwards keeps A's name
    b.name_newest(QStringLiteral("B!"));
    QVERIFY(b.save().file.ok);
    QCOMPARE(names(stored()), numbered_names(1, 3) << QStringLiteral("A") << QStringLiteral("B!"));
}

void RecordsMergeTest::own_row_goes_after_rows_added_since_the_read()
{
    Copy a(folder_), b(folder_);
    both_finish_a_drill(a, b);

    const SaveResult saved = a.save();
    QVERIFY(saved.file.ok);
    QCOMPARE(saved.rows_of_others, 1);
    QCOMPARE(names(stored()), numbered_names(1, 3) << QStringLiteral("B") << QStringLiteral("A"));
}

void RecordsMergeTest::erased_meanwhile_is_read_again_data()
{
    QTest::addColumn<bool>("own_row_saved_before");
    QTest::addColumn<QStringList>("after");
    // the rows A had stored went with the erasing; A's OK cannot name a row that is gone
    QTest::newRow("own row stored, then erased") << true << QStringList();
    // a result that A had not stored yet is a new drill: it is kept
    QTest::newRow("erased before the own row was stored") << false << QStringList{QStringLiteral("A")};
}

void RecordsMergeTest::erased_meanwhile_is_read_again()
{
    QFETCH(bool, own_row_saved_before);
    QFETCH(QStringList, after);
    Copy a(folder_), b(folder_);
    a.read();
    a.append(QStringLiteral("A"));
    if (own_row_saved_before)
        QVERIFY(a.save().file.ok);
    b.read();
    QVERIFY(b.file.erase().ok);

    a.name_newest(QStringLiteral("A"));
    const SaveResult saved = a.save();
    QVERIFY(saved.file.ok);
    QVERIFY(saved.reread);
    QCOMPARE(names(stored()), after);
    QCOMPARE(int(a.rows.size()), int(after.size()));
    if (after.isEmpty())
        QCOMPARE(file_bytes(shared()), QByteArray("0\r\n"));  // left exactly as the eraser wrote it
}

void RecordsMergeTest::merge_past_a_hundred_rows_writes_nothing()
{
    QVERIFY(write_file(shared(), numbered_file("99", 99)));
    Copy a(folder_), b(folder_);
    both_finish_a_drill(a, b);
    const QByteArray full = file_bytes(shared());

    const SaveResult saved = a.save();
    QVERIFY(saved.file.ok);
    QVERIFY(!saved.wrote);
    QCOMPARE(file_bytes(shared()), full);
    // A shows the 101 rows, its own last, and the full-table message follows from the count
    QCOMPARE(a.rows.size(), 101);
    QCOMPARE(a.rows[99].name, QStringLiteral("B"));
    QCOMPARE(a.rows[100].name, QStringLiteral("A"));
}

// A copy that died holding the lock does not block the next one.
void RecordsMergeTest::lock_of_a_dead_copy_is_taken_over()
{
    const QString lock_path = DataFileLock::lock_path(shared());
    const int status = run_in_child([&] {
        auto *lock = new QLockFile(lock_path);  // never released: the process ends holding it
        return lock->tryLock(0) ? 0 : 1;
    });
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFile::exists(lock_path));

    Copy a(folder_);
    a.read();
    a.append(QStringLiteral("A"));
    QVERIFY(a.save().file.ok);
    QCOMPARE(names(stored()), numbered_names(1, 3) << QStringLiteral("A"));
    QVERIFY(!QFile::exists(lock_path));
}

// Two real processes, each finishing drills as fast as it can on the same file: two PCs given one shared folder
// with --data-folder.
void RecordsMergeTest::two_processes_saving_at_once_lose_nothing()
{
    QVERIFY(write_file(shared(), "0\r\n"));
    constexpr int cycles = 40;
    std::array<QProcess, 2> copies;
    const QStringList tags{QStringLiteral("A"), QStringLiteral("B")};
    for (int i = 0; i < 2; ++i) {
        copies[i].setProcessChannelMode(QProcess::ForwardedChannels);
        copies[i].start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--copy"), tags[i], QString::number(cycles), QStringLiteral("--data-folder"),
                         folder_.path});
    }
    for (QProcess &copy : copies) {
        QVERIFY(copy.waitForFinished(-1));
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.exitCode(), 0);
    }

    const QStringList found = names(stored());
    QCOMPARE(found.size(), 2 * cycles);
    for (const QString &tag : tags) {
        QStringList own;
        for (int n = 1; n <= cycles; ++n)
            own << tag + QString::number(n) + QLatin1Char('!');
        // every row of this copy is there once, named, in the order of its drills
        QStringList in_file;
        for (const QString &name : found)
            if (name.startsWith(tag))
                in_file << name;
        QCOMPARE(in_file, own);
    }
    // nothing went to the copies' own data folder
    const QDir user(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/torupo"));
    QVERIFY(!user.exists(QStringLiteral("s1seiseki.dat")));
}

int main(int argc, char *argv[])
{
    if (argc > 3 && std::strcmp(argv[1], "--copy") == 0) {
        QCoreApplication app(argc, argv);
        const QStringList arguments = QCoreApplication::arguments();
        // what follows the tag and the number of drills is a command line of the program
        return run_copy(QStringList{arguments[0]} + arguments.mid(4), arguments[2], arguments[3].toInt());
    }
    QCoreApplication app(argc, argv);
    RecordsMergeTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "recordsmerge_test.moc"
