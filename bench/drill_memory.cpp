// Resident memory over many within-10 drills, played through the real screens from the title screen:
// title → game (ten answers, some wrong) → score → もういちどする or ちがうもんだいをする, with the fast pacer
// and the screens' own random draws. Prints resident memory after drill 20 and after the last drill.
// Usage: drill_memory [drills=200] [sound=0|1] [records=0|1] [every=N]
// Real X windows show what a user's program keeps (window icons, for one, are only drawn there): run it
// through bench/drill_memory.sh, which starts a virtual X display. Without any display it runs offscreen.
#include "app/appstate.h"
#include "app/screenops.h"
#include "app/startup.h"
#include "exercises/within10/within10screen.h"
#include "look/fonts.h"
#include "look/look.h"
#include "look/screenlayout.h"
#include "screens/score/frmtokuten.h"
#include "screens/title/frmhyosi.h"
#include "support/screentest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>

#include <cstdio>

namespace {

// Resident set and the bytes the heap has handed out, in MiB.
struct Memory
{
    double rss = 0;
    double heap = 0;
};

Memory memory_now()
{
    Memory m;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                m.rss = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    m.heap = static_cast<double>(mallinfo2().uordblks) / (1024 * 1024);
    return m;
}

[[noreturn]] void fail(const char *what, int drill)
{
    std::fprintf(stderr, "drill %d: %s\n", drill, what);
    std::exit(1);
}

// One drill on an open game screen: ten answers, every third one wrong. Returns the right answers.
int play_drill(frm1nentasu *game, int drill)
{
    activate(game);
    int right = 0;
    for (int n = 0; n < 10; ++n) {
        if (screens().loaded(frm1nentasu::name) != game)
            fail("the game closed before its tenth answer", drill);
        const int answer = game->engine().answer();
        const bool click_right = n % 3 != 1;
        right += click_right ? 1 : 0;
        game->answer(click_right ? answer : (answer + 1) % 10);
        settle();
    }
    return right;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QTemporaryDir config;  // the setting is written nowhere the user keeps one
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);

    int drills = 200;
    int every = 0;
    bool sound = false;
    bool records = false;
    for (const QString &option : QApplication::arguments().mid(1)) {
        const QString key = option.section(QLatin1Char('='), 0, 0);
        const int value = option.section(QLatin1Char('='), 1).toInt();
        if (key == QLatin1String("drills"))
            drills = std::max(21, value);
        else if (key == QLatin1String("sound"))
            sound = value != 0;
        else if (key == QLatin1String("records"))
            records = value != 0;
        else if (key == QLatin1String("every"))
            every = value;
        else {
            std::fprintf(stderr, "usage: drill_memory [drills=200] [sound=0|1] [records=0|1] [every=N]\n");
            return 2;
        }
    }

    // Records are written to a folder of our own.
    QTemporaryDir folder;
    use_data_folder(folder.path());
    map_font_faces();
    use_program_style();
    learn_frame_margins();
    const QScreen *screen = QGuiApplication::primaryScreen();
    ScreenTestEnv env(screen ? screen->geometry() : QRect(0, 0, 1024, 768));
    app_state().records_enabled = records;

    auto *title = static_cast<frmhyosi *>(screens().open(ScreenName::title));
    Memory at20;
    for (int drill = 1; drill <= drills; ++drill) {
        if (title) {
            activate(title);
            (sound ? title->op1 : title->op2)->click();
            title->List1->setCurrentRow(drill % 4 < 2 ? 2 : 3);  // たしざん and ひきざん in turn
            QTest::mouseClick(title->cmdok, Qt::LeftButton);
            settle();
        }
        auto *game = static_cast<frm1nentasu *>(screens().loaded(frm1nentasu::name));
        if (!game)
            fail("no game screen", drill);
        const int right = play_drill(game, drill);
        auto *score = static_cast<frmtokuten *>(screens().loaded(ScreenName::score));
        if (!score || score->Label2->text() != QString::number(10 * right))
            fail("the score screen does not show the drill's points", drill);
        if (records && !screens().loaded(ScreenName::records))
            fail("the score screen loaded no records screen", drill);
        activate(score);
        // もういちどする and ちがうもんだいをする in turn: both ways back into a drill
        QTest::mouseClick(drill % 2 ? score->Command1 : score->Command2, Qt::LeftButton);
        settle();
        title = static_cast<frmhyosi *>(screens().loaded(ScreenName::title));
        if (drill == 20)
            at20 = memory_now();
        if (every > 0 && drill % every == 0) {
            const Memory m = memory_now();
            std::printf("drill %d: resident %.2f MiB, heap in use %.2f MiB\n", drill, m.rss, m.heap);
        }
    }
    const Memory end = memory_now();
    std::printf("platform %s, sound %s, records %s\n", qPrintable(QGuiApplication::platformName()),
                sound ? "on" : "off", records ? "on" : "off");
    std::printf("after drill 20:  resident %7.2f MiB, heap in use %7.2f MiB\n", at20.rss, at20.heap);
    std::printf("after drill %d: resident %7.2f MiB, heap in use %7.2f MiB\n", drills, end.rss, end.heap);
    const double growth = end.rss - at20.rss;
    std::printf("growth from drill 20 to %d: %.2f MiB resident (%.1f KiB a drill), %.2f MiB heap; goal < 1 MiB: %s\n",
                drills, growth, growth * 1024 / (drills - 20), end.heap - at20.heap, growth < 1.0 ? "met" : "NOT met");
    screens().reset();
    return 0;
}
