// Starts a program on the X display and watches it from outside: the time until its main window (the first
// top-level window at least half the display wide and high) is mapped and until it shows something (the pixel
// at its centre is no longer what the display showed there before), how many top-level windows it maps in all,
// and its resident memory once it has settled. Then ends it.
// Usage: startup_watch settle_ms program [arguments...]
// Prints one line: mapped_ms painted_ms rss_kib windows frame_x frame_y frame_width frame_height
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <sys/wait.h>

namespace {

using Clock = std::chrono::steady_clock;

double msecs_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long rss_kib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The pixel at (x, y) of the root window as the X server has it now.
uint32_t pixel_at(xcb_connection_t *c, xcb_window_t root, int16_t x, int16_t y)
{
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, 1, 1, ~0u), nullptr),
        &std::free);
    if (!image || xcb_get_image_data_length(image.get()) < 4)
        return 0;
    uint32_t value = 0;
    std::memcpy(&value, xcb_get_image_data(image.get()), 4);
    return value & 0xFFFFFF;
}

bool override_redirect(xcb_connection_t *c, xcb_window_t window)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
    return !attributes || attributes->override_redirect;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_watch settle_ms program [arguments...]\n");
        return 2;
    }
    const int settle_ms = std::atoi(argv[1]);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "startup_watch: no X display\n");
        return 2;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t root = screen->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::_Exit(127);
    }

    const auto cx = static_cast<int16_t>(screen->width_in_pixels / 2);
    const auto cy = static_cast<int16_t>(screen->height_in_pixels / 2);
    const uint32_t before = pixel_at(c, root, cx, cy);

    // Mapped: the window manager's frame of the main window, or the window itself without a window manager.
    double mapped = -1;
    xcb_window_t window = XCB_NONE;
    int windows = 0;
    int16_t x = 0, y = 0;
    uint16_t width = 0, height = 0;
    while (mapped < 0) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(c), &std::free);
        if (!event) {
            if (xcb_connection_has_error(c) || waitpid(child, nullptr, WNOHANG) == child || msecs_since(start) > 20000) {
                std::fprintf(stderr, "startup_watch: no window appeared\n");
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY)
            continue;
        const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event.get());
        if (map->override_redirect || override_redirect(c, map->window))
            continue;
        ++windows;
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, map->window), nullptr), &std::free);
        if (geometry && 2 * geometry->width >= screen->width_in_pixels &&
            2 * geometry->height >= screen->height_in_pixels) {
            mapped = msecs_since(start);
            window = map->window;
        }
    }

    // Painted: the middle of the display changes from what it showed before the window came.
    double painted = -1;
    while (painted < 0 && msecs_since(start) < 20000) {
        if (pixel_at(c, root, cx, cy) != before)
            painted = msecs_since(start);
        else
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    // Settle, counting any further top-level window the program shows meanwhile.
    while (msecs_since(start) < painted + settle_ms) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(c), &std::free);
        if (!event) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event.get());
            if (!map->override_redirect && !override_redirect(c, map->window) && map->window != window)
                ++windows;
        }
    }
    const long rss = rss_kib(child);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    if (geometry) {
        x = geometry->x;
        y = geometry->y;
        width = geometry->width;
        height = geometry->height;
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(c);
    std::printf("%.1f %.1f %ld %d %d %d %d %d\n", mapped, painted, rss, windows, x, y, width, height);
    return 0;
}
