#include "app/screenlayout.h"

#include "app/layout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

namespace {

std::optional<QRect> &display_override()
{
    static std::optional<QRect> pinned;
    return pinned;
}

QMargins &known_margins()
{
    static QMargins margins;
    return margins;
}

QSize outer_to_client(QSize outer)
{
    const QMargins m = known_margins();
    return {outer.width() - m.left() - m.right(), outer.height() - m.top() - m.bottom()};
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

QMargins frame_margins()
{
    return known_margins();
}

void learn_frame_margins()
{
    // Only a real window system draws frames; the margins show once the window manager has framed the probe.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland"))
        return;
    QMainWindow probe;
    probe.setAttribute(Qt::WA_DontShowOnScreen, false);
    probe.setGeometry(0, 0, 64, 64);
    probe.show();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        const QMargins m = probe.windowHandle() ? probe.windowHandle()->frameMargins() : QMargins();
        if (!m.isNull()) {
            known_margins() = m;
            break;
        }
    }
    probe.hide();
}

void fill_screen(QMainWindow *window)
{
    const QRect display = display_geometry();
    window->move(display.topLeft());  // a top-level window's position is that of its frame
    window->resize(outer_to_client(display.size()));
}

void declare_maximised(QWidget *window)
{
    if (!display_override())
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void size_and_center(QWidget *window, QSize outer)
{
    window->resize(outer_to_client(outer));
    center_on_screen(window);
}

void center_on_screen(QWidget *window)
{
    const QRect display = display_geometry();
    const QMargins m = known_margins();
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
