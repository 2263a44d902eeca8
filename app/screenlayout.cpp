#include "app/screenlayout.h"

#include "app/layout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace {

std::optional<QRect> &display_override()
{
    static std::optional<QRect> pinned;
    return pinned;
}

// What the window manager adds around a resizable window and around a fixed-size one (no resize handles).
QMargins &known_margins(bool fixed)
{
    static QMargins resizable;
    static QMargins fixed_size;
    return fixed ? fixed_size : resizable;
}

bool has_fixed_size(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

QSize outer_to_client(const QWidget *window, QSize outer)
{
    const QMargins m = frame_margins(window);
    return {outer.width() - m.left() - m.right(), outer.height() - m.top() - m.bottom()};
}

QMargins probe_margins(bool fixed)
{
    QMainWindow probe;
    probe.setGeometry(0, 0, 64, 64);
    probe.setWindowOpacity(0.0);  // where the window system can, nobody sees the probe
    if (fixed) {
        probe.setWindowFlags(probe.windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
        probe.setFixedSize(64, 64);
    }
    probe.show();
    QElapsedTimer clock;
    clock.start();
    QMargins margins;
    while (clock.elapsed() < 300 && margins.isNull()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
        margins = probe.windowHandle() ? probe.windowHandle()->frameMargins() : QMargins();
    }
    probe.hide();
    return margins;
}

} // namespace

QRect display_geometry()
{
    if (display_override())
        return *display_override();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

void set_display_override(std::optional<QRect> display)
{
    display_override() = display;
}

QMargins frame_margins(const QWidget *window)
{
    return known_margins(has_fixed_size(window));
}

void learn_frame_margins()
{
    // Only a real window system draws frames; the margins show once the window manager has framed a probe.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland"))
        return;
    known_margins(false) = probe_margins(false);
    known_margins(true) = probe_margins(true);
}

void fill_screen(QMainWindow *window)
{
    const QRect display = display_geometry();
    window->move(display.topLeft());  // a top-level window's position is that of its frame
    window->resize(outer_to_client(window, display.size()));
}

void declare_maximised(QWidget *window)
{
    if (!display_override())
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void size_and_center(QWidget *window, QSize outer)
{
    window->resize(outer_to_client(window, outer));
    center_on_screen(window);
}

void center_on_screen(QWidget *window)
{
    const QRect display = display_geometry();
    const QMargins m = frame_margins(window);
    const int outer_width = window->width() + m.left() + m.right();
    const int outer_height = window->height() + m.top() + m.bottom();
    window->move(display.left() + (display.width() - outer_width) / 2,
                 display.top() + (display.height() - outer_height) / 2);
}

QSize client_size(const QMainWindow *window)
{
    int menu_height = 0;
    if (const QWidget *menu = window->menuWidget(); menu && !menu->isHidden()) {
        const int wrapped = menu->heightForWidth(window->width());
        menu_height = wrapped > 0 ? wrapped : menu->sizeHint().height();
    }
    return {window->width(), window->height() - menu_height};
}

void place_control(QWidget *control, qint16 width, qint16 height, qint16 left, qint16 top)
{
    control->resize(width, control->height());
    control->resize(control->width(), height);
    control->move(left, control->y());
    control->move(control->x(), top);
}

void place_fractional(QWidget *control, double left, double top, double width, double height)
{
    place_control(control, to_pixels(width), to_pixels(height), to_pixels(left), to_pixels(top));
}
