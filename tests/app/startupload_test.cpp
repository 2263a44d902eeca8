// What the program's start loads before the title screen shows: no sound library (no cue sounds before the
// first answer), no image plugins, no charts (the teacher's progress screen loads them), no style sheets, no
// hinted text, and no font files beyond the Gothic face's regular and bold.
#include "app/screenops.h"
#include "app/startup.h"
#include "platform/fontthread.h"
#include "screens/title/frmhyosi.h"
#include "support/screentest.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

QSet<QString> mapped_files()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf(" /");
        if (slash >= 0)
            files.insert(QString::fromLocal8Bit(line.mid(slash + 1)));
    }
    return files;
}

} // namespace

class StartupLoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void title_screen_loads_only_what_it_shows();
};

void StartupLoadTest::title_screen_loads_only_what_it_shows()
{
    const QSet<QString> before = mapped_files();
    QVERIFY(!before.isEmpty());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ScreenTestEnv env;
    use_data_folder(folder.path());
    begin_reading_fonts();
    start_program();
    auto *title = static_cast<frmhyosi *>(screens().loaded(ScreenName::title));
    QVERIFY(title);
    QVERIFY(activate(title));
    title->grab();  // every control painted once, menus included

    const QSet<QString> now = mapped_files();
    for (const QString &file : now) {
        QVERIFY2(!file.contains(QLatin1String("libpulse")), qPrintable(file));
        QVERIFY2(!file.contains(QLatin1String("/imageformats/")), qPrintable(file));
        QVERIFY2(!file.contains(QLatin1String("Charts")) && !file.contains(QLatin1String("torupo_charts")),
                 qPrintable(file));
    }
    // A style sheet brings Qt's CSS machinery with it; a text that asks for hinting sends its face through
    // FreeType's auto-hinter.
    QCOMPARE(QApplication::font().hintingPreference(), QFont::PreferNoHinting);
    for (const QWidget *control : title->findChildren<QWidget *>()) {
        QVERIFY2(!control->style()->inherits("QStyleSheetStyle"), qPrintable(control->objectName()));
        QVERIFY2(control->font().hintingPreference() == QFont::PreferNoHinting, qPrintable(control->objectName()));
    }
    const QRegularExpression font_file(QStringLiteral("\\.(ttf|ttc|otf|pfb)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList fonts;
    for (const QString &file : now - before)
        if (font_file.match(file).hasMatch())
            fonts << file;
    QVERIFY2(!fonts.isEmpty() && fonts.size() <= 2, qPrintable(fonts.join(QLatin1Char(' '))));
    use_data_folder(QString());
}

QTEST_MAIN(StartupLoadTest)
#include "startupload_test.moc"
