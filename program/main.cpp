#include "app/screenops.h"
#include "app/startup.h"
#include "platform/fontthread.h"
#include "program/screenregistry.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    begin_reading_fonts();
    QApplication app(argc, argv);
    // The screen operations end the program when no screen is left, hidden records screen or not.
    QApplication::setQuitOnLastWindowClosed(false);
    register_all_screens(choose_data_folder());
    start_program();
    const int code = QApplication::exec();
    screens().reset();
    return code;
}
