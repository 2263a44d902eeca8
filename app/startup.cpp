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

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

namespace {

QString &pinned_folder()
{
    static QString folder;
    return folder;
}

// fontconfig is safe to use from several threads; the screens' thread only waits for the reader before the
// first font is asked for.
struct FontReader
{
    std::thread thread;
    void finish()
    {
        if (thread.joinable())
            thread.join();
    }
    ~FontReader() { finish(); }
};

FontReader &font_reader()
{
    static FontReader reader;
    return reader;
}

} // namespace

void begin_reading_fonts()
{
    FontReader &reader = font_reader();
    reader.finish();
    try {
        reader.thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // no thread to be had: Qt reads the configuration itself when the first font is asked for
    }
}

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
    ignore_file_size_signal();
    enter_program_folder();
    load_settings(app_state());
    learn_frame_margins();
    font_reader().finish();
    map_font_faces();
    use_program_style();
    screens().open(ScreenName::title);
}
