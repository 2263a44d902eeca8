/*
 * Notes each pause's length, runs the optional hook, then processes pending events once.
 */
#include "support/fastpacer.h"

#include <QCoreApplication>

void FastPacer::pause_seconds(int seconds)
{
    pauses.append(seconds);
    if (during)
        during(seconds);
    QCoreApplication::processEvents();
}
