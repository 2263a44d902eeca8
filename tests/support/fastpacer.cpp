#include "support/fastpacer.h"

#include <QCoreApplication>

void FastPacer::pause_seconds(int seconds)
{
    pauses.append(seconds);
    QCoreApplication::processEvents();
}
