#include "look/screenlayout.h"

#include "look/layout.h"

#include "platform/x11frame.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

std::optional<QRect> &display_override()
{
    static std::optional<QRect> pinned;
    return pinned;
}

// Where the frame around a kind of window comes from.
enum class FrameSource {
    none,            // no window manager (or no window system): no frame
    ask_in_advance,  // the X window manager tells the frame of a window before it is shown
    first_framed,    // learned from the first screen of the kind once it has been framed
};

FrameSource &frame_source()
{
    static FrameSource source = FrameSource::none;
    return source;
}

// Window managers frame a resizable window, a fixed-size one (no resize handles) and a maximised one
// (often no borders at all) each in their own way.
enum class FrameKind { resizable, fixed, maximised };

FrameKind frame_kind(const QWidget *window)
{
    if (window->windowState().testFlag(Qt::WindowMaximized))
        return FrameKind::maximised;
    return window->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint) ? FrameKind::fixed : FrameKind::resizable;
}

// What the window manager adds around each kind of window; nothing until it is known.
std::optional<QMargins> &known_margins(FrameKind kind)
{
    static std::optional<QMargins> margins[3];
    return margins[static_cast<int>(kind)];
}

QSize outer_to_client(const QWidget *window, QSize outer)
{
    const QMargins m = frame_margins(window);
    return {outer.width() - m.left() - m.right(), outer.height() - m.top() - m.bottom()};
}

// A window like those of the kind, created but never shown, for the window manager to be asked about.
std::unique_ptr<QMainWindow> model_window(FrameKind kind)
{
    auto model = std::make_unique<QMainWindow>();
    if (kind == FrameKind::fixed) {
        model->setWindowFlags(model->windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
        model->setFixedSize(64, 64);
    }
    return model;
}

// The question about the first screen's kind, asked at start-up: the manager answers it while that screen is
// being built, instead of while the program waits.
struct EarlyQuestion
{
    FrameKind kind;
    std::unique_ptr<QMainWindow> model;
    std::unique_ptr<x11_frame::FrameQuestion> question;
};

std::optional<EarlyQuestion> &early_question()
{
    static std::optional<EarlyQuestion> early;
    return early;
}

void ask_early(FrameKind kind)
{
    EarlyQuestion early{kind, model_window(kind), nullptr};
    early.question = std::make_unique<x11_frame::FrameQuestion>(early.model.get(), kind == FrameKind::maximised);
    early_question() = std::move(early);
}

std::optional<QMargins> ask_in_advance(FrameKind kind)
{
    std::optional<EarlyQuestion> &early = early_question();
    if (early && early->kind == kind) {
        const std::optional<QMargins> answer = early->question->answer();
        early.reset();
        return answer;
    }
    return x11_frame::frame_in_advance(model_window(kind).get(), kind == FrameKind::maximised);
}

// Watches a screen placed while the frame of its kind was not known: once the window manager has framed it
// (or another screen of its kind has taught the frame meanwhile), it is placed again so that its outer frame
// is where it should be. It looks for a while after each showing.
class FrameWatch : public QObject
{
public:
    static constexpr QLatin1StringView name{"frame_watch"};

    FrameWatch(QWidget *window, std::function<void(QWidget *)> place_again)
        : QObject(window), window_(window), place_again_(std::move(place_again))
    {
        setObjectName(name);
        poll_.setInterval(10);
        connect(&poll_, &QTimer::timeout, this, [this] { look(); });
        window->installEventFilter(this);
        if (window->isVisible())
            poll_.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Show) {
            looks_ = 0;
            poll_.start();
        }
        return false;
    }

private:
    void look()
    {
        const FrameKind kind = frame_kind(window_);
        if (!known_margins(kind)) {
            const QWindow *handle = window_->windowHandle();
            if (!window_->isVisible() || !handle || handle->frameMargins().isNull()) {
                if (++looks_ > 300)  // not framed after a few seconds: look again at the next showing
                    poll_.stop();
                return;
            }
            known_margins(kind) = handle->frameMargins();
        }
        poll_.stop();
        window_->removeEventFilter(this);
        place_again_(window_);
        deleteLater();
    }

    QWidget *window_;
    std::function<void(QWidget *)> place_again_;
    QTimer poll_;
    int looks_ = 0;
};

// Sizes a window's client area; a window of fixed size keeps a fixed size.
void resize_client(QWidget *window, QSize client)
{
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(client);
    else
        window->resize(client);
}

// After placing a screen: where its frame is still to be learned, watch for it.
void learn_when_framed(QWidget *window, std::function<void(QWidget *)> place_again)
{
    if (frame_source() != FrameSource::first_framed || known_margins(frame_kind(window)) ||
        window->findChild<QObject *>(FrameWatch::name, Qt::FindDirectChildrenOnly))
        return;
    new FrameWatch(window, std::move(place_again));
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
    const FrameKind kind = frame_kind(window);
    std::optional<QMargins> &known = known_margins(kind);
    if (!known && frame_source() == FrameSource::ask_in_advance) {
        known = ask_in_advance(kind);
        if (!known)
            frame_source() = FrameSource::first_framed;  // the manager did not answer: learn it from the screens
    }
    return known.value_or(QMargins());
}

void learn_frame_margins()
{
    for (const FrameKind kind : {FrameKind::resizable, FrameKind::fixed, FrameKind::maximised})
        known_margins(kind).reset();
    early_question().reset();
    // Only a real window system draws frames. No window is shown and nothing is waited for here: without a
    // window manager there is no frame; an X window manager is asked about each kind of window, about the
    // title screen's kind at once and answering while it is built, about the others when the first screen of
    // that kind is placed; otherwise the first screen of each kind is placed again once framed.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        switch (x11_frame::window_manager()) {
        case x11_frame::Manager::none:
            frame_source() = FrameSource::none;
            break;
        case x11_frame::Manager::answers_in_advance:
            frame_source() = FrameSource::ask_in_advance;
            ask_early(FrameKind::resizable);  // the title screen's kind
            break;
        case x11_frame::Manager::frames_only_when_shown:
            frame_source() = FrameSource::first_framed;
            break;
        }
    } else {
        frame_source() = platform == QLatin1String("wayland") ? FrameSource::first_framed : FrameSource::none;
    }
    if (frame_source() == FrameSource::none)
        for (const FrameKind kind : {FrameKind::resizable, FrameKind::fixed, FrameKind::maximised})
            known_margins(kind) = QMargins();
}

void fill_screen(QMainWindow *window, std::function<void()> lay_out)
{
    const QRect display = display_geometry();
    window->move(display.topLeft());  // a top-level window's position is that of its frame
    resize_client(window, outer_to_client(window, display.size()));
    learn_when_framed(window, [lay_out](QWidget *framed) {
        fill_screen(static_cast<QMainWindow *>(framed));
        if (lay_out)
            lay_out();
    });
}

void declare_maximised(QWidget *window)
{
    if (!display_override())
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void size_and_center(QWidget *window, QSize outer)
{
    resize_client(window, outer_to_client(window, outer));
    center_on_screen(window);
    learn_when_framed(window, [outer](QWidget *framed) { size_and_center(framed, outer); });
}

void size_client_and_center(QMainWindow *window, QSize client)
{
    const int menu_height = window->height() - client_size(window).height();
    resize_client(window, client + QSize(0, menu_height));
    center_on_screen(window);
    learn_when_framed(window, [client](QWidget *framed) {
        size_client_and_center(static_cast<QMainWindow *>(framed), client);
    });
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

void place_over(QWidget *dialog, const QWidget *parent)
{
    dialog->adjustSize();
    const QRect display = display_geometry();
    QRect placed(QPoint(), dialog->frameGeometry().size());
    placed.moveCenter(parent ? parent->window()->frameGeometry().center() : display.center());
    placed.moveLeft(
        std::clamp(placed.left(), display.left(), std::max(display.left(), display.right() - placed.width())));
    placed.moveTop(
        std::clamp(placed.top(), display.top(), std::max(display.top(), display.bottom() - placed.height())));
    dialog->move(placed.topLeft());
}

void place_low_over(QWidget *dialog, const QWidget *parent)
{
    place_over(dialog, parent);
    if (!parent)
        return;
    const QRect window = parent->window()->frameGeometry();
    const QRect display = display_geometry();
    const int height = dialog->frameGeometry().height();
    const int bottom = std::min(window.bottom(), display.bottom()) - window.height() / 40;
    dialog->move(dialog->x(), std::max(display.top(), bottom + 1 - height));
}

QSize client_size(const QMainWindow *window)
{
    int menu_height = 0;
    if (const QWidget *menu = window->menuWidget(); menu && !menu->isHidden()) {
        // a menu bar takes the menus' font for the display when it is polished: measure it with that font
        menu->ensurePolished();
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
