#include "app/appstate.h"
#include "app/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

// The build points XDG_CONFIG_HOME at a folder of this test's own, so the real user's settings stay untouched.
class SettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void absent_reads_false();
    void stored_text_data();
    void stored_text();
    void save_writes_truth_words();
    void failed_save_is_told_and_changes_nothing_data();
    void failed_save_is_told_and_changes_nothing();

private:
    QString file_path() const;
};

QString SettingsTest::file_path() const
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/pelmarapri/pelmarapri.conf");
}

void SettingsTest::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"), "the test must run with its own settings folder");
    QVERIFY(qEnvironmentVariable("XDG_CONFIG_HOME") != QDir::homePath() + QStringLiteral("/.config"));
}

void SettingsTest::init()
{
    QFile::remove(file_path());
    QSettings(QStringLiteral("pelmarapri"), QStringLiteral("pelmarapri")).clear();
}

void SettingsTest::absent_reads_false()
{
    AppState state;
    state.records_enabled = true;
    load_settings(state);
    QVERIFY(!state.records_enabled);
}

void SettingsTest::stored_text_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("True") << QStringLiteral("True") << true;
    QTest::newRow("false") << QStringLiteral("false") << false;
    QTest::newRow("TRUE") << QStringLiteral("TRUE") << true;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("-1") << QStringLiteral("-1") << true;
    QTest::newRow("7") << QStringLiteral("7") << true;
    QTest::newRow("abc") << QStringLiteral("abc") << false;
    QTest::newRow("empty") << QString() << false;
}

void SettingsTest::stored_text()
{
    QFETCH(QString, stored);
    QFETCH(bool, enabled);
    {
        QSettings raw(QStringLiteral("pelmarapri"), QStringLiteral("pelmarapri"));
        raw.setValue(QStringLiteral("password/seiseki_siyou"), stored);
    }
    AppState state;
    state.records_enabled = !enabled;
    load_settings(state);
    QCOMPARE(state.records_enabled, enabled);
}

void SettingsTest::save_writes_truth_words()
{
    AppState state;
    state.records_enabled = true;
    save_settings(state);
    QFile file(file_path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray on = file.readAll();
    QVERIFY2(on.contains("[password]\nseiseki_siyou=True"), on.constData());
    file.close();

    state.records_enabled = false;
    save_settings(state);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("seiseki_siyou=False"));

    AppState reloaded;
    reloaded.records_enabled = true;
    load_settings(reloaded);
    QVERIFY(!reloaded.records_enabled);
}

void SettingsTest::failed_save_is_told_and_changes_nothing_data()
{
    QTest::addColumn<bool>("stored");
    QTest::newRow("switching on") << false;
    QTest::newRow("switching off") << true;
}

// Root writes through permissions, so the settings file cannot grow at all here (a file size limit of 0,
// with SIGXFSZ ignored as the program has it): the write fails as on a read-only settings folder.
void SettingsTest::failed_save_is_told_and_changes_nothing()
{
    QFETCH(bool, stored);
    AppState state;
    state.records_enabled = stored;
    QVERIFY(save_settings(state));
    const QByteArray file_before = [this] {
        QFile file(file_path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = old_limit;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    // in words, never a bare status number
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot write the setting to \\S+ - [^0-9]+$")));
    state.records_enabled = !stored;
    const bool saved = save_settings(state);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    QVERIFY(!saved);
    QFile file(file_path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), file_before);
    // what the next start will find, also for a later read in this run
    AppState reloaded;
    reloaded.records_enabled = !stored;
    load_settings(reloaded);
    QCOMPARE(reloaded.records_enabled, stored);
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"
