// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The data files' lock as copies on a file server meet it, and the access the data files get.

#include "records/recordsfile.h"
#include "records/recordsformat.h"
#include "recordsfixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace records_fixtures;

namespace {

QByteArray our_lock(const QByteArray &host, qint64 pid, const QByteArray &beat)
{
    return "torupo lock\nhost " + host + "\npid " + QByteArray::number(pid) + "\ntoken 0123456789abcdef\nbeat " + beat
         + '\n';
}

QByteArray this_host() { return QSysInfo::machineHostName().toUtf8(); }

// A process id that is certainly not running: a child that has ended and been waited for.
qint64 ended_process()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

QStringList names_in(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

RecordRow drill_of(const QString &name)
{
    return result_row(name, QStringLiteral("たしざん"), 70, QDate(2026, 12, 14));
}

} // namespace

class FileLockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void taken_over_only_when_its_owner_is_gone_data();
    void taken_over_only_when_its_owner_is_gone();
    void live_holder_keeps_its_lock();
    void hung_holder_loses_it_and_its_save_merges_again();
    void a_save_leaves_only_its_file();
    void files_take_the_folder_access_data();
    void files_take_the_folder_access();

private:
    QString file() const { return folder_.file(QStringLiteral("s1seiseki.dat")); }
    QString lock() const { return DataFileLock::lock_path(file()); }

    std::unique_ptr<QTemporaryDir> dir_;
    DataFolder folder_;
};

void FileLockTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    folder_ = DataFolder{dir_->path()};
    QVERIFY(write_file(file(), numbered_file("2", 2)));
    DataFileLock::set_timing({});
}

void FileLockTest::cleanup()
{
    DataFileLock::set_timing({});
}

void FileLockTest::taken_over_only_when_its_owner_is_gone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("age_s");  // how long ago the lock file was last changed
    QTest::addColumn<bool>("taken");

    const QByteArray live = QByteArray::number(::getppid());
    QTest::newRow("another PC's, fresh") << our_lock("pc-next-door", 1, "0000000003") << 0 << false;
    QTest::newRow("a live process's on this host") << our_lock(this_host(), ::getppid(), "0000000000") << 0 << false;
    QTest::newRow("an ended process's on this host") << our_lock(this_host(), ended_process(), "0000000007") << 0
                                                     << true;
    QTest::newRow("let go but not removed") << our_lock("pc-next-door", 1, "let-go    ") << 0 << true;
    QTest::newRow("another PC's, untouched for an hour") << our_lock("pc-next-door", 1, "0000000003") << 3600
                                                         << true;
    // as copies of earlier versions make them (QLockFile: process, program, host)
    QTest::newRow("earlier version's, live") << live + "\ntorupo\n" + this_host() + "\n\n" << 0 << false;
    QTest::newRow("earlier version's, ended") << QByteArray::number(ended_process()) + "\ntorupo\n" + this_host()
                                                     + "\n\n"
                                              << 0 << true;
    QTest::newRow("empty: a copy died making it") << QByteArray() << 3600 << true;
}

void FileLockTest::taken_over_only_when_its_owner_is_gone()
{
    QFETCH(QByteArray, content);
    QFETCH(int, age_s);
    QFETCH(bool, taken);
    QVERIFY(write_file(lock(), content));
    if (age_s > 0) {
        const struct timeval then[2] = {{time(nullptr) - age_s, 0}, {time(nullptr) - age_s, 0}};
        QVERIFY(::utimes(QFile::encodeName(lock()).constData(), then) == 0);
    }

    const DataFileLock attempt(file(), 200);
    QCOMPARE(attempt.held(), taken);
    if (taken) {
        QVERIFY(attempt.still_held());
    } else {
        QCOMPARE(attempt.failure().problem, FileProblem::busy);
        QCOMPARE(file_bytes(lock()), content);  // never removed
    }
}

// A copy that is slow but alive (a long save on a slow share) refreshes its lock: the other waits, however long.
void FileLockTest::live_holder_keeps_its_lock()
{
    DataFileLock::set_timing({300, 50});
    auto holder = std::make_unique<DataFileLock>(file(), 0);
    QVERIFY(holder->held());

    const DataFileLock waiting(file(), 1'500);  // five times as long as a lock may stay unchanged
    QVERIFY(!waiting.held());
    QVERIFY(holder->still_held());

    holder.reset();
    QVERIFY(!QFile::exists(lock()));
    const DataFileLock next(file(), 0);
    QVERIFY(next.held());
}

// A copy that stops (a PC that hangs while saving) keeps its lock only so long: another copy takes it over and saves.
// When the hung copy goes on, it sees the lock is no longer its own, writes nothing over the other's row, and its
// save reads and merges again: both rows stay.
void FileLockTest::hung_holder_loses_it_and_its_save_merges_again()
{
    // the hung copy's refresh never comes within the time a lock may stay unchanged
    DataFileLock::set_timing({300, 60'000});
    RecordsFile hung(folder_, QString());
    const QList<RecordRow> hung_rows = hung.read().rows + QList<RecordRow>{drill_of(QStringLiteral("A"))};
    auto hung_lock = std::make_unique<DataFileLock>(file(), 0);
    QVERIFY(hung_lock->held());

    RecordsFile other(folder_, QString());
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^took over the lock .* unchanged for too long$")));
    const SaveResult others_save = other.append(drill_of(QStringLiteral("B")), 2'000);
    QVERIFY(others_save.file.ok);
    QVERIFY(!hung_lock->still_held());

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^did not replace .* took its lock over$")));
    const SaveResult stale_write = hung.save_holding_lock(hung_rows, *hung_lock);
    QVERIFY(!stale_write.file.ok);
    QVERIFY(stale_write.file.lock_lost);
    QCOMPARE(parse_records(file_bytes(file()), records_row_capacity).rows.size(), 3);
    hung_lock.reset();

    DataFileLock::set_timing({});
    QVERIFY(hung.save(hung_rows).file.ok);
    const QList<RecordRow> stored = parse_records(file_bytes(file()), records_row_capacity).rows;
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored[2].name, QStringLiteral("B"));
    QCOMPARE(stored[3].name, QStringLiteral("A"));
}

void FileLockTest::a_save_leaves_only_its_file()
{
    RecordsFile records(folder_, QString());
    records.read();
    {
        // while a save holds it, the lock names this copy in words a person can read
        const DataFileLock held(file(), 0);
        QVERIFY(held.held());
        const QByteArray content = file_bytes(lock());
        QVERIFY(content.startsWith("torupo lock\nhost " + this_host() + "\npid " + QByteArray::number(::getpid())));
    }
    QVERIFY(records.append(drill_of(QStringLiteral("A"))).file.ok);
    QCOMPARE(names_in(folder_.path), QStringList{QStringLiteral("s1seiseki.dat")});
}

void FileLockTest::files_take_the_folder_access_data()
{
    QTest::addColumn<uint>("folder_mode");
    QTest::addColumn<uint>("file_mode");
    QTest::addColumn<bool>("folder_group");  // the files belong to the folder's group

    QTest::newRow("an account's own folder") << 0700u << 0600u << false;
    QTest::newRow("an account's folder others may read") << 0755u << 0600u << false;
    QTest::newRow("a class folder, set-group") << 02770u << 0660u << true;
    QTest::newRow("a class folder, group-writable only") << 0775u << 0660u << true;
}

// Under the usual umask 022: a class's folder gives its files to the class's group, readable and writable by it,
// whatever the umask; an account's own folder keeps its files to that account. None is world-readable: not the
// records file, the history, the lock, nor the copy kept of a records file before a rewrite.
void FileLockTest::files_take_the_folder_access()
{
    QFETCH(uint, folder_mode);
    QFETCH(uint, file_mode);
    QFETCH(bool, folder_group);
    const QByteArray folder = QFile::encodeName(folder_.path);
    // a group this process is in (any group will do for root): the class's group
    const gid_t group = ::getuid() == 0 ? 4242 : ::getegid();
    QVERIFY(::chown(folder.constData(), static_cast<uid_t>(-1), group) == 0);
    QVERIFY(::chmod(folder.constData(), folder_mode) == 0);
    const mode_t old_mask = ::umask(022);

    std::optional<struct stat> lock_seen;
    {
        const DataFileLock held(file(), 0);
        struct stat found {};
        if (::stat(QFile::encodeName(lock()).constData(), &found) == 0)
            lock_seen = found;
    }
    // a file holding more rows than its count: the save keeps a copy of it first
    QVERIFY(write_file(file(), numbered_file("1", 2)));
    RecordsFile records(folder_, QString());
    records.read();
    const bool saved = records.append(drill_of(QStringLiteral("A"))).file.ok;
    const bool appended = append_lines(folder_.file(QStringLiteral("answers.csv")), "1\r\n", "n\r\n").ok;
    ::umask(old_mask);
    QVERIFY(saved);
    QVERIFY(appended);
    QVERIFY(lock_seen);

    const QStringList kept = QDir(folder_.path).entryList({QStringLiteral("s1seiseki.dat.kept-*")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    for (const QString &name : QStringList{QStringLiteral("s1seiseki.dat"), QStringLiteral("answers.csv"), kept[0]}) {
        struct stat found {};
        QVERIFY(::stat(QFile::encodeName(folder_.file(name)).constData(), &found) == 0);
        QCOMPARE(uint(found.st_mode & 07777), file_mode);
        QCOMPARE(found.st_gid == group, folder_group || ::getegid() == group);
    }
    QCOMPARE(uint(lock_seen->st_mode & 07777), file_mode);
}

QTEST_GUILESS_MAIN(FileLockTest)
#include "filelock_test.moc"
