#include "app/appstate.h"
#include "app/settings.h"
#include "support/files.h"
#include "support/filesizelimit.h"
#include "support/pinrecords.h"
#include "teacher/teacherpin.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTest>

// The teacher's PIN as it is derived, stored and checked. The build points XDG_CONFIG_HOME at a folder of this
// test's own.
class TeacherPinTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void pbkdf2_meets_the_published_vectors_data();
    void pbkdf2_meets_the_published_vectors();
    void well_formed_pins_data();
    void well_formed_pins();
    void record_holds_a_salted_hash_and_no_pin();
    void only_the_right_pin_matches_data();
    void only_the_right_pin_matches();
    void damaged_records_match_nothing_data();
    void damaged_records_match_nothing();
    void stored_set_and_cleared_in_the_settings_file();
    void failed_write_keeps_the_pin_stored_before_data();
    void failed_write_keeps_the_pin_stored_before();

private:
    static QString settings_path();
};

QString TeacherPinTest::settings_path()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/pelmarapri/pelmarapri.conf");
}

void TeacherPinTest::init()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"), "the test must run with its own settings folder");
    QSettings(QStringLiteral("pelmarapri"), QStringLiteral("pelmarapri")).clear();
}

void TeacherPinTest::pbkdf2_meets_the_published_vectors_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("derived");
    // RFC 7914, section 11: two blocks of output
    QTest::newRow("passwd, 1 round, 64 bytes")
        << QByteArray("passwd") << QByteArray("salt") << 1
        << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                      "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    QTest::newRow("Password, 80000 rounds, 64 bytes")
        << QByteArray("Password") << QByteArray("NaCl") << 80000
        << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                      "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    // the RFC 6070 inputs, with SHA-256
    QTest::newRow("2 rounds") << QByteArray("password") << QByteArray("salt") << 2
                              << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    QTest::newRow("40 bytes, long salt")
        << QByteArray("passwordPASSWORDpassword") << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
        << QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
}

void TeacherPinTest::pbkdf2_meets_the_published_vectors()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, derived);
    const QByteArray expected = QByteArray::fromHex(derived);
    QCOMPARE(pbkdf2_hmac_sha256(password, salt, iterations, int(expected.size())).toHex(), derived);
}

void TeacherPinTest::well_formed_pins_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<bool>("well_formed");
    QTest::newRow("4 digits") << QStringLiteral("0000") << true;
    QTest::newRow("8 digits") << QStringLiteral("12345678") << true;
    QTest::newRow("3 digits") << QStringLiteral("123") << false;
    QTest::newRow("9 digits") << QStringLiteral("123456789") << false;
    QTest::newRow("a letter") << QStringLiteral("12a4") << false;
    QTest::newRow("a blank") << QStringLiteral("12 34") << false;
    QTest::newRow("full-width digits") << QStringLiteral("１２３４") << false;
    QTest::newRow("empty") << QString() << false;
}

void TeacherPinTest::well_formed_pins()
{
    QFETCH(QString, pin);
    QFETCH(bool, well_formed);
    QCOMPARE(pin_is_well_formed(pin), well_formed);
}

void TeacherPinTest::record_holds_a_salted_hash_and_no_pin()
{
    // eight digits: a run of them by chance in 48 bytes of hex is out of the question
    const QString pin = QStringLiteral("73915084");
    const QString first = make_pin_record(pin);
    const QString second = make_pin_record(pin);
    const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("pbkdf2-sha256:(\\d+):([0-9a-f]{32}):([0-9a-f]{64})")));
    const QRegularExpressionMatch one = form.match(first);
    const QRegularExpressionMatch two = form.match(second);
    QVERIFY2(one.hasMatch(), qPrintable(first));
    QVERIFY2(two.hasMatch(), qPrintable(second));
    QVERIFY(one.captured(1).toInt() >= 100000);  // slow on purpose
    QVERIFY(!first.contains(pin));
    // a salt of its own for each: the same PIN stored twice looks nothing alike
    QVERIFY(one.captured(2) != two.captured(2));
    QVERIFY(one.captured(3) != two.captured(3));
    QVERIFY(pin_matches_record(pin, first));
    QVERIFY(pin_matches_record(pin, second));
}

void TeacherPinTest::only_the_right_pin_matches_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("the PIN") << QStringLiteral("4071") << true;
    QTest::newRow("last digit off") << QStringLiteral("4072") << false;
    QTest::newRow("a digit more") << QStringLiteral("40710") << false;
    QTest::newRow("its first digits") << QStringLiteral("407") << false;
    QTest::newRow("nothing") << QString() << false;
}

void TeacherPinTest::only_the_right_pin_matches()
{
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    QCOMPARE(pin_matches_record(typed, quick_pin_record(QStringLiteral("4071"))), matches);
}

void TeacherPinTest::damaged_records_match_nothing_data()
{
    QTest::addColumn<QString>("record");
    const QString good = quick_pin_record(QStringLiteral("4071"));
    QVERIFY(pin_matches_record(QStringLiteral("4071"), good));
    const QStringList field = good.split(QLatin1Char(':'));
    const auto with = [&field](int index, const QString &value) {
        QStringList changed = field;
        changed[index] = value;
        return changed.join(QLatin1Char(':'));
    };
    QTest::newRow("the PIN itself") << QStringLiteral("4071");
    QTest::newRow("another scheme") << with(0, QStringLiteral("pbkdf2-sha1"));
    QTest::newRow("no rounds") << with(1, QStringLiteral("0"));
    QTest::newRow("endless rounds") << with(1, QStringLiteral("2000000000"));
    QTest::newRow("other rounds") << with(1, QStringLiteral("1001"));
    QTest::newRow("no salt") << with(2, QString());
    QTest::newRow("hash cut short") << with(3, field[3].left(60));
    QTest::newRow("a field more") << good + QStringLiteral(":0");
}

void TeacherPinTest::damaged_records_match_nothing()
{
    QFETCH(QString, record);
    QVERIFY(!pin_matches_record(QStringLiteral("4071"), record));
}

void TeacherPinTest::stored_set_and_cleared_in_the_settings_file()
{
    AppState state;
    state.records_enabled = true;
    QVERIFY(save_settings(state));
    QVERIFY(!teacher_pin_is_set());
    QVERIFY(!teacher_pin_matches(QStringLiteral("1234")));

    QVERIFY(store_teacher_pin(QStringLiteral("86420975")));
    QVERIFY(teacher_pin_is_set());
    QVERIFY(teacher_pin_matches(QStringLiteral("86420975")));
    const QByteArray stored = file_bytes(settings_path());
    QVERIFY2(
        QRegularExpression(QStringLiteral("\\[teacher\\]\npin_hash=pbkdf2-sha256:\\d+:[0-9a-f]{32}:[0-9a-f]{64}\n"))
            .match(QString::fromLatin1(stored))
            .hasMatch(),
        stored.constData());
    QVERIFY(!stored.contains("86420975"));

    // a new PIN replaces the old one
    QVERIFY(store_teacher_pin(QStringLiteral("1357")));
    QVERIFY(teacher_pin_matches(QStringLiteral("1357")));
    QVERIFY(!file_bytes(settings_path()).contains(stored.mid(stored.indexOf("pin_hash="))));

    QVERIFY(clear_teacher_pin());
    QVERIFY(!teacher_pin_is_set());
    QVERIFY(!file_bytes(settings_path()).contains("pin_hash"));
    // the records setting beside it stays
    AppState reloaded;
    load_settings(reloaded);
    QVERIFY(reloaded.records_enabled);
}

void TeacherPinTest::failed_write_keeps_the_pin_stored_before_data()
{
    QTest::addColumn<QString>("before");  // empty: none
    QTest::addColumn<QString>("change");  // empty: clear
    QTest::newRow("setting one") << QString() << QStringLiteral("2468");
    QTest::newRow("changing it") << QStringLiteral("1357") << QStringLiteral("2468");
    QTest::newRow("clearing it") << QStringLiteral("1357") << QString();
}

void TeacherPinTest::failed_write_keeps_the_pin_stored_before()
{
    QFETCH(QString, before);
    QFETCH(QString, change);
    if (!before.isEmpty())
        QVERIFY(save_teacher_pin_record(quick_pin_record(before)));
    const QByteArray file_before = file_bytes(settings_path());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot write the setting to ")));
    bool written = true;
    {
        const FileSizeLimit no_room(0);
        written = change.isEmpty() ? clear_teacher_pin() : store_teacher_pin(change);
    }
    QVERIFY(!written);
    QCOMPARE(file_bytes(settings_path()), file_before);
    // also for the rest of this run
    QCOMPARE(teacher_pin_is_set(), !before.isEmpty());
    if (!before.isEmpty())
        QVERIFY(teacher_pin_matches(before));
    QVERIFY(!teacher_pin_matches(change));
}

QTEST_GUILESS_MAIN(TeacherPinTest)
#include "teacherpin_test.moc"
