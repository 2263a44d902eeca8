// Screens in real X windows (a virtual X display of the test's own, with openbox when asked for): start-up
// shows no window but the title screen, every outer frame is where the layout rules put it, and every screen
// was laid out from the client height it really has once the window manager has framed it.
// With --late-frame the test itself stands in for a window manager that tells a window's frame only after the
// window is shown, as some do: it names itself on the root window, offers _NET_FRAME_EXTENTS but no frame requests,
// and writes a shown screen's frame onto it when the test says so. Such a report then comes as late as it may.
// Usage: frame_test [--openbox | --late-frame] [QtTest options]. Without Xvfb (or openbox) the tests report
// themselves skipped.
#include "app/appstate.h"
#include "app/screenops.h"
#include "app/startup.h"
#include "exercises/within10/within10screen.h"
#include "look/layout.h"
#include "look/screenlayout.h"
#include "platform/x11frame.h"
#include "screens/score/frmtokuten.h"
#include "screens/title/frmhyosi.h"
#include "support/screentest.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QDir>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <cstdlib>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr QSize display_size(1024, 768);

pid_t spawn(const QStringList &command, int keep_fd = -1)
{
    const pid_t child = fork();
    if (child == 0) {
        std::vector<QByteArray> args;
        for (const QString &a : command)
            args.push_back(a.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (keep_fd < 0) {
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
        }
        execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    return child;
}

// The virtual display (and window manager) the tests run on; empty when they cannot be started.
struct XSession
{
    pid_t xvfb = -1;
    pid_t manager = -1;
    QString skip_reason;

    bool start(bool with_openbox)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
            skip_reason = QStringLiteral("Xvfb is not installed");
            return false;
        }
        if (with_openbox && QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
            skip_reason = QStringLiteral("openbox is not installed");
            return false;
        }
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0)
            return false;
        xvfb = spawn({QStringLiteral("Xvfb"), QStringLiteral("-displayfd"), QString::number(pipe_fds[1]),
                      QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("%1x%2x24").arg(display_size.width()).arg(display_size.height()),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")},
                     pipe_fds[1]);
        close(pipe_fds[1]);
        char number[16] = {};
        const ssize_t got = read(pipe_fds[0], number, sizeof number - 1);
        close(pipe_fds[0]);
        if (got <= 0) {
            skip_reason = QStringLiteral("Xvfb did not start");
            return false;
        }
        qputenv("DISPLAY", QByteArray(":") + QByteArray(number).trimmed());
        qputenv("QT_QPA_PLATFORM", "xcb");
        if (with_openbox)
            manager = spawn({QStringLiteral("openbox"), QStringLiteral("--sm-disable")});
        return true;
    }

    ~XSession()
    {
        for (const pid_t child : {manager, xvfb})
            if (child > 0) {
                kill(child, SIGTERM);
                waitpid(child, nullptr, 0);
            }
    }
};

// A window manager in name only, on a connection of its own: it reparents nothing and draws no frame, and tells a
// window's frame only when frame() is called.
class LateFrameManager
{
public:
    LateFrameManager() : c_(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const xcb_window_t root = screen->root;
        check_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, check_, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t supporting = atom("_NET_SUPPORTING_WM_CHECK");
        for (const xcb_window_t window : {root, check_})
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, supporting, XCB_ATOM_WINDOW, 32, 1, &check_);
        extents_ = atom("_NET_FRAME_EXTENTS");
        const xcb_atom_t supported[] = {extents_};  // and no _NET_REQUEST_FRAME_EXTENTS
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 1, supported);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // all done on the server
    }
    ~LateFrameManager() { xcb_disconnect(c_); }

    // Tells the frame of a shown window, as a manager does once it has framed it.
    void frame(QWidget *window, QMargins frame)
    {
        const uint32_t extents[] = {uint32_t(frame.left()), uint32_t(frame.right()), uint32_t(frame.top()),
                                    uint32_t(frame.bottom())};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), extents_, XCB_ATOM_CARDINAL,
                            32, 4, extents);
        xcb_flush(c_);
    }

private:
    xcb_atom_t atom(const char *name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(name)), name), nullptr), &std::free);
        return reply ? reply->atom : XCB_NONE;
    }

    xcb_connection_t *c_;
    xcb_window_t check_ = XCB_NONE;
    xcb_atom_t extents_ = XCB_NONE;
};

XSession *session = nullptr;
bool with_openbox = false;
LateFrameManager *late_manager = nullptr;

// Counts the top-level windows mapped on the display from its own connection: with a window manager the frames
// it maps around each window, without one the windows themselves. Override-redirect windows (menus, tips) are
// not counted.
class MapCounter
{
public:
    MapCounter() : c_(xcb_connect(nullptr, nullptr))
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root, XCB_CW_EVENT_MASK, &mask);
        round_trip();
    }
    ~MapCounter() { xcb_disconnect(c_); }

    int mapped()
    {
        round_trip();
        while (xcb_generic_event_t *event = xcb_poll_for_event(c_)) {
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (!map->override_redirect)
                    windows_.insert(map->window);
            }
            std::free(event);
        }
        return static_cast<int>(windows_.size());
    }

private:
    void round_trip()
    {
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // a round trip
    }

    xcb_connection_t *c_;
    QSet<xcb_window_t> windows_;
};

// Shown and, with a window manager, framed (the frame is there and the screen has settled into it).
bool framed(QWidget *window)
{
    const bool shown = QTest::qWaitForWindowExposed(window, 3000);
    if (with_openbox && !QTest::qWaitFor([&] { return !window->windowHandle()->frameMargins().isNull(); }, 3000))
        return false;
    QTest::qWait(200);  // a placing after framing, if any, has arrived
    return shown;
}

QRect display_rect()
{
    return QRect(QPoint(0, 0), display_size);
}

} // namespace

class FrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { use_data_folder(QString()); }
    void start_up_shows_the_title_screen_alone();
    void full_display_screens_cover_it_and_lay_out_from_their_real_client();
    void fixed_size_screen_is_centred_frame_and_all();
    void late_frame_places_the_screens_again();

private:
    QTemporaryDir folder_;
};

void FrameTest::initTestCase()
{
    if (!session->skip_reason.isEmpty())
        QSKIP(qPrintable(session->skip_reason));
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), display_rect());
    if (with_openbox) {
        QVERIFY(QTest::qWaitFor(
            [] { return x11_frame::window_manager() == x11_frame::Manager::answers_in_advance; }, 5000));
        // openbox names itself before it has finished starting: wait until it answers
        QWidget model;
        QVERIFY(QTest::qWaitFor([&] { return x11_frame::frame_in_advance(&model, false).has_value(); }, 10000));
    }
    else if (late_manager)
        QCOMPARE(x11_frame::window_manager(), x11_frame::Manager::frames_only_when_shown);
    else
        QCOMPARE(x11_frame::window_manager(), x11_frame::Manager::none);
    use_data_folder(folder_.path());  // records files, if any, go to a folder of the test's own
}

void FrameTest::start_up_shows_the_title_screen_alone()
{
    ScreenTestEnv env(display_rect());
    set_display_override(std::nullopt);  // the real display
    MapCounter windows;
    start_program();
    auto *title = static_cast<frmhyosi *>(screens().loaded(ScreenName::title));
    QVERIFY(title);
    QVERIFY(framed(title));
    QCOMPARE(windows.mapped(), 1);
    QCOMPARE(title->frameGeometry(), display_rect());
    QCOMPARE(title->layout_scale(), layout_scale(client_size(title).height()));
}

void FrameTest::full_display_screens_cover_it_and_lay_out_from_their_real_client()
{
    ScreenTestEnv env(display_rect());
    set_display_override(std::nullopt);
    learn_frame_margins();

    auto *title = static_cast<frmhyosi *>(screens().open(ScreenName::title));
    QVERIFY(framed(title));
    QCOMPARE(title->frameGeometry(), display_rect());
    QCOMPARE(title->layout_scale(), layout_scale(client_size(title).height()));
    screens().close(ScreenName::title);

    // fixed border: a frame without resize handles
    auto *score = static_cast<frmtokuten *>(screens().open(ScreenName::score, drill_ended(7)));
    QVERIFY(framed(score));
    QCOMPARE(score->frameGeometry(), display_rect());
    const int u = height_unit(client_size(score).height());
    QCOMPARE(score->Label2->geometry(), QRect(2 * u, 2 * u, 2 * u, 2 * u));
    screens().close(ScreenName::score);

    auto *game = static_cast<frm1nentasu *>(screens().open(frm1nentasu::name));
    QVERIFY(framed(game));
    QCOMPARE(game->frameGeometry(), display_rect());
    QCOMPARE(game->client_height(), client_size(game).height());
}

void FrameTest::fixed_size_screen_is_centred_frame_and_all()
{
    ScreenTestEnv env(display_rect());
    set_display_override(std::nullopt);
    learn_frame_margins();
    app_state().records_enabled = true;
    Screen *records = screens().open(ScreenName::records);
    QVERIFY(framed(records));
    const QRect outer(QPoint(0, 0), QSize(640, 480));
    QCOMPARE(records->frameGeometry(), outer.translated(display_rect().center() - outer.center()));
}

// A frame told only after the screens are shown: the first screen of each kind (a resizable and a fixed border)
// is placed again for it, to cover the display frame and all, and a later screen of the kind is placed for the
// frame from the start.
void FrameTest::late_frame_places_the_screens_again()
{
    if (!late_manager)
        QSKIP("needs --late-frame");
    ScreenTestEnv env(display_rect());
    set_display_override(std::nullopt);
    learn_frame_margins();
    const QMargins frame(3, 22, 5, 4);

    auto *title = static_cast<frmhyosi *>(screens().open(ScreenName::title));
    QVERIFY(QTest::qWaitForWindowExposed(title));
    QTest::qWait(100);
    QCOMPARE(title->size(), display_size);  // no frame known yet: the window fills the display
    late_manager->frame(title, frame);
    const QSize framed_client = display_size.shrunkBy(frame);
    QVERIFY2(QTest::qWaitFor([&] { return title->size() == framed_client; }, 3000),
             qPrintable(QStringLiteral("%1x%2").arg(title->width()).arg(title->height())));
    QCOMPARE(title->windowHandle()->frameGeometry().size(), display_size);
    // its controls are placed again for the client area the frame leaves, not the display's
    QVERIFY(QTest::qWaitFor([&] { return title->layout_scale() == layout_scale(client_size(title).height()); }, 3000));
    screens().close(ScreenName::title);

    // the title screen's kind is known now: the next one is placed for its frame at once
    title = static_cast<frmhyosi *>(screens().open(ScreenName::title));
    QCOMPARE(title->size(), framed_client);
    screens().close(ScreenName::title);

    // a fixed border: a kind of its own, still unknown
    auto *score = static_cast<frmtokuten *>(screens().open(ScreenName::score, drill_ended(7)));
    QVERIFY(QTest::qWaitForWindowExposed(score));
    QTest::qWait(100);
    QCOMPARE(score->size(), display_size);
    late_manager->frame(score, frame);
    QVERIFY(QTest::qWaitFor([&] { return score->size() == framed_client; }, 3000));
    const int u = height_unit(client_size(score).height());
    QCOMPARE(score->Label2->geometry(), QRect(2 * u, 2 * u, 2 * u, 2 * u));
    screens().close(ScreenName::score);
}

int main(int argc, char *argv[])
{
    std::vector<char *> test_args;
    bool late = false;
    for (int i = 0; i < argc; ++i) {
        if (QLatin1String(argv[i]) == QLatin1String("--openbox"))
            with_openbox = true;
        else if (QLatin1String(argv[i]) == QLatin1String("--late-frame"))
            late = true;
        else
            test_args.push_back(argv[i]);
    }
    XSession x;
    session = &x;
    std::optional<LateFrameManager> manager;
    if (!x.start(with_openbox))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (late)
        late_manager = &manager.emplace();  // before Qt connects, which reads what the manager offers once
    int count = static_cast<int>(test_args.size());
    QApplication app(count, test_args.data());
    QApplication::setQuitOnLastWindowClosed(false);
    FrameTest test;
    return QTest::qExec(&test, count, test_args.data());
}

#include "frame_test.moc"
