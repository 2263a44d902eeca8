// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Rows and answers that could not be written when they came wait in the account's spool, and are saved later,
// in order, exactly once, whatever stopped them or the program meanwhile.

#include "records/history.h"
#include "records/historywriter.h"
#include "records/recordsformat.h"
#include "records/recordssession.h"
#include "recordsfixtures.h"
#include "support/killpoints.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>

using namespace records_fixtures;

namespace {

RecordRow drill_of(const QString &name)
{
    return result_row(name, QStringLiteral("たしざん"), 80, QDate(2026, 12, 14));
}

// A drill's answers and its end line, as the kit writes them.
QList<AnswerLine> drill_answers(const QString &drill, int minute)
{
    QList<AnswerLine> lines;
    for (int n = 1; n <= 10; ++n) {
        AnswerLine line;
        line.time = QDateTime(QDate(2026, 12, 14), QTime(9, minute, n), Qt::OffsetFromUTC, 9 * 3600);
        line.exercise = QStringLiteral("たしざん");
        line.problem_number = n;
        line.problem = QStringLiteral("3＋4");
        line.answer = QStringLiteral("7");
        line.right = line.counted = n != 3;
        line.drill = drill;
        line.sequence = n;
        lines.append(line);
    }
    AnswerLine end = lines.last();
    end.drill_end = true;
    end.points = 90;
    lines.append(end);
    return lines;
}

QStringList names(const QList<RecordRow> &rows)
{
    QStringList found;
    for (const RecordRow &row : rows)
        found << row.name;
    return found;
}

} // namespace

class SpoolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void folder_away_then_back();
    void ended_while_locks_were_held();
    void entry_of_an_ended_program_is_taken_back();
    void merge_killed_part_way_data();
    void merge_killed_part_way();
    void only_the_account_reads_it();

private:
    QString records() const { return data_.file(QStringLiteral("s1seiseki.dat")); }
    QList<RecordRow> stored() const { return parse_records(file_bytes(records()), records_row_capacity).rows; }
    // A new run of the program on the same data folder and spool: what it merges at its start.
    void next_start()
    {
        HistoryWriter writer(data_, spool_);
        writer.wait_until_tried();
    }

    std::unique_ptr<QTemporaryDir> dir_;
    DataFolder data_;
    std::shared_ptr<Spool> spool_;
};

void SpoolTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    data_ = DataFolder{dir_->filePath(QStringLiteral("class"))};
    QVERIFY(QDir().mkpath(data_.path));
    spool_ = std::make_shared<Spool>(dir_->filePath(QStringLiteral("state/torupo/spool")));
}

// The class folder is not there (a server not mounted) for two drills: both rows and all answers wait, told as
// waiting, and the next start after the folder is back saves them in their order, once.
void SpoolTest::folder_away_then_back()
{
    QVERIFY(QDir(data_.path).removeRecursively());
    {
        RecordsSession session(data_, spool_);
        HistoryWriter writer(data_, spool_);
        for (const QString &name : {QStringLiteral("A"), QStringLiteral("B")}) {
            const StoredDrill &stored = session.store(QString(), drill_of(name));
            QVERIFY(!stored.saved.file.ok);
            QVERIFY(stored.saved.spooled);
        }
        for (const AnswerLine &line : drill_answers(QStringLiteral("d1"), 0))
            writer.add(line);
        writer.wait_until_tried();
    }
    QCOMPARE(spool_->waiting(data_), 3);

    QVERIFY(QDir().mkpath(data_.path));
    next_start();
    QCOMPARE(names(stored()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    const HistoryRead history = read_history(data_);
    QCOMPARE(history.lines.size(), 11);
    QVERIFY(history.lines.last().drill_end);
    QCOMPARE(spool_->waiting(data_), 0);

    next_start();
    QCOMPARE(stored().size(), 2);
    QCOMPARE(read_history(data_).lines.size(), 11);
}

// Another copy holds the records file's lock and this account's history lock, and the pupil ends the program at
// once: nothing waits in memory only. Once the locks are let go, the next start saves the row and the answers.
void SpoolTest::ended_while_locks_were_held()
{
    QVERIFY(write_file(records(), "0\r\n"));
    auto records_lock = std::make_unique<DataFileLock>(records(), 0);
    auto history_lock = std::make_unique<DataFileLock>(data_.file(own_history_file_name()), 0);
    QVERIFY(records_lock->held() && history_lock->held());
    {
        RecordsSession session(data_, spool_);
        HistoryWriter writer(data_, spool_);
        for (const AnswerLine &line : drill_answers(QStringLiteral("d1"), 0))
            writer.add(line);
        const StoredDrill &stored = session.store(QString(), drill_of(QStringLiteral("A")));
        QVERIFY(stored.saving);  // a worker waits for the lock; the program ends first
    }
    QVERIFY(stored().isEmpty());
    QVERIFY(read_history(data_).lines.isEmpty());
    // the row, and the answers in one entry or two: the writer's thread may take the first before the rest come
    const int waiting = spool_->waiting(data_);
    QVERIFY2(waiting == 2 || waiting == 3, qPrintable(QString::number(waiting)));

    records_lock.reset();
    history_lock.reset();
    next_start();
    QCOMPARE(names(stored()), QStringList{QStringLiteral("A")});
    QCOMPARE(read_history(data_).lines.size(), 11);
    QCOMPARE(spool_->waiting(data_), 0);
}

// A program that died while its row waited (its entry still claimed by it) does not keep the row from being saved.
void SpoolTest::entry_of_an_ended_program_is_taken_back()
{
    QVERIFY(write_file(records(), "0\r\n"));
    const int status = run_in_child([this] {
        return spool_->put_row(data_, QString(), drill_of(QStringLiteral("A"))).isEmpty() ? 1 : 0;
    });
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // one claimed by this living process is left to it
    const QString own = spool_->put_row(data_, QString(), drill_of(QStringLiteral("B")));
    QVERIFY(!own.isEmpty());

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^took back the spool entry .*")));
    QCOMPARE(spool_->merge(data_, 0), 1);
    QCOMPARE(names(stored()), QStringList{QStringLiteral("A")});
    spool_->release(own);
    QCOMPARE(spool_->merge(data_, 0), 0);
    QCOMPARE(names(stored()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

void SpoolTest::merge_killed_part_way_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("nth");
    QTest::addColumn<bool>("after");
    QTest::addColumn<bool>("in_place");  // the row was in the records file when the merge was killed

    // the steps of one row's merge: the place noted in the entry (a new entry renamed over it), the records file
    // replaced, its lock let go, the entry removed
    QTest::newRow("noting its place") << QStringLiteral("fsync") << 1 << false << false;
    QTest::newRow("place noted") << QStringLiteral("rename") << 1 << true << false;
    QTest::newRow("file about to be replaced") << QStringLiteral("rename") << 2 << false << false;
    QTest::newRow("file replaced, lock held") << QStringLiteral("rename") << 2 << true << true;
    QTest::newRow("lock let go, entry still there") << QStringLiteral("unlink") << 1 << true << true;
    QTest::newRow("entry removed") << QStringLiteral("unlink") << 2 << true << true;
}

// Whatever step a kill cut, the next start leaves the row in the records file exactly once, after the rows before
// it and before one added after the kill, and nothing in the spool or beside the file.
void SpoolTest::merge_killed_part_way()
{
    QFETCH(QString, call);
    QFETCH(int, nth);
    QFETCH(bool, after);
    QFETCH(bool, in_place);
    QVERIFY(write_file(records(), numbered_file("2", 2)));
    const QString entry = spool_->put_row(data_, QString(), drill_of(QStringLiteral("A")));
    spool_->release(entry);
    const QByteArray call_name = call.toLatin1();

    const int status = run_in_child([&] {
        arm_kill_point({call_name.constData(), nth, after});
        spool_->merge(data_, 0);
        return 0;
    });
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the merge was not killed at that step");
    QCOMPARE(names(stored()).contains(QStringLiteral("A")), in_place);

    // another copy adds a row meanwhile (it takes over the lock the killed merge may have left)
    RecordsFile other(data_, QString());
    other.read();
    QVERIFY(other.append(drill_of(QStringLiteral("B")), 1'000).file.ok);

    next_start();
    const QStringList expected = in_place ? QStringList{QStringLiteral("n1"), QStringLiteral("n2"),
                                                        QStringLiteral("A"), QStringLiteral("B")}
                                          : QStringList{QStringLiteral("n1"), QStringLiteral("n2"),
                                                        QStringLiteral("B"), QStringLiteral("A")};
    QCOMPARE(names(stored()), expected);
    QCOMPARE(spool_->waiting(data_), 0);
    QCOMPARE(QDir(data_.path).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("s1seiseki.dat")});
    QCOMPARE(QDir(spool_->folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The spool holds pupils' results: the account's alone, whatever the umask.
void SpoolTest::only_the_account_reads_it()
{
    const mode_t old_mask = ::umask(0);
    const QString entry = spool_->put_row(data_, QString(), drill_of(QStringLiteral("A")));
    ::umask(old_mask);
    QVERIFY(!entry.isEmpty());
    struct stat found {};
    QVERIFY(::stat(QFile::encodeName(spool_->folder()).constData(), &found) == 0);
    QCOMPARE(found.st_mode & 0777, 0700u);
    QVERIFY(::stat(QFile::encodeName(QDir(spool_->folder()).filePath(entry)).constData(), &found) == 0);
    QCOMPARE(found.st_mode & 0777, 0600u);
}

QTEST_GUILESS_MAIN(SpoolTest)
#include "spool_test.moc"
