#include "app/pacer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>

#include <utility>
#include <QTimer>

namespace {

Pacer *installed = nullptr;
bool ending = false;
int depth = 0;
QList<std::function<void()>> waiting_for_pauses;
QList<QEventLoop *> pausing;  // the loops of pauses under way, innermost last

} // namespace

void ClockPacer::pause_seconds(int seconds)
{
    QElapsedTimer clock;  // monotonic: a change of the wall clock does not shorten the pause
    clock.start();
    const qint64 wanted = qint64(seconds) * 1000;
    while (!ending && clock.elapsed() < wanted) {
        QEventLoop loop;
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
        wake.start(static_cast<int>(wanted - clock.elapsed()));
        pausing.append(&loop);
        loop.exec();
        pausing.removeOne(&loop);
    }
}

Pacer &pacer()
{
    static ClockPacer clock_pacer;
    return installed ? *installed : clock_pacer;
}

void set_pacer(Pacer *replacement)
{
    installed = replacement;
}

void pause_seconds(int seconds)
{
    ++depth;
    pacer().pause_seconds(seconds);
    if (--depth == 0)
        for (const std::function<void()> &then : std::exchange(waiting_for_pauses, {}))
            then();
}

void after_pauses(std::function<void()> then)
{
    if (depth == 0)
        then();
    else
        waiting_for_pauses.append(std::move(then));
}

void set_program_ending(bool value)
{
    ending = value;
    if (ending)
        for (QEventLoop *loop : std::as_const(pausing))
            loop->quit();
}

bool program_ending()
{
    return ending;
}
