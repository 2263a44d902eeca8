// Compiled into every test program: tests never need a display, also when run by hand outside ctest.
#include <QByteArray>
#include <QtGlobal>

namespace {

void use_offscreen_platform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(use_offscreen_platform)
