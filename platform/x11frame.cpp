#include "platform/x11frame.h"

#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <memory>

namespace x11_frame {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A window manager answers a frame request at once; this only bounds a manager that never does.
constexpr std::chrono::milliseconds answer_limit{250};

xcb_connection_t *connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t root_window(xcb_connection_t *c)
{
    int screen = 0;
    char *host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen && roots.rem > 1; ++i)
        xcb_screen_next(&roots);
    return roots.data ? roots.data->root : XCB_NONE;
}

struct Atoms
{
    xcb_atom_t supporting_wm_check = XCB_NONE;
    xcb_atom_t supported = XCB_NONE;
    xcb_atom_t request_frame_extents = XCB_NONE;
    xcb_atom_t frame_extents = XCB_NONE;
    xcb_atom_t state = XCB_NONE;
    xcb_atom_t maximised_vert = XCB_NONE;
    xcb_atom_t maximised_horz = XCB_NONE;
};

Atoms atoms(xcb_connection_t *c)
{
    constexpr int count = 7;
    const char *names[count] = {"_NET_SUPPORTING_WM_CHECK",   "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                                "_NET_FRAME_EXTENTS",         "_NET_WM_STATE",  "_NET_WM_STATE_MAXIMIZED_VERT",
                                "_NET_WM_STATE_MAXIMIZED_HORZ"};
    xcb_intern_atom_cookie_t cookies[count];
    for (int i = 0; i < count; ++i)
        cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(names[i])), names[i]);
    xcb_atom_t found[count] = {};
    for (int i = 0; i < count; ++i) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr), &std::free);
        found[i] = reply ? reply->atom : XCB_NONE;
    }
    return {found[0], found[1], found[2], found[3], found[4], found[5], found[6]};
}

Reply<xcb_get_property_reply_t> property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                                         uint32_t length)
{
    return {xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, length), nullptr), &std::free};
}

// The window a running manager names on the root window, which names itself the same way (a stale name
// left by a manager that has gone does not).
bool manager_running(xcb_connection_t *c, xcb_window_t root, const Atoms &a)
{
    const auto named_by = [&](xcb_window_t window) -> xcb_window_t {
        const auto reply = property(c, window, a.supporting_wm_check, XCB_ATOM_WINDOW, 1);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
            return XCB_NONE;
        return *static_cast<xcb_window_t *>(xcb_get_property_value(reply.get()));
    };
    const xcb_window_t check = named_by(root);
    return check != XCB_NONE && named_by(check) == check;
}

bool supports(xcb_connection_t *c, xcb_window_t root, xcb_atom_t supported, xcb_atom_t wanted)
{
    const auto reply = property(c, root, supported, XCB_ATOM_ATOM, 4096);
    if (!reply || reply->format != 32)
        return false;
    const auto *list = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (list[i] == wanted)
            return true;
    return false;
}

} // namespace

Manager window_manager()
{
    xcb_connection_t *c = connection();
    if (!c)
        return Manager::none;
    const xcb_window_t root = root_window(c);
    const Atoms a = atoms(c);
    if (root == XCB_NONE || !manager_running(c, root, a))
        return Manager::none;
    return supports(c, root, a.supported, a.request_frame_extents) ? Manager::answers_in_advance
                                                                   : Manager::frames_only_when_shown;
}

FrameQuestion::FrameQuestion(QWidget *window, bool maximised) : asked_(std::chrono::steady_clock::now())
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    window_ = static_cast<xcb_window_t>(window->winId());  // the native window, still unmapped
    const xcb_window_t root = root_window(c);
    const Atoms a = atoms(c);
    frame_extents_ = a.frame_extents;

    // A window that will be shown maximised says so before it is mapped, as Qt's own windows do.
    if (maximised) {
        const xcb_atom_t states[] = {a.maximised_vert, a.maximised_horz};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, a.state, XCB_ATOM_ATOM, 32, 2, states);
    }
    // The manager writes the frame it would draw onto the window itself, without mapping it.
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window_;
    request.type = a.request_frame_extents;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(c);
}

std::optional<QMargins> FrameQuestion::answer() const
{
    xcb_connection_t *c = connection();
    if (!c || window_ == XCB_NONE)
        return std::nullopt;
    const auto deadline = asked_ + answer_limit;
    do {
        const auto reply = property(c, window_, frame_extents_, XCB_ATOM_CARDINAL, 4);
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 16) {
            const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
            // left, right, top, bottom
            return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        }
        QThread::usleep(500);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::optional<QMargins> frame_in_advance(QWidget *window, bool maximised)
{
    return FrameQuestion(window, maximised).answer();
}

} // namespace x11_frame
