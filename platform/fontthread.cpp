#include "platform/fontthread.h"

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

namespace {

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

void finish_reading_fonts()
{
    font_reader().finish();
}
