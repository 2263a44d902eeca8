// Loaded into the installed program with LD_PRELOAD: works one counting drill as a pupil would, answering every
// problem right, then ends the program from the score screen. With DRILL_DRIVER_THEN=progress it goes on from
// the score screen to the records and the teacher's progress screen instead, says what its chart is drawn by
// (the charts' module must have been found beside the installed program), and ends the program there. The
// program itself carries no test hook.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

QWidget *shown_screen(const char *class_name)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && qstrcmp(window->metaObject()->className(), class_name) == 0)
            return window;
    return nullptr;
}

template <typename T>
T *control(QWidget *screen, const QString &name)
{
    return screen->findChild<T *>(name);
}

// Queued, so that the answer's pauses run in the event loop and not inside this timer's tick.
void click(QPushButton *button)
{
    if (button)
        QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
}

QString answered_problem;  // the problem-number text last answered
bool records_asked = false;
bool progress_asked = false;

bool then_progress()
{
    return qEnvironmentVariable("DRILL_DRIVER_THEN") == QLatin1String("progress");
}

void tick()
{
    // the screens opened from the score screen lie over it, so the topmost is looked for first
    if (QWidget *progress = shown_screen("frmyousu")) {
        const QWidget *chart = control<QWidget>(progress, QStringLiteral("chtten"));
        std::fprintf(stderr, "drill driver: progress chart: %s\n", chart ? chart->metaObject()->className() : "none");
        QCoreApplication::exit(0);
    } else if (QWidget *records = shown_screen("frmkekka")) {
        if (auto *item = records->findChild<QAction *>(QStringLiteral("mnuyousu")); item && !progress_asked) {
            progress_asked = true;
            QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
        }
    } else if (QWidget *title = shown_screen("frmhyosi")) {
        control<QListWidget>(title, QStringLiteral("List1"))->setCurrentRow(0);
        click(control<QPushButton>(title, QStringLiteral("cmdok")));
    } else if (QWidget *drill = shown_screen("frmren1")) {
        const QString problem = control<QLabel>(drill, QStringLiteral("lblmondaisu"))->text();
        if (problem == answered_problem || !control<QLabel>(drill, QStringLiteral("lblkotae"))->text().isEmpty())
            return;
        int shown = 0;
        for (int k = 0; k < 20; ++k)
            if (QWidget *slot = drill->findChild<QWidget *>(QStringLiteral("imgmon(%1)").arg(k)); slot && !slot->isHidden())
                ++shown;
        answered_problem = problem;
        std::fprintf(stderr, "drill driver: %s: %d\n", qPrintable(problem), shown);
        click(control<QPushButton>(drill, QStringLiteral("cmd1(%1)").arg(shown - 1)));
    } else if (QWidget *score = shown_screen("frmtokuten")) {
        std::fprintf(stderr, "drill driver: score screen up\n");
        if (!then_progress())
            click(control<QPushButton>(score, QStringLiteral("Command3")));  // おわりにする
        else if (!records_asked) {
            records_asked = true;
            click(control<QPushButton>(score, QStringLiteral("cmdkekka")));  // the records
        }
    }
}

void start_driving()
{
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, tick);
    timer->start(100);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start_driving)
