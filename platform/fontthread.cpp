#include "platform/fontthread.h"

#include "platform/worker.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace {

// fontconfig is safe to use from several threads; the screens' thread only waits for the reader before the
// first font is asked for. Joined at exit at the latest.
Worker &font_reader()
{
    static Worker reader;
    return reader;
}

} // namespace

void begin_reading_fonts()
{
    Worker &reader = font_reader();
    reader.join();
    try {
        reader = Worker([] { FcInit(); });
    } catch (const std::system_error &) {
        // no thread to be had: Qt reads the configuration itself when the first font is asked for
    }
}

void finish_reading_fonts()
{
    font_reader().join();
}
