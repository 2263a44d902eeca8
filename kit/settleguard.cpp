#include "kit/settleguard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStyleHints>

namespace {

std::function<qint64()> &clock_override()
{
    static std::function<qint64()> clock;
    return clock;
}

std::optional<int> &settle_override()
{
    static std::optional<int> ms;
    return ms;
}

qint64 now_ms()
{
    if (clock_override())
        return clock_override()();
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

// Keys that answer or press a control; F10, Tab and chords open menus, move the focus or run shortcuts.
bool answer_key(const QKeyEvent *key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return key->key() != Qt::Key_F10 && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab;
}

} // namespace

SettleGuard::SettleGuard(QMainWindow *screen) : QObject(screen), screen_(screen)
{
    // on the application, ahead of the screens' key preview, so that a swallowed key answers nothing
    qApp->installEventFilter(this);
}

void SettleGuard::start()
{
    started_ = true;
    shown_at_ = now_ms();
    let_through_buttons_ = {};
    let_through_keys_.clear();
}

void SettleGuard::set_clock(std::function<qint64()> clock)
{
    clock_override() = std::move(clock);
}

void SettleGuard::set_settle_ms(std::optional<int> ms)
{
    settle_override() = ms;
}

bool SettleGuard::settling() const
{
    const int settle =
        settle_override().value_or(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    return started_ && now_ms() - shown_at_ < settle;
}

bool SettleGuard::guards(const QObject *watched) const
{
    if (!watched->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(watched);
    if (widget->window() != screen_)
        return false;
    const QWidget *menu = screen_->menuWidget();
    return !menu || (widget != menu && !menu->isAncestorOf(widget));
}

bool SettleGuard::eventFilter(QObject *watched, QEvent *event)
{
    // A press swallowed here takes its release along, and so does one that began on another screen; a key
    // held down from before keeps repeating into nothing.
    switch (event->type()) {
    case QEvent::FocusOut:
        // Qt moves the focus to a pressed control before any filter sees the press
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason && guards(watched) && settling())
            focus_before_press_ = static_cast<QWidget *>(watched);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!guards(watched))
            return false;
        if (settling()) {
            if (focus_before_press_)  // so that not even the focus frame moves
                focus_before_press_->setFocus(Qt::OtherFocusReason);
            focus_before_press_ = nullptr;
            return true;
        }
        let_through_buttons_ |= static_cast<QMouseEvent *>(event)->button();
        return false;
    }
    case QEvent::MouseButtonRelease:
        return guards(watched) && !(let_through_buttons_ & static_cast<QMouseEvent *>(event)->button());
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!answer_key(key) || !guards(watched))
            return false;
        if (key->isAutoRepeat())
            return !let_through_keys_.contains(key->key());
        if (settling())
            return true;
        let_through_keys_.insert(key->key());
        return false;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        return answer_key(key) && guards(watched) && !let_through_keys_.contains(key->key());
    }
    default:
        return false;
    }
}
