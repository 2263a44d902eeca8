#include "support/scriptedrandom.h"

#include <QTest>

double ScriptedRandom::next()
{
    if (draws_.isEmpty()) {
        QTest::qFail("the scripted draws ran dry", __FILE__, __LINE__);
        return 0.0;
    }
    return draws_.takeFirst();
}
