// What a closed screen leaves behind: nothing of its own, and no icon of its own in the pixmap cache.
#include "app/appstate.h"
#include "app/screenops.h"
#include "exercises/within10/within10screen.h"
#include "screens/score/frmtokuten.h"
#include "screens/title/frmhyosi.h"
#include "support/screentest.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {

QSet<Screen *> live_screens()
{
    QSet<Screen *> live;
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *screen = qobject_cast<Screen *>(widget))
            live.insert(screen);
    return live;
}

QSet<Screen *> loaded_screens()
{
    QSet<Screen *> loaded;
    for (const ScreenName name : {ScreenName::title, ScreenName::score, ScreenName::records, frm1nentasu::name})
        if (Screen *screen = screens().loaded(name))
            loaded.insert(screen);
    return loaded;
}

// Title → game → score, answering every problem right; returns the score screen.
frmtokuten *play_drill_from(frmhyosi *title)
{
    activate(title);
    title->List1->setCurrentRow(2);
    QTest::mouseClick(title->cmdok, Qt::LeftButton);
    settle();
    auto *game = static_cast<frm1nentasu *>(screens().loaded(frm1nentasu::name));
    if (!game)
        return nullptr;
    activate(game);
    for (int n = 0; n < 10 && screens().loaded(frm1nentasu::name); ++n) {
        game->answer(game->engine().answer());
        settle();
    }
    return static_cast<frmtokuten *>(screens().loaded(ScreenName::score));
}

} // namespace

class ScreenLifeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closed_screens_are_destroyed_once_control_is_back();
    void every_screen_shows_the_one_program_icon();
};

void ScreenLifeTest::closed_screens_are_destroyed_once_control_is_back()
{
    for (const bool records : {false, true}) {
        ScreenTestEnv env;
        app_state().records_enabled = records;
        auto *title = static_cast<frmhyosi *>(screens().open(ScreenName::title));
        for (int round = 0; round < 2; ++round) {
            frmtokuten *score = play_drill_from(title);
            QVERIFY(score);
            QCOMPARE(live_screens(), loaded_screens());
            QCOMPARE(loaded_screens().size(), records ? 2 : 1);  // the score screen, and records loaded hidden
            activate(score);
            // もういちどする first, ちがうもんだいをする next: both leave only the screen they open
            QTest::mouseClick(round == 0 ? score->Command1 : score->Command2, Qt::LeftButton);
            settle();
            QCOMPARE(live_screens(), loaded_screens());
            QCOMPARE(loaded_screens().size(), 1);
            if (round == 0) {
                auto *game = static_cast<frm1nentasu *>(screens().loaded(frm1nentasu::name));
                QVERIFY(game);
                game->mnutigau->trigger();  // back to the title screen from the game
                settle();
                QCOMPARE(live_screens(), loaded_screens());
            }
            title = static_cast<frmhyosi *>(screens().loaded(ScreenName::title));
            QVERIFY(title);
        }
    }
}

void ScreenLifeTest::every_screen_shows_the_one_program_icon()
{
    // An icon made afresh for each window renders its pixmaps anew under a new cache key, and the pixmap
    // cache keeps those of every closed window: all screens must show the one icon.
    ScreenTestEnv env;
    QApplication::setWindowIcon(QIcon());  // as at start-up
    auto *title = static_cast<frmhyosi *>(screens().open(ScreenName::title));
    // the window manager maps the first window without reading an icon's pixels; it gets it once painted
    QVERIFY(title->windowIcon().isNull());
    QTRY_VERIFY(!title->windowIcon().isNull());
    const QIcon icon = title->windowIcon();
    QVERIFY(!icon.pixmap(32, 32).isNull());
    frmtokuten *score = play_drill_from(title);
    QVERIFY(score);
    QCOMPARE(score->windowIcon().cacheKey(), icon.cacheKey());
    activate(score);
    QTest::mouseClick(score->Command2, Qt::LeftButton);
    settle();
    Screen *again = screens().loaded(ScreenName::title);
    QVERIFY(again && again != title);
    QCOMPARE(again->windowIcon().cacheKey(), icon.cacheKey());
}

QTEST_MAIN(ScreenLifeTest)
#include "screenlife_test.moc"
