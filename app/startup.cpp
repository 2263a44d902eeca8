#include "app/startup.h"

#include "app/appstate.h"
#include "app/cues.h"
#include "app/fonts.h"
#include "app/look.h"
#include "app/screenlayout.h"
#include "app/screenops.h"
#include "app/settings.h"
#include "platform/fontthread.h"
#include "platform/process.h"

#include <QCoreApplication>

QString program_folder()
{
    return QCoreApplication::applicationDirPath();
}

DataFolder choose_data_folder()
{
    return DataFolder{program_folder()};
}

QString cue_folder()
{
    return program_folder();
}

void start_program()
{
    ignore_file_size_signal();
    set_cue_folder(cue_folder());
    load_settings(app_state());
    learn_frame_margins();
    finish_reading_fonts();
    map_font_faces();
    use_program_style();
    screens().open(ScreenName::title);
}
