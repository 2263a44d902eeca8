#include "records/datafile.h"
#include "records/learnerlist.h"

#include "recordsfixtures.h"
#include "support/learnerfiles.h"
#include "support/logcapture.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// CP932 bytes of a name the fixtures use, beside たろう
#define SJIS_HANAKO "\x82\xcd\x82\xc8\x82\xb1"  // はなこ

namespace {

// Every file and folder under `root`, with the bytes of each file.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> seen;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        seen.insert(path, it.fileInfo().isFile() ? file_bytes(path) : QByteArrayLiteral("<folder>"));
    }
    return seen;
}

} // namespace

// The learner list file and its operations, in a data folder of the test's own.
class LearnerListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void adding_to_an_empty_list_writes_exact_bytes();
    void add_refuses_empty_and_exact_duplicates_only();
    void adding_keeps_records_already_there();
    void deleting_middle_and_only_learner();
    void deleting_all_leaves_shared_records();
    void deleting_a_learner_whose_records_file_is_gone();
    void loading_never_fails_data();
    void loading_never_fails();
    void unusable_lines_are_kept_as_they_stand();
    void the_log_quotes_unusable_lines_briefly_data();
    void the_log_quotes_unusable_lines_briefly();
    void hostile_names_are_refused_without_a_trace_data();
    void hostile_names_are_refused_without_a_trace();
    void usable_names_are_accepted_data();
    void usable_names_are_accepted();
    void longest_file_name_that_fits();
    void failed_writes_leave_list_and_files();
    void two_copies_keep_each_others_changes();
    void a_held_list_is_busy_at_once_data();
    void a_held_list_is_busy_at_once();

private:
    DataFolder data() const { return DataFolder{data_}; }

    QString original_folder_;
    std::unique_ptr<QTemporaryDir> root_;
    QString data_;  // root/parent/data, so a name that climbs out lands inside root
};

void LearnerListTest::initTestCase()
{
    original_folder_ = QDir::currentPath();
}

void LearnerListTest::init()
{
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    data_ = root_->filePath(QStringLiteral("parent/data"));
    QVERIFY(QDir().mkpath(data_));
    QVERIFY(QDir::setCurrent(data_));
}

void LearnerListTest::cleanup()
{
    QDir::setCurrent(original_folder_);
    root_.reset();
}

void LearnerListTest::adding_to_an_empty_list_writes_exact_bytes()
{
    LearnerList list(data());
    list.load_learners();  // no list file yet
    QVERIFY(list.empty());
    QCOMPARE(list.add_learner(QStringLiteral("たろう")), AddResult::added);
    QCOMPARE(file_bytes(learner_list_file), QByteArrayLiteral(" 1 \r\n" SJIS_TARO "\r\n"));
    QCOMPARE(file_bytes(records_of(QStringLiteral("たろう"))), empty_records_bytes);

    QCOMPARE(list.add_learner(QStringLiteral("はなこ")), AddResult::added);
    QCOMPARE(file_bytes(learner_list_file), QByteArrayLiteral(" 2 \r\n" SJIS_TARO "\r\n" SJIS_HANAKO "\r\n"));
    LearnerList reread(data());
    reread.load_learners();
    QCOMPARE(reread.names(), (QStringList{QStringLiteral("たろう"), QStringLiteral("はなこ")}));
}

void LearnerListTest::add_refuses_empty_and_exact_duplicates_only()
{
    make_learners({QStringLiteral("Taro")});
    LearnerList list(data());
    list.load_learners();
    const QMap<QString, QByteArray> before = snapshot(root_->path());
    QCOMPARE(list.add_learner(QString()), AddResult::empty);
    QCOMPARE(list.add_learner(QStringLiteral("Taro")), AddResult::duplicate);
    QCOMPARE(snapshot(root_->path()), before);
    QCOMPARE(list.names(), QStringList{QStringLiteral("Taro")});

    // another letter case or width is another learner
    QCOMPARE(list.add_learner(QStringLiteral("taro")), AddResult::added);
    QCOMPARE(list.add_learner(QStringLiteral("Ｔａｒｏ")), AddResult::added);
    QCOMPARE(list.names(), (QStringList{QStringLiteral("Taro"), QStringLiteral("taro"), QStringLiteral("Ｔａｒｏ")}));
    QCOMPARE(file_bytes(records_of(QStringLiteral("taro"))), empty_records_bytes);
}

void LearnerListTest::adding_keeps_records_already_there()
{
    // the records of a learner the list no longer names, say after the list file was damaged
    const QByteArray kept = QByteArrayLiteral("1\r\n\"\",\"26/12/01\",\"x\",\"y\",\"70\"\r\n");
    QVERIFY(write_file(records_of(QStringLiteral("たろう")), kept));
    LearnerList list(data());
    QCOMPARE(list.add_learner(QStringLiteral("たろう")), AddResult::added);
    QCOMPARE(file_bytes(records_of(QStringLiteral("たろう"))), kept);
    QCOMPARE(file_bytes(learner_list_file), QByteArrayLiteral(" 1 \r\n" SJIS_TARO "\r\n"));

    // a failed save keeps them too
    const QString long_name(100, QLatin1Char('b'));
    QVERIFY(write_file(records_of(long_name), kept));
    {
        records_fixtures::FileSizeLimit no_room(100);  // room for the lock file, not for the longer list
        QCOMPARE(list.add_learner(long_name), AddResult::failed);
    }
    QCOMPARE(file_bytes(records_of(long_name)), kept);
    QCOMPARE(list.names(), QStringList{QStringLiteral("たろう")});
}

void LearnerListTest::deleting_middle_and_only_learner()
{
    make_learners({QStringLiteral("あ"), QStringLiteral("い"), QStringLiteral("う")});
    QVERIFY(write_file(records_of(QStringLiteral("う")), QByteArrayLiteral("kept")));
    LearnerList list(data());
    list.load_learners();
    QVERIFY(list.delete_learner(1).ok);
    QCOMPARE(list.names(), (QStringList{QStringLiteral("あ"), QStringLiteral("う")}));
    QCOMPARE(file_bytes(learner_list_file), QByteArrayLiteral(" 2 \r\n\x82\xa0\r\n\x82\xa4\r\n"));
    QVERIFY(!QFile::exists(records_of(QStringLiteral("い"))));
    QCOMPARE(file_bytes(records_of(QStringLiteral("あ"))), empty_records_bytes);
    QCOMPARE(file_bytes(records_of(QStringLiteral("う"))), QByteArrayLiteral("kept"));

    make_learners({QStringLiteral("たろう")});
    list.load_learners();
    QVERIFY(list.delete_learner(0).ok);
    QVERIFY(list.empty());
    QCOMPARE(file_bytes(learner_list_file), QByteArrayLiteral(" 0 \r\n"));
    QVERIFY(!QFile::exists(records_of(QStringLiteral("たろう"))));
}

void LearnerListTest::deleting_all_leaves_shared_records()
{
    const QByteArray shared = QByteArrayLiteral("1\r\n\"\",\"26/12/01\",\"x\",\"y\",\"70\"\r\n");
    QVERIFY(write_file(shared_records_file, shared));
    make_learners({QStringLiteral("たろう"), QStringLiteral("はなこ"), QStringLiteral("Ken")});
    LearnerList list(data());
    list.load_learners();
    QVERIFY(list.delete_all_learners().ok);
    QVERIFY(list.empty());
    QCOMPARE(QDir(data_).entryList(QDir::Files), (QStringList{shared_records_file, learner_list_file}));
    QCOMPARE(file_bytes(learner_list_file), QByteArrayLiteral(" 0 \r\n"));
    QCOMPARE(file_bytes(shared_records_file), shared);
}

void LearnerListTest::deleting_a_learner_whose_records_file_is_gone()
{
    make_learners({QStringLiteral("たろう"), QStringLiteral("はなこ")});
    QVERIFY(QFile::remove(records_of(QStringLiteral("たろう"))));
    LearnerList list(data());
    list.load_learners();
    QVERIFY(list.delete_learner(0).ok);
    QCOMPARE(file_bytes(learner_list_file), QByteArrayLiteral(" 1 \r\n" SJIS_HANAKO "\r\n"));
    QVERIFY(QFile::remove(records_of(QStringLiteral("はなこ"))));
    QVERIFY(list.delete_all_learners().ok);
    QCOMPARE(file_bytes(learner_list_file), QByteArrayLiteral(" 0 \r\n"));
}

void LearnerListTest::loading_never_fails_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("damaged");
    const QString taro = QStringLiteral("たろう");
    const QString hanako = QStringLiteral("はなこ");
    QTest::newRow("empty list") << QByteArray(" 0 \r\n") << QStringList() << false;
    QTest::newRow("two") << QByteArray(" 2 \r\n" SJIS_TARO "\r\n" SJIS_HANAKO "\r\n") << QStringList{taro, hanako}
                         << false;
    QTest::newRow("names beyond the count are not read")
        << QByteArray(" 1 \r\n" SJIS_TARO "\r\n" SJIS_HANAKO "\r\n") << QStringList{taro} << false;
    QTest::newRow("blanks around the count, LF line ends, no last line end")
        << QByteArray("\t 2  \n" SJIS_TARO "\n" SJIS_HANAKO) << QStringList{taro, hanako} << false;
    QTest::newRow("ends early keeps the names read") << QByteArray(" 5 \r\n" SJIS_TARO "\r\n") << QStringList{taro}
                                                     << true;
    QTest::newRow("count not a number reads every line")
        << QByteArray("x\r\n" SJIS_TARO "\r\n" SJIS_HANAKO "\r\n") << QStringList{taro, hanako} << true;
    QTest::newRow("nothing at all") << QByteArray() << QStringList() << true;
    // a listed "seiseki" would have its learner deleted together with the shared records
    QTest::newRow("unusable lines are left out")
        << QByteArray(" 6 \r\nseiseki\r\n\r\n..\r\n" SJIS_TARO "\r\n" SJIS_TARO "\r\n\x82\r\n") << QStringList{taro}
        << true;
}

void LearnerListTest::loading_never_fails()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(bool, damaged);
    const ParsedLearners parsed = parse_learners(bytes, 255);
    QCOMPARE(parsed.names, names);
    QCOMPARE(parsed.damaged, damaged);

    QVERIFY(write_file(learner_list_file, bytes));
    LearnerList list(data());
    list.load_learners();
    QCOMPARE(list.names(), names);
}

// A list brought from elsewhere: the lines this program cannot use stay in the file, byte for byte and after
// the usable names, through every change; they are told to the log once.
void LearnerListTest::unusable_lines_are_kept_as_they_stand()
{
    const QByteArray unusable = QByteArrayLiteral("../x\r\nseiseki\r\na\x01z\r\n\x82\xff\r\na\"b\r\n");
    QVERIFY(write_file(learner_list_file, " 7 \r\n" SJIS_TARO "\r\n" + unusable + SJIS_HANAKO "\r\n"));
    QVERIFY(write_file(records_of(QStringLiteral("たろう")), empty_records_bytes));
    QVERIFY(write_file(records_of(QStringLiteral("はなこ")), empty_records_bytes));
    QVERIFY(write_file(records_of(QStringLiteral("a\"b")), QByteArrayLiteral("kept")));
    const QRegularExpression told(QStringLiteral("^set aside lines of .*"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^set aside lines of .*/s1siyou\\.dat that are no usable "
                                                           "learner names \\(kept as they are\\): line 3 \"\\.\\./x\" "
                                                           "line 4 \"seiseki\" line 5 .+ line 6 .+ line 7 \"a\\\\\"b\"$")));
    QTest::failOnWarning(told);  // once only

    LearnerList list(data());
    list.load_learners();
    QCOMPARE(list.names(), (QStringList{QStringLiteral("たろう"), QStringLiteral("はなこ")}));
    QCOMPARE(list.add_learner(QStringLiteral("じろう")), AddResult::added);
    QCOMPARE(file_bytes(learner_list_file),
             " 8 \r\n" SJIS_TARO "\r\n" SJIS_HANAKO "\r\n\x82\xb6\x82\xeb\x82\xa4\r\n" + unusable);
    QVERIFY(list.delete_learner(0).ok);
    QCOMPARE(file_bytes(learner_list_file), " 7 \r\n" SJIS_HANAKO "\r\n\x82\xb6\x82\xeb\x82\xa4\r\n" + unusable);
    QCOMPARE(list.names(), (QStringList{QStringLiteral("はなこ"), QStringLiteral("じろう")}));
    QVERIFY(!QFile::exists(records_of(QStringLiteral("たろう"))));
    QCOMPARE(file_bytes(records_of(QStringLiteral("じろう"))), empty_records_bytes);

    LearnerList again(data());
    again.load_learners();
    QVERIFY(again.delete_all_learners().ok);
    QCOMPARE(file_bytes(learner_list_file), " 5 \r\n" + unusable);
    QVERIFY(again.empty());
    QCOMPARE(file_bytes(records_of(QStringLiteral("a\"b"))), QByteArrayLiteral("kept"));
}

void LearnerListTest::the_log_quotes_unusable_lines_briefly_data()
{
    QTest::addColumn<QByteArray>("unusable");  // lines of the list after たろう
    QTest::addColumn<QByteArray>("told");      // what the log says of them, after the list file's name
    const QByteArray slashes(200, '/');         // no name: a name holds no slash
    QTest::newRow("200 bytes, quoted whole") << slashes + "\r\n" << " line 3 \"" + slashes + "\"";
    QTest::newRow("201 bytes") << slashes + "/\r\n" << " line 3 \"" + slashes + "\"... (1 more bytes left out)";
    QTest::newRow("20 MB") << QByteArray(20'000'000, 'x') + "\r\n"
                           << " line 3 \"" + QByteArray(200, 'x') + "\"... (19999800 more bytes left out)";
    QByteArray many;
    for (int n = 0; n < 10'000; ++n)
        many += "a/" + QByteArray::number(n) + "\r\n";
    QByteArray first_twenty;
    for (int n = 0; n < 20; ++n)
        first_twenty += " line " + QByteArray::number(n + 3) + " \"a/" + QByteArray::number(n) + '"';
    QTest::newRow("10,000 lines") << many << first_twenty + " and 9980 more lines";
}

// However long a line of a list brought from elsewhere, and however many such lines, loading it logs a few hundred
// characters of each of a few lines: the log is bounded by the program, not by the file.
void LearnerListTest::the_log_quotes_unusable_lines_briefly()
{
    QFETCH(QByteArray, unusable);
    QFETCH(QByteArray, told);
    const QByteArray list = " " + QByteArray::number(unusable.count('\n') + 1) + " \r\n" SJIS_TARO "\r\n" + unusable;
    QVERIFY(write_file(learner_list_file, list));
    LearnerList learners(data());
    {
        LogCapture log;
        learners.load_learners();
        QCOMPARE(log.messages.size(), 1);
        QCOMPARE(log.messages[0], QStringLiteral("set aside lines of ") + QDir(data_).filePath(learner_list_file)
                                      + QStringLiteral(" that are no usable learner names (kept as they are):")
                                      + QString::fromLatin1(told));
        QVERIFY(log.characters() < 20 * 1024);
    }
    QCOMPARE(learners.names(), QStringList{QStringLiteral("たろう")});
    QCOMPARE(file_bytes(learner_list_file), list);
}

void LearnerListTest::hostile_names_are_refused_without_a_trace_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("slash") << QStringLiteral("a/b");
    QTest::newRow("climbs out") << QStringLiteral("../../x");
    QTest::newRow("absolute") << QStringLiteral("/tmp/x");
    QTest::newRow("backslash") << QStringLiteral("..\\x");
    QTest::newRow("double quote") << QStringLiteral("a\"b");
    QTest::newRow("dot") << QStringLiteral(".");
    QTest::newRow("dot dot") << QStringLiteral("..");
    QTest::newRow("line feed") << QStringLiteral("a\nb");
    QTest::newRow("carriage return") << QStringLiteral("a\rb");
    QTest::newRow("tab") << QStringLiteral("a\tb");
    QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    QTest::newRow("escape") << QString(QStringLiteral("a") + QChar(0x1B));
    QTest::newRow("shared records") << QStringLiteral("seiseki");
    QTest::newRow("shared records, upper case") << QStringLiteral("SeiSeki");
    QTest::newRow("learner list") << QStringLiteral("siyou");
    QTest::newRow("learner list, upper case") << QStringLiteral("SIYOU");
    QTest::newRow("no CP932 code") << QStringLiteral("たろう😀");
    QTest::newRow("comes back as another character") << QStringLiteral("¥");
    QTest::newRow("file name too long") << QString(90, QChar(0x3042));  // 270 bytes in UTF-8
    QTest::newRow("spaces only") << QStringLiteral("   ");
    QTest::newRow("ideographic spaces only") << QStringLiteral("\u3000\u3000");
    QTest::newRow("both spaces only") << QStringLiteral(" \u3000 ");
}

void LearnerListTest::hostile_names_are_refused_without_a_trace()
{
    QFETCH(QString, name);
    make_learners({QStringLiteral("はなこ")});
    QVERIFY(write_file(shared_records_file, QByteArrayLiteral("0\r\n")));
    const QString parent = root_->filePath(QStringLiteral("parent"));
    QVERIFY(write_file(parent + QStringLiteral("/x"), QByteArrayLiteral("beside the data folder")));
    const QMap<QString, QByteArray> before = snapshot(root_->path());

    QVERIFY(!learner_name_is_safe(name, data_file_name_max(data_)));
    LearnerList list(data());
    list.load_learners();
    QCOMPARE(list.add_learner(name), AddResult::refused);
    QCOMPARE(list.names(), QStringList{QStringLiteral("はなこ")});
    QCOMPARE(snapshot(root_->path()), before);
}

void LearnerListTest::usable_names_are_accepted_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("hiragana") << QStringLiteral("たろう");
    QTest::newRow("ideographic space") << QStringLiteral("山田\u3000花子");
    QTest::newRow("half-width katakana") << QStringLiteral("ﾀﾛｳ");
    QTest::newRow("NEC special character") << QStringLiteral("①");
    QTest::newRow("contains a reserved word") << QStringLiteral("seiseki2");
    QTest::newRow("dots and blanks") << QStringLiteral(". a .");
}

void LearnerListTest::usable_names_are_accepted()
{
    QFETCH(QString, name);
    LearnerList list(data());
    QCOMPARE(list.add_learner(name), AddResult::added);
    QCOMPARE(file_bytes(records_of(name)), empty_records_bytes);
    LearnerList reread(data());
    reread.load_learners();
    QCOMPARE(reread.names(), QStringList{name});
}

void LearnerListTest::longest_file_name_that_fits()
{
    // "s1" + name + ".dat" and a save's ".XXXXXX" beside it must fit the folder's longest file name
    const int room = data_file_name_max(data_) - static_cast<int>(qstrlen("s1.dat.XXXXXX"));
    LearnerList list(data());
    QCOMPARE(list.add_learner(QString(room + 1, QLatin1Char('a'))), AddResult::refused);
    const QString longest(room, QLatin1Char('a'));
    QCOMPARE(list.add_learner(longest), AddResult::added);
    QCOMPARE(file_bytes(records_of(longest)), empty_records_bytes);
    QVERIFY(list.delete_learner(0).ok);
    QVERIFY(!QFile::exists(records_of(longest)));
}

void LearnerListTest::failed_writes_leave_list_and_files()
{
    make_learners({QStringLiteral("たろう")});
    const QByteArray listed = file_bytes(learner_list_file);
    LearnerList list(data());
    list.load_learners();

    // no room for the longer list: the new learner's records file goes again
    {
        records_fixtures::FileSizeLimit no_room(200);
        QCOMPARE(list.add_learner(QString(200, QLatin1Char('a'))), AddResult::failed);
    }
    QCOMPARE(list.add_failure().problem, FileProblem::disk_full);
    QCOMPARE(list.names(), QStringList{QStringLiteral("たろう")});
    QCOMPARE(file_bytes(learner_list_file), listed);
    QCOMPARE(QDir(data_).entryList(QDir::Files), (QStringList{learner_list_file, records_of(QStringLiteral("たろう"))}));

    // a list file that is there but cannot be read is never rewritten, and nothing else changes either
    QVERIFY(QFile::rename(learner_list_file, QStringLiteral("list.bak")));
    QVERIFY(QDir().mkpath(learner_list_file + QStringLiteral("/inside")));
    const QMap<QString, QByteArray> before = snapshot(root_->path());
    QCOMPARE(list.add_learner(QStringLiteral("はなこ")), AddResult::failed);
    QVERIFY(!list.delete_learner(0).ok);
    QVERIFY(!list.delete_all_learners().ok);
    QCOMPARE(snapshot(root_->path()), before);
    QCOMPARE(list.names(), QStringList{QStringLiteral("たろう")});
    QVERIFY(QDir(learner_list_file).removeRecursively());
    QVERIFY(QFile::rename(QStringLiteral("list.bak"), learner_list_file));

    // a records file that cannot be removed keeps its learner, and the list file as it was
    QVERIFY(QFile::remove(records_of(QStringLiteral("たろう"))));
    QVERIFY(QDir().mkpath(records_of(QStringLiteral("たろう")) + QStringLiteral("/inside")));
    QVERIFY(!list.delete_learner(0).ok);
    QVERIFY(!list.delete_all_learners().ok);
    QCOMPARE(list.names(), QStringList{QStringLiteral("たろう")});
    QCOMPARE(file_bytes(learner_list_file), listed);
}

void LearnerListTest::two_copies_keep_each_others_changes()
{
    // the data folder is a value: the current folder plays no part
    QVERIFY(QDir::setCurrent(root_->path()));
    const QString list_path = QDir(data_).filePath(learner_list_file);
    const auto records_path = [this](const QString &name) { return QDir(data_).filePath(records_of(name)); };
    QVERIFY(write_file(list_path, *format_learners({QStringLiteral("たろう"), QStringLiteral("はなこ")})));
    LearnerList here(data());
    LearnerList there(data());
    here.load_learners();
    there.load_learners();

    QCOMPARE(there.add_learner(QStringLiteral("じろう")), AddResult::added);
    QCOMPARE(here.add_learner(QStringLiteral("じろう")), AddResult::duplicate);
    QCOMPARE(here.add_learner(QStringLiteral("さぶろう")), AddResult::added);
    const QStringList four{QStringLiteral("たろう"), QStringLiteral("はなこ"), QStringLiteral("じろう"),
                           QStringLiteral("さぶろう")};
    QCOMPARE(here.names(), four);
    QCOMPARE(parse_learners(file_bytes(list_path), 255).names, four);
    QCOMPARE(file_bytes(records_path(QStringLiteral("さぶろう"))), empty_records_bytes);

    // there still shows たろう first; deleting it there leaves what here added
    QVERIFY(there.delete_learner(0).ok);
    QCOMPARE(there.names(), four.mid(1));
    // here deletes everybody it shows (with たろう already gone); a learner added meanwhile stays
    QCOMPARE(there.add_learner(QStringLiteral("しろう")), AddResult::added);
    QVERIFY(here.delete_all_learners().ok);
    QCOMPARE(here.names(), QStringList{QStringLiteral("しろう")});
    QCOMPARE(parse_learners(file_bytes(list_path), 255).names, QStringList{QStringLiteral("しろう")});
    QVERIFY(!QFile::exists(records_path(QStringLiteral("じろう"))));
    QCOMPARE(file_bytes(records_path(QStringLiteral("しろう"))), empty_records_bytes);
    QVERIFY(QDir(root_->path()).entryList(QDir::Files).isEmpty());
}

void LearnerListTest::a_held_list_is_busy_at_once_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("add") << 0;
    QTest::newRow("delete") << 1;
    QTest::newRow("delete all") << 2;
}

// Another copy that keeps the list locked (hung on a file server) makes a change report busy after a moment,
// never hold the teacher's screen for the lock's whole wait; nothing changes.
void LearnerListTest::a_held_list_is_busy_at_once()
{
    QFETCH(int, change);
    make_learners({QStringLiteral("Taro")});
    LearnerList list(data());
    list.load_learners();
    const QMap<QString, QByteArray> before = snapshot(root_->path());
    QLockFile other(DataFileLock::lock_path(QDir(data_).filePath(learner_list_file)));
    QVERIFY(other.tryLock(0));

    QElapsedTimer clock;
    clock.start();
    FileResult result;
    if (change == 0) {
        QCOMPARE(list.add_learner(QStringLiteral("Hana")), AddResult::failed);
        result = list.add_failure();
    } else {
        result = change == 1 ? list.delete_learner(0) : list.delete_all_learners();
    }
    QVERIFY2(clock.elapsed() < DataFileLock::wait_ms / 3, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(result.problem, FileProblem::busy);
    other.unlock();
    QCOMPARE(snapshot(root_->path()), before);
    QCOMPARE(list.names(), QStringList{QStringLiteral("Taro")});
}

QTEST_GUILESS_MAIN(LearnerListTest)
#include "learnerlist_test.moc"