#include "records/learnerlist.h"
#include "records/recordsfile.h"
#include "records/recordsformat.h"

#include "recordsfixtures.h"
#include "support/killpoints.h"
#include "support/learnerfiles.h"

#include <QDateTime>
#include <QDir>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using records_fixtures::run_in_child;

namespace {

const QString taro = QStringLiteral("たろう");
const QString hanako = QStringLiteral("はなこ");
const QString jiro = QStringLiteral("じろう");

// As long ago as a crash a while before the next run.
bool age(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
}

} // namespace

// Copies of the program killed part-way through adding or deleting a learner, and the next run's tidying.
class LearnerCrashTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void killed_part_way_data();
    void killed_part_way();
    void files_of_a_copy_at_work_stay();

private:
    DataFolder data() const { return DataFolder{dir_->path()}; }
    // The folder's files, a temporary's random letters as XXXXXX.
    QStringList files() const;

    QString original_folder_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void LearnerCrashTest::init()
{
    original_folder_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
}

void LearnerCrashTest::cleanup()
{
    QDir::setCurrent(original_folder_);
    dir_.reset();
}

QStringList LearnerCrashTest::files() const
{
    static const QRegularExpression temporary(QStringLiteral("\\.dat\\.[A-Za-z0-9]{6}$"));
    QStringList names = QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden);
    names.replaceInStrings(temporary, QStringLiteral(".dat.XXXXXX"));
    names.sort();
    return names;
}

void LearnerCrashTest::killed_part_way_data()
{
    QTest::addColumn<bool>("adding");  // じろう to たろう and はなこ; otherwise deleting たろう
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("nth");
    QTest::addColumn<bool>("after");
    QTest::addColumn<QStringList>("left");      // the folder's files after the kill
    QTest::addColumn<QStringList>("listed");    // the list after the next run's tidying
    QTest::addColumn<QStringList>("unlisted");  // records files it keeps that no list entry names
    const QString list_lock = learner_list_file + QStringLiteral(".lock");
    const QString list_temporary = learner_list_file + QStringLiteral(".XXXXXX");
    const QString jiro_lock = records_of(jiro) + QStringLiteral(".lock");
    const QString jiro_temporary = records_of(jiro) + QStringLiteral(".XXXXXX");
    const QString taro_lock = records_of(taro) + QStringLiteral(".lock");
    const auto folder = [](QStringList files, bool with_taro = true) {
        files << learner_list_file << records_of(hanako);
        if (with_taro)
            files << records_of(taro);
        files.sort();
        return files;
    };
    const QStringList before{taro, hanako};

    // adding: the records file through a temporary (its lock let go), then the list through a temporary
    QTest::newRow("add: records file not yet on disk")
        << true << "fsync" << 1 << false << folder({list_lock, jiro_lock, jiro_temporary}) << before << QStringList();
    QTest::newRow("add: records file written, not yet in place")
        << true << "rename" << 1 << false << folder({list_lock, jiro_lock, jiro_temporary}) << before << QStringList();
    QTest::newRow("add: records file in place, still locked")
        << true << "rename" << 1 << true << folder({list_lock, jiro_lock, records_of(jiro)}) << before
        << QStringList{jiro};
    QTest::newRow("add: records file let go")
        << true << "unlink" << 1 << true << folder({list_lock, records_of(jiro)}) << before << QStringList{jiro};
    QTest::newRow("add: list written, not yet in place")
        << true << "rename" << 2 << false << folder({list_lock, list_temporary, records_of(jiro)}) << before
        << QStringList{jiro};
    QTest::newRow("add: list in place, still locked")
        << true << "rename" << 2 << true << folder({list_lock, records_of(jiro)}) << QStringList{taro, hanako, jiro}
        << QStringList();

    // deleting: the records file goes first (its lock let go), then the list through a temporary
    QTest::newRow("delete: records file about to go")
        << false << "unlink" << 1 << false << folder({list_lock, taro_lock}) << before << QStringList();
    QTest::newRow("delete: records file gone, the list still names it")
        << false << "unlink" << 1 << true << folder({list_lock, taro_lock}, false) << before << QStringList();
    QTest::newRow("delete: records file let go")
        << false << "unlink" << 2 << true << folder({list_lock}, false) << before << QStringList();
    QTest::newRow("delete: list written, not yet in place")
        << false << "rename" << 1 << false << folder({list_lock, list_temporary}, false) << before << QStringList();
    QTest::newRow("delete: list in place, still locked")
        << false << "rename" << 1 << true << folder({list_lock}, false) << QStringList{hanako} << QStringList();
}

// Whatever step the kill cut, the next run's tidying leaves no temporary and no lock and nothing else changed: the
// records file of a learner no longer listed stays where it was, and every listed learner can go on.
void LearnerCrashTest::killed_part_way()
{
    QFETCH(bool, adding);
    QFETCH(QString, call);
    QFETCH(int, nth);
    QFETCH(bool, after);
    QFETCH(QStringList, left);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, unlisted);
    make_learners({taro, hanako});
    const QByteArray call_name = call.toLatin1();

    const int status = run_in_child([&] {
        LearnerList list(data());
        list.load_learners();
        arm_kill_point({call_name.constData(), nth, after});
        const bool done = adding ? list.add_learner(jiro) == AddResult::added : list.delete_learner(0).ok;
        return done ? 0 : 1;
    });
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the child was not killed at that step");
    QCOMPARE(files(), left);

    for (const QString &name : QDir(dir_->path()).entryList(QDir::Files))
        QVERIFY(age(name));
    LearnerList::tidy_files(data());

    const ParsedLearners parsed = parse_learners(file_bytes(learner_list_file), 255);
    QVERIFY(!parsed.damaged);
    QCOMPARE(parsed.names, listed);
    QStringList kept = left;
    kept.removeIf([](const QString &name) { return name.endsWith(u".lock") || name.endsWith(u".XXXXXX"); });
    QCOMPARE(files(), kept);
    for (const QString &name : unlisted)
        QCOMPARE(file_bytes(records_of(name)), empty_records_bytes);
    // a listed learner whose records file a delete cut short had removed needs none made: the missing file reads
    // as empty, and the first drill stored makes it
    for (const QString &name : listed) {
        RecordsFile records(data(), name);
        QVERIFY(records.read().rows.isEmpty());
        QVERIFY(records.append(result_row(name, QStringLiteral("たしざん"), 70)).wrote);
        QCOMPARE(parse_records(file_bytes(records_of(name)), records_row_capacity).rows.size(), 1);
    }
}

// Temporaries younger than a few seconds and the files another living copy holds locked keep their leftovers;
// names not of our making stay whatever their age.
void LearnerCrashTest::files_of_a_copy_at_work_stay()
{
    make_learners({taro, hanako});
    const QStringList not_ours{QStringLiteral("s1たろう.dat.keep1"), QStringLiteral("x1たろう.dat.Ab12Cd"),
                               QStringLiteral("s1たろう.dat.lock.Ab12Cd")};
    for (const QString &name : not_ours + QStringList{QStringLiteral("s1たろう.dat.Ab12Cd")})
        QVERIFY(write_file(name, "left") && age(name));
    const QString fresh = QStringLiteral("s1たろう.dat.Ef34Gh");
    QVERIFY(write_file(fresh, "being written"));
    const int status = run_in_child([] {
        auto *lock = new QLockFile(QStringLiteral("s1ごろう.dat.lock"));  // the copy dies holding it
        auto *history_lock = new QLockFile(QStringLiteral("torupo-history-pc1-ごろう.csv.lock"));  // and this one
        return lock->tryLock(0) && history_lock->tryLock(0) ? 0 : 1;
    });
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFile::remove(records_of(hanako)));

    {
        // another copy at work on the list and on たろう's records
        const DataFileLock list_lock(learner_list_file);
        const DataFileLock taro_lock(records_of(taro));
        QVERIFY(list_lock.held() && taro_lock.held());
        LearnerList::tidy_files(data());
        QVERIFY(QFile::exists(QStringLiteral("s1たろう.dat.Ab12Cd")));
        QVERIFY(!QFile::exists(QStringLiteral("s1ごろう.dat.lock")));
        QVERIFY(!QFile::exists(QStringLiteral("torupo-history-pc1-ごろう.csv.lock")));
    }
    LearnerList::tidy_files(data());
    // はなこ's missing records file is not made: it reads as empty until a save makes it
    QStringList expected = not_ours + QStringList{learner_list_file, records_of(taro), fresh};
    expected.sort();
    QStringList found = QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden);
    found.sort();
    QCOMPARE(found, expected);
}

QTEST_GUILESS_MAIN(LearnerCrashTest)
#include "learnercrash_test.moc"
