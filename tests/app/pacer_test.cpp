#include "app/pacer.h"
#include "app/screen.h"
#include "app/screenops.h"
#include "exercises/within10/within10screen.h"
#include "support/screentest.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

// The real clock pacer, on the real event loop.
class PacerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lasts_at_least_the_seconds_and_keeps_events_flowing();
    void a_screen_closed_meanwhile_is_seen_closed();
    void ending_the_program_cuts_the_pause_short();
};

void PacerTest::lasts_at_least_the_seconds_and_keeps_events_flowing()
{
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(20);
    QElapsedTimer clock;
    clock.start();
    pause_seconds(1);
    QVERIFY(clock.elapsed() >= 1000);
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
}

void PacerTest::a_screen_closed_meanwhile_is_seen_closed()
{
    ScreenTestEnv env;
    set_pacer(nullptr);  // the clock pacer, not the test's fast one
    Screen *screen = screens().open(frm1nentasu::name);
    Screen *other = screens().open(ScreenName::title);
    QTimer::singleShot(50, this, [] { screens().close(frm1nentasu::name); });
    QVERIFY(!screen->pause_open(1));
    QVERIFY(screen->is_closed());  // still there to ask until control returns to the event loop
    QVERIFY(other->pause_open(0));
    settle();
    QVERIFY(!screens().loaded(frm1nentasu::name));
}

void PacerTest::ending_the_program_cuts_the_pause_short()
{
    ScreenTestEnv env;
    set_pacer(nullptr);
    screens().open(ScreenName::title);
    QTimer::singleShot(50, this, [] { screens().end_program(); });
    // a pause that did not end with the program would hold this test for ten minutes, until ctest gives up on it
    pause_seconds(600);
    QCOMPARE(env.ends, 1);
    QVERIFY(program_ending());
}

QTEST_MAIN(PacerTest)
#include "pacer_test.moc"
