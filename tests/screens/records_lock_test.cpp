#include "app/appstate.h"
#include "app/screenops.h"
#include "records/datafile.h"
#include "records/filetexts.h"
#include "records/recordsformat.h"
#include "records/recordstable.h"
#include "screens/records/recordstexts.h"
#include "screens/score/frmtokuten.h"
#include "support/screentest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const QString shared_file = QStringLiteral("s1seiseki.dat");

// The other copy: takes the lock, says so, and keeps it until its input closes.
int hold_lock(const QString &path)
{
    QLockFile lock(path);
    if (!lock.tryLock(0))
        return 1;
    std::puts("held");
    std::fflush(stdout);
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    }
    return 0;
}

QList<RecordRow> rows_in(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? parse_records(file.readAll(), RecordsTable::row_capacity).rows
                                          : QList<RecordRow>();
}

// A drill ends with the records on; how long until the score screen is shown.
qint64 end_drill_timed(int correct)
{
    AppState &state = app_state();
    state.records_enabled = true;
    state.result_pending = true;
    QElapsedTimer clock;
    clock.start();
    auto *score = static_cast<frmtokuten *>(screens().open(ScreenName::score, drill_ended(correct, {}, 2)));
    activate(score);
    return clock.elapsed();
}

} // namespace

// A lock that does not come never holds the screens: the save waits on a worker.
class RecordsLockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void held_lock_saves_once_released();
    void lock_that_never_comes_is_told_and_the_row_kept_data();
    void lock_that_never_comes_is_told_and_the_row_kept();

private:
    QTemporaryDir folder_;
};

void RecordsLockTest::init()
{
    QVERIFY(folder_.isValid());
    QDir(folder_.path()).removeRecursively();
    QDir().mkpath(folder_.path());
    use_data_folder(folder_.path());
    QDir::setCurrent(folder_.path());
    QFile::remove(QDir(folder_.path()).filePath(DataFileLock::lock_path(shared_file)));
}

void RecordsLockTest::cleanup()
{
    use_data_folder(QString());
}

// Another process holds the lock and lets go only later: the score screen shows at once, the row goes in then.
void RecordsLockTest::held_lock_saves_once_released()
{
    ScreenTestEnv env;
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--hold"), QDir(folder_.path()).filePath(DataFileLock::lock_path(shared_file))});
    QVERIFY(other.waitForReadyRead(10'000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("held"));

    QVERIFY(end_drill_timed(7) < 1000);
    QVERIFY(rows_in(shared_file).isEmpty());
    QVERIFY(screens().loaded(ScreenName::records));

    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(10'000));
    QCOMPARE(other.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(rows_in(shared_file).size(), 1, 5'000);
    QCOMPARE(rows_in(shared_file)[0].score, QStringLiteral("70点"));
    QCOMPARE(env.boxes.size(), 0);
}

void RecordsLockTest::lock_that_never_comes_is_told_and_the_row_kept_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("a folder") << true;
    QTest::newRow("a dangling symbolic link") << false;
}

// A lock path that is no lock file: busy at once, told, and the row goes with the next drill's save.
void RecordsLockTest::lock_that_never_comes_is_told_and_the_row_kept()
{
    QFETCH(bool, folder);
    ScreenTestEnv env;
    const QString lock = DataFileLock::lock_path(shared_file);
    QVERIFY(folder ? QDir().mkdir(lock) : QFile::link(QStringLiteral("nowhere"), lock));
    env.answer(MessageAnswer::ok);
    QVERIFY(end_drill_timed(3) < 1000);
    QTRY_COMPARE_WITH_TIMEOUT(env.boxes.size(), 1, 5'000);
    QCOMPARE(env.boxes[0].text, records_texts::save_failed(FileProblem::busy, true));
    // however late it comes, the pupil's box is as large as the score screen's buttons
    const auto *score = static_cast<frmtokuten *>(screens().loaded(ScreenName::score));
    QVERIFY(env.boxes[0].points >= score->Command1->font().pointSizeF());
    QVERIFY(rows_in(shared_file).isEmpty());

    QVERIFY(folder ? QDir().rmdir(lock) : QFile::remove(lock));
    // the next drill: its score screen takes the place of this one and its records screen
    screens().close(ScreenName::score);
    screens().close(ScreenName::records);
    end_drill_timed(5);
    const QList<RecordRow> saved = rows_in(shared_file);
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved[0].score, QStringLiteral("30点"));
    QCOMPARE(saved[1].score, QStringLiteral("50点"));
    QCOMPARE(env.boxes.size(), 1);
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) {
        QCoreApplication app(argc, argv);
        return hold_lock(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    RecordsLockTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "records_lock_test.moc"
