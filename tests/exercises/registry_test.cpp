#include "app/catalogue.h"
#include "app/drill.h"
#include "app/screen.h"
#include "app/screenops.h"
#include "app/startup.h"
#include "program/screenregistry.h"
#include "support/screentest.h"

#include <QTest>

#include <iterator>

namespace {

struct Entry
{
    const char *list_text;
    const char *sign;
    const char *screen;  // the screen's form name and class
};

// The catalogue in the title screen's order; a new exercise adds its entries here.
constexpr Entry expected[] = {
    {"いくつかな", "", "frmren1"},
    {"いくつといくつ", "", "frmikutu"},
    {"たしざん", "＋", "frm1nentasu"},
    {"ひきざん", "－", "frm1nentasu"},
    {"くりあがりのあるたしざん", "＋", "frmtasu3"},
    {"くりざがりのあるひきざん", "－", "frmtasu3"},
    {"100までのたしざん", "＋", "frm1nentasu2"},
    {"100までのひきざん", "－", "frm1nentasu2"},
};

QString form_of(ScreenName name)
{
    return QString::fromLatin1(name.form().data(), static_cast<qsizetype>(name.form().size()));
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
    for (std::size_t i = 0; i < std::size(expected); ++i)
        QTest::addRow("%zu %s", i, expected[i].list_text)
            << static_cast<int>(i) << QString::fromUtf8(expected[i].list_text) << QString::fromUtf8(expected[i].sign)
            << QString::fromLatin1(expected[i].screen);
}

// Each entry's text and sign, and the screen its name opens: a screen of that class, known by that name.
void RegistryTest::entries()
{
    QFETCH(int, index);
    QFETCH(QString, list_text);
    QFETCH(QString, sign);
    QFETCH(QString, screen);
    ScreenTestEnv env;
    QCOMPARE(catalogue_size(), static_cast<int>(std::size(expected)));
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
    register_all_screens(choose_data_folder().folder, account_spool_folder());
    register_all_screens(choose_data_folder().folder, account_spool_folder());
    QCOMPARE(catalogue_size(), static_cast<int>(std::size(expected)));
    QCOMPARE(catalogue_entry(0).list_text, QString::fromUtf8(expected[0].list_text));
}

QTEST_MAIN(RegistryTest)
#include "registry_test.moc"
