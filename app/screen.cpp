#include "app/screen.h"

#include "app/pacer.h"
#include "app/screenops.h"
#include "look/look.h"
#include "look/screenlayout.h"
#include "look/stage.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// One icon for the whole program, which every screen shows. It is drawn straight from its picture: Qt's own SVG
// icons load the image plugins at start-up and keep every window's pixmaps in the pixmap cache.
void give_program_icon()
{
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(svg_icon(QStringLiteral(":/pictures/icon.svg")));
}

} // namespace

Screen::Screen(ScreenName name) : name_(name)
{
    scale_menus_to_display(display_geometry().height());
}

QWidget *Screen::set_stage_area(QWidget *area)
{
    setCentralWidget(area);
    stage_ = make_stage(area);
    return stage_;
}

QSize Screen::place_stage()
{
    return ::place_stage(stage_, client_size(this));
}

QRect Screen::stage_inside_frame(int border) const
{
    return inside_side_frame(stage_->geometry(), client_size(this).width(), border);
}

bool Screen::pause_open(int seconds)
{
    const QPointer<Screen> self(this);
    pause_seconds(seconds);
    return self && !self->closed_;
}

void Screen::set_default_button(QAbstractButton *button)
{
    default_button_ = button;
}

bool Screen::preview_key(QKeyEvent *event)
{
    // F10 opens the menu bar, as desktop users expect, whatever control has the focus
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        if (QMenuBar *bar = menuWidget() ? qobject_cast<QMenuBar *>(menuWidget()) : nullptr;
            bar && !bar->actions().isEmpty()) {
            bar->setActiveAction(bar->actions().constFirst());
            return true;
        }
        return false;
    }
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // a focused push button takes Enter itself: the pupil pressed what the focus shows
    auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
    if (focused && !focused->isCheckable() && focused->window() == this) {
        if (!event->isAutoRepeat())
            focused->click();
        return true;
    }
    if (default_button_ && default_button_->isVisible() && default_button_->isEnabled()) {
        if (!event->isAutoRepeat())
            default_button_->click();
        return true;
    }
    return false;
}

bool Screen::has_menu_shortcut(const QKeyEvent *event) const
{
    const QKeySequence pressed(event->keyCombination());
    const QList<QAction *> actions = findChildren<QAction *>();
    return std::any_of(actions.begin(), actions.end(), [&pressed](const QAction *action) {
        return action->isEnabled() && action->shortcuts().contains(pressed);
    });
}

void Screen::request_activation()
{
    activation_due_ = true;
    // Queued, so that the handler that opened the screen finishes first.
    QTimer::singleShot(0, this, [this] {
        if (!activation_due_ || closed_ || !isVisible())
            return;
        activation_due_ = false;
        activate_actions();
    });
}

void Screen::close_box()
{
    screens().close(name_);
}

bool Screen::event(QEvent *event)
{
    // coming back from another of the program's screens (a modal one, say) is an activation
    if (event->type() == QEvent::WindowActivate && !closed_ && screens().note_activation(this))
        request_activation();
    return QMainWindow::event(event);
}

// The program's icon comes once the first screen has been painted. A window manager reads an icon's pixels (four
// sizes, 87 KiB) before it maps a window that has one: under openbox that kept the title screen 2-5 ms longer
// off the display. The first window gets the icon a moment after it shows; those opened later, as they are made.
void Screen::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (QApplication::windowIcon().isNull() && windowHandle())
        windowHandle()->installEventFilter(this);
}

bool Screen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, qApp, give_program_icon);  // after the paint this exposure brings
    }
    return QMainWindow::eventFilter(watched, event);
}

void Screen::closeEvent(QCloseEvent *event)
{
    if (!closed_) {
        event->ignore();  // the screen operations decide: close, or hide for a screen that asks for it
        close_box();
        return;
    }
    QMainWindow::closeEvent(event);
}

void Screen::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    screens().note_hidden(this);
    Q_EMIT left();
}
