#include "records/earlierdata.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The records an earlier build kept beside its executable follow the pupil into the user's data folder, once.
class EarlierDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void copies_the_data_files_and_leaves_the_source();
    void never_twice();
    void never_over_files_already_there_data();
    void never_over_files_already_there();
    void same_folder_copies_nothing();

private:
    QString program(const QString &name) const { return QDir(program_->path()).filePath(name); }
    QString user(const QString &name) const { return user_.file(name); }

    std::unique_ptr<QTemporaryDir> program_;
    std::unique_ptr<QTemporaryDir> user_dir_;
    DataFolder user_;
};

void EarlierDataTest::init()
{
    program_ = std::make_unique<QTemporaryDir>();
    user_dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(program_->isValid() && user_dir_->isValid());
    user_ = DataFolder{user_dir_->path()};
    QVERIFY(write_file(program(QStringLiteral("s1siyou.dat")), " 1 \r\nたろう\r\n"));
    QVERIFY(write_file(program(QStringLiteral("s1seiseki.dat")), "0\r\n"));
    QVERIFY(write_file(program(QStringLiteral("s1たろう.dat")), "1\r\n\"たろう\"\r\n\"26/12/13\"\r\n\"１年\"\r\n"
                                                             "\"たしざん\"\r\n\"70点\"\r\n"));
    // what is no data file stays behind: the program, the cues, a lock, a temporary of a save cut short
    for (const char *other : {"torupo", "seikai.wav", "s1seiseki.dat.lock", "s1seiseki.dat.Ab12Cd", "notes.dat"})
        QVERIFY(write_file(program(QString::fromLatin1(other)), "x"));
}

void EarlierDataTest::copies_the_data_files_and_leaves_the_source()
{
    const QStringList names{QStringLiteral("s1seiseki.dat"), QStringLiteral("s1siyou.dat"),
                            QStringLiteral("s1たろう.dat")};
    QMap<QString, QByteArray> before;
    for (const QString &name : names)
        before[name] = file_bytes(program(name));

    // the log says what came from where
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(
        "^copied the data files of an earlier build from .* to .* \\(the originals stay\\): s1seiseki\\.dat, ")));
    QStringList copied = copy_earlier_data_files(program_->path(), user_);
    copied.sort();
    QStringList expected = names;
    expected.sort();
    QCOMPARE(copied, expected);
    QStringList in_user = QDir(user_.path).entryList(QDir::Files);
    in_user.sort();
    QCOMPARE(in_user, expected);
    for (const QString &name : names) {
        QCOMPARE(file_bytes(user(name)), before[name]);
        QCOMPARE(file_bytes(program(name)), before[name]);  // copied, not moved
    }
}

// Once the user folder holds data files, what the old folder gets later stays there.
void EarlierDataTest::never_twice()
{
    QVERIFY(!copy_earlier_data_files(program_->path(), user_).isEmpty());
    const QByteArray first = file_bytes(user(QStringLiteral("s1seiseki.dat")));
    QVERIFY(write_file(program(QStringLiteral("s1seiseki.dat")), "5\r\n"));
    QVERIFY(write_file(program(QStringLiteral("s1はなこ.dat")), "0\r\n"));

    QCOMPARE(copy_earlier_data_files(program_->path(), user_), QStringList());
    QCOMPARE(file_bytes(user(QStringLiteral("s1seiseki.dat"))), first);
    QVERIFY(!QFile::exists(user(QStringLiteral("s1はなこ.dat"))));
}

void EarlierDataTest::never_over_files_already_there_data()
{
    QTest::addColumn<QString>("there");
    QTest::newRow("the shared records") << QStringLiteral("s1seiseki.dat");
    QTest::newRow("the learner list") << QStringLiteral("s1siyou.dat");
    QTest::newRow("one learner's records") << QStringLiteral("s1じろう.dat");
}

// A user folder that already holds any data file is the pupils' own: nothing is added to it or changed.
void EarlierDataTest::never_over_files_already_there()
{
    QFETCH(QString, there);
    QVERIFY(write_file(user(there), "2\r\nmine"));
    QCOMPARE(copy_earlier_data_files(program_->path(), user_), QStringList());
    QCOMPARE(QDir(user_.path).entryList(QDir::Files), QStringList{there});
    QCOMPARE(file_bytes(user(there)), QByteArray("2\r\nmine"));
}

// A build whose data folder is its own folder (a portable marker put there later) copies nothing onto itself.
void EarlierDataTest::same_folder_copies_nothing()
{
    const QByteArray before = file_bytes(program(QStringLiteral("s1たろう.dat")));
    QCOMPARE(copy_earlier_data_files(program_->path() + QStringLiteral("/."), DataFolder{program_->path()}),
             QStringList());
    QCOMPARE(file_bytes(program(QStringLiteral("s1たろう.dat"))), before);
}

QTEST_GUILESS_MAIN(EarlierDataTest)
#include "earlierdata_test.moc"
