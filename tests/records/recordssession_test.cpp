/*
 * Checks RecordsSession, which stores a finished drill's row in the data folder without any screen
 * and keeps the result for the records screen. store(learner, row) picks the learner's file, using
 * the shared one when the learner is empty. It returns a StoredDrill with the rows to show, the
 * newest name read before the new row, the save result and the file value. take_stored hands that
 * drill over once. Each test starts from an empty temporary folder made in init.
 */
#include "records/recordsformat.h"
#include "records/recordssession.h"
#include "recordsfixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace records_fixtures;

// Storing a finished drill's result without any screen, and handing it over to the records screen.
class RecordsSessionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void stored_in_the_file_in_use_data();
    void stored_in_the_file_in_use();
    void what_is_handed_over_data();
    void what_is_handed_over();
    void handed_over_once();
    void naming_the_stored_row_merges_with_another_copy();

private:
    QString path(const QString &name) const { return folder_.file(name); }
    // Hidden files are listed too, so a lock or temporary file left behind would show up when
    // files() is compared.
    QStringList files() const { return QDir(folder_.path).entryList(QDir::Files | QDir::Hidden); }

    std::unique_ptr<QTemporaryDir> dir_;
    DataFolder folder_;
};

// Runs before each test. Replacing dir_ destroys the previous QTemporaryDir, which removes that
// directory with its files.
void RecordsSessionTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    folder_ = DataFolder{dir_->path()};
}

void RecordsSessionTest::stored_in_the_file_in_use_data()
{
    QTest::addColumn<QString>("learner");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("name_bytes");
    // An empty learner stores into the shared file with an empty name field. A learner's name
    // picks a file of its own and is written as CP932 into the name field.
    QTest::newRow("everybody") << QString() << QStringLiteral("s1seiseki.dat") << QByteArray();
    QTest::newRow("learner") << QStringLiteral("たろう") << QStringLiteral("s1たろう.dat") << QByteArray(SJIS_TARO);
}

// Only the learner given and the row given decide.
void RecordsSessionTest::stored_in_the_file_in_use()
{
    QFETCH(QString, learner);
    QFETCH(QString, file);
    QFETCH(QByteArray, name_bytes);
    RecordsSession session(folder_);
    const StoredDrill &stored =
        session.store(learner, result_row(learner, QStringLiteral("たしざん"), 100, QDate(2026, 12, 13)));
    QVERIFY(stored.saved.file.ok);
    QVERIFY(stored.saved.wrote);
    // Exactly one file remains: the store leaves no lock or temporary file in the folder.
    QCOMPARE(files(), QStringList{file});
    QCOMPARE(file_bytes(path(file)), QByteArray("1\r\n\"" + name_bytes + "\"\r\n\"26/12/13\"\r\n\"" SJIS_GRADE
                                                "\"\r\n\"" SJIS_TASHIZAN "\"\r\n\"100" SJIS_TEN "\"\r\n"));
}

void RecordsSessionTest::what_is_handed_over_data()
{
    QTest::addColumn<QByteArray>("file");  // "(none)": no file
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("name_read");
    QTest::addColumn<bool>("appended");
    QTest::addColumn<bool>("wrote");
    // With nothing read before, the new row is shown alone and the name box starts empty.
    QTest::newRow("no file") << QByteArray("(none)") << 1 << QString() << true << true;
    QTest::newRow("new learner file") << QByteArray(" 0 \r\n") << 1 << QString() << true << true;
    QTest::newRow("two rows") << numbered_file("2", 2) << 3 << QStringLiteral("n2") << true << true;
    // the 101st row is shown, never saved
    QTest::newRow("full file") << numbered_file("100", 100) << 101 << QStringLiteral("n100") << true << false;
    // Here 104 rows sit under a count of 500. The rows read stop at the capacity, so 103 are shown
    // ending with n103. The new row is not added and the file is left as it was.
    QTest::newRow("count above the table") << numbered_file("500", 104) << 103 << QStringLiteral("n103") << false
                                           << false;
}

// The rows to show with the new one last, and the name box's start: the newest name read before it.
void RecordsSessionTest::what_is_handed_over()
{
    QFETCH(QByteArray, file);
    QFETCH(int, rows);
    QFETCH(QString, name_read);
    QFETCH(bool, appended);
    QFETCH(bool, wrote);
    const QString shared = path(QStringLiteral("s1seiseki.dat"));
    // The "(none)" marker leaves the folder empty, so before then holds the "(missing)" text that
    // file_bytes gives for an absent file.
    if (file != "(none)")
        QVERIFY(write_file(shared, file));
    const QByteArray before = file_bytes(shared);
    const RecordRow row = result_row(QStringLiteral("ゆき"), QStringLiteral("ひきざん"), 40, QDate(2026, 12, 13));

    RecordsSession session(folder_);
    const StoredDrill &stored = session.store(QString(), row);
    QCOMPARE(int(stored.rows.size()), rows);
    QCOMPARE(stored.newest_name_read, name_read);
    // Whether the new row was added is judged by comparing the last row shown with it.
    QCOMPARE(stored.rows.last() == row, appended);
    QVERIFY(stored.saved.file.ok);
    QCOMPARE(stored.saved.wrote, wrote);
    // A written file must parse to exactly the rows shown; otherwise its bytes must be unchanged.
    if (wrote)
        QCOMPARE(parse_records(file_bytes(shared), records_row_capacity).rows, stored.rows);
    else
        QCOMPARE(file_bytes(shared), before);
}

void RecordsSessionTest::handed_over_once()
{
    QVERIFY(write_file(path(QStringLiteral("s1seiseki.dat")), numbered_file("2", 2)));
    RecordsSession session(folder_);
    // Nothing is held before a drill is stored.
    QVERIFY(!session.take_stored());
    session.store(QString(), result_row(QString(), QStringLiteral("たしざん"), 70));
    // The first take returns the stored drill, with the three rows shown and the file they went
    // to.
    const std::optional<StoredDrill> taken = session.take_stored();
    QVERIFY(taken);
    QCOMPARE(taken->rows.size(), 3);
    QCOMPARE(taken->file.file_name(), QStringLiteral("s1seiseki.dat"));
    // a later opening of the records reads the file itself
    QVERIFY(!session.take_stored());
}

// The file value handed over knows the rows it wrote: naming the stored row after another copy has stored its own
// names this copy's row and keeps the other's after it.
void RecordsSessionTest::naming_the_stored_row_merges_with_another_copy()
{
    QVERIFY(write_file(path(QStringLiteral("s1seiseki.dat")), numbered_file("3", 3)));
    RecordsSession mine(folder_), other(folder_);
    mine.store(QString(), result_row(QString(), QStringLiteral("たしざん"), 70));
    // The other session stores B's row after mine, so the file now holds the three numbered rows,
    // then mine, then B's.
    other.store(QString(), result_row(QStringLiteral("B"), QStringLiteral("ひきざん"), 30));

    StoredDrill taken = *mine.take_stored();
    taken.rows.last().name = QStringLiteral("A");
    // Saving through the handed-over file value finds one row added by another copy and merges it
    // without reading the file again. Mine keeps index 3 with its new name, and B's row follows at
    // 4.
    const SaveResult saved = taken.file.save(taken.rows);
    QVERIFY(saved.file.ok);
    QCOMPARE(saved.rows_of_others, 1);
    QVERIFY(!saved.reread);
    // 103 is passed as the row capacity; the five rows are well within it.
    const QList<RecordRow> stored = parse_records(file_bytes(path(QStringLiteral("s1seiseki.dat"))), 103).rows;
    QCOMPARE(stored.size(), 5);
    QCOMPARE(stored[3].name, QStringLiteral("A"));
    QCOMPARE(stored[3].content, QStringLiteral("たしざん"));
    QCOMPARE(stored[4].name, QStringLiteral("B"));
    // The rows that save returns are exactly what the file now holds.
    QCOMPARE(saved.rows, stored);
}

QTEST_GUILESS_MAIN(RecordsSessionTest)
#include "recordssession_test.moc"
