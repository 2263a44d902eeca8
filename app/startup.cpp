#include "app/startup.h"

#include "app/appstate.h"
#include "app/fonts.h"
#include "app/look.h"
#include "app/screenlayout.h"
#include "app/screenops.h"
#include "app/settings.h"
#include "records/datafile.h"

#include <QApplication>
#include <QDir>

namespace {

QString &pinned_folder()
{
    static QString folder;
    return folder;
}

} // namespace

void set_program_folder(const QString &folder)
{
    pinned_folder() = folder;
}

QString program_folder()
{
    return pinned_folder().isEmpty() ? QCoreApplication::applicationDirPath() : pinned_folder();
}

void enter_program_folder()
{
    QDir::setCurrent(program_folder());
}

void start_program()
{
    map_font_faces();
    use_program_style();
    ignore_file_size_signal();
    enter_program_folder();
    load_settings(app_state());
    learn_frame_margins();
    screens().open(ScreenName::title);
}
