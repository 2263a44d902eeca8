#include "app/catalogue.h"
#include "app/drill.h"
#include "app/screen.h"
#include "app/screenops.h"
#include "app/startup.h"
#include "program/screenregistry.h"
#include "support/exercisedrivers.h"
#include "support/screentest.h"
#include "support/testservices.h"

#include <QTest>

namespace {

struct Entry
{
    QString list_text;
    QString sign;
    ScreenName screen;
};

// The catalogue in the title screen's order, as the exercises' drivers (exercises/<name>/<name>driver.cpp) expect
// their entries, the exercises in the order of the list in exercises/CMakeLists.txt.
QList<Entry> expected()
{
    QList<Entry> entries;
    for (const ScreenName screen : driven_screens())
        for (const DrivenEntryTexts &entry : exercise_driver(screen)->entries)
            entries.append({QString::fromUtf8(entry.list_text), QString::fromUtf8(entry.sign), screen});
    return entries;
}

QString form_of(ScreenName name)
{
    return QString::fromLatin1(name.form().data(), static_cast<qsizetype>(name.form().size()));
}

// The catalogue's list texts, to show what differs.
QStringList list_texts()
{
    QStringList texts;
    for (int i = 0; i < catalogue_size(); ++i)
        texts << catalogue_entry(i).list_text;
    return texts;
}

// Fails the test, naming both lists, unless the catalogue holds the entries the drivers expect, in order.
void check_catalogue_is_expected()
{
    QStringList expected_texts;
    for (const Entry &entry : expected())
        expected_texts << entry.list_text;
    const QStringList texts = list_texts();
    QVERIFY2(texts == expected_texts,
             qPrintable(QStringLiteral("the catalogue holds %1; the exercises' drivers expect %2")
                            .arg(texts.join(QLatin1Char(' ')), expected_texts.join(QLatin1Char(' ')))));
}

} // namespace

// The exercises register themselves: the catalogue they make together, in the title screen's order.
class RegistryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entries_data();
    void entries();
    void registering_again_keeps_each_entry_once();
};

void RegistryTest::entries_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("list_text");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("screen");
    const QList<Entry> entries = expected();
    for (qsizetype i = 0; i < entries.size(); ++i)
        QTest::addRow("%d %s", int(i), qPrintable(entries[i].list_text))
            << int(i) << entries[i].list_text << entries[i].sign << form_of(entries[i].screen);
}

// Each entry's text and sign, and the screen its name opens: a screen of that class, known by that name.
void RegistryTest::entries()
{
    QFETCH(int, index);
    QFETCH(QString, list_text);
    QFETCH(QString, sign);
    QFETCH(QString, screen);
    ScreenTestEnv env;
    check_catalogue_is_expected();
    if (QTest::currentTestFailed())
        return;
    const CatalogueEntry &entry = catalogue_entry(index);
    QCOMPARE(entry.list_text, list_text);
    QCOMPARE(entry.sign, sign);
    QCOMPARE(form_of(entry.screen), screen);
    const Screen *opened = screens().open_exercise(drill_of_entry(index, {}));
    QVERIFY(opened);
    QCOMPARE(QString::fromLatin1(opened->metaObject()->className()), screen);
    QCOMPARE(opened->screen_name(), entry.screen);
    QCOMPARE(screens().loaded(entry.screen), opened);
}

// Tests and tools register the screens more than once; the catalogue still holds each entry once.
void RegistryTest::registering_again_keeps_each_entry_once()
{
    ScreenTestEnv env;
    register_all_screens(test_services(), choose_data_folder().folder, account_spool_folder());
    register_all_screens(test_services(), choose_data_folder().folder, account_spool_folder());
    check_catalogue_is_expected();
    if (QTest::currentTestFailed())
        return;
}

QTEST_MAIN(RegistryTest)
#include "registry_test.moc"
