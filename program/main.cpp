#include "app/screenops.h"
#include "app/startup.h"
#include "platform/fontthread.h"
#include "program/screenregistry.h"
#include "records/learnerlist.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    begin_reading_fonts();
    QApplication app(argc, argv);
    // The screen operations end the program when no screen is left, hidden records screen or not.
    QApplication::setQuitOnLastWindowClosed(false);
    const DataFolder data = choose_data_folder();
    // what a copy that died while writing left behind, before any screen reads the files
    LearnerList::tidy_files(data);
    register_all_screens(data);
    start_program();
    const int code = QApplication::exec();
    screens().reset();
    return code;
}
