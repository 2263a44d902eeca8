#include "app/screenops.h"

#include "app/pacer.h"
#include "app/screen.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

ScreenOps &screens()
{
    static ScreenOps ops;
    return ops;
}

void ScreenOps::register_screen(ScreenName name, Factory factory)
{
    factories_[name] = std::move(factory);
}

Screen *ScreenOps::loaded(ScreenName name) const
{
    const auto found = loaded_.find(name);
    return found == loaded_.end() ? nullptr : found->second.data();
}

Screen *ScreenOps::load(ScreenName name, const Handoff &handoff)
{
    if (Screen *screen = loaded(name))
        return screen;
    const auto factory = factories_.find(name);
    Q_ASSERT(factory != factories_.end());
    install_key_preview();
    Screen *screen = factory->second(handoff);
    loaded_[name] = screen;
    return screen;
}

Screen *ScreenOps::open(ScreenName name, const Handoff &handoff)
{
    Screen *screen = load(name, handoff);
    screen->show();
    screen->raise();
    screen->activateWindow();
    // Shown means made active: the activate actions run, whether or not the window system reports it.
    note_activation(screen);
    screen->request_activation();
    return screen;
}

void ScreenOps::open_modal(ScreenName name, const Handoff &handoff)
{
    Screen *screen = load(name, handoff);
    screen->setWindowModality(Qt::ApplicationModal);
    QPointer<Screen> watched(screen);
    QEventLoop loop;
    connect(screen, &Screen::left, &loop, &QEventLoop::quit);
    connect(screen, &QObject::destroyed, &loop, &QEventLoop::quit);
    open(name);
    if (watched && watched->isVisible() && !watched->is_closed() && !ended_)
        loop.exec();
}

void ScreenOps::close(ScreenName name)
{
    Screen *screen = loaded(name);
    loaded_.erase(name);
    if (!screen || screen->closed_)
        return;
    screen->closing_actions();
    screen->closed_ = true;
    screen->hide();
    destroy_later(screen);
    schedule_end_check();
}

void ScreenOps::hide(ScreenName name)
{
    if (Screen *screen = loaded(name)) {
        screen->hide();
        schedule_end_check();
    }
}

Screen *ScreenOps::open_exercise(const DrillStart &drill)
{
    return open(catalogue_entry(drill.index).screen, for_drill(drill));
}

void ScreenOps::end_program()
{
    ended_ = true;
    set_program_ending(true);
    for (auto &[name, screen] : loaded_) {
        if (!screen)
            continue;
        screen->closed_ = true;
        screen->hide();
        destroy_later(screen);
    }
    loaded_.clear();
    if (end_action_)
        end_action_();
    else
        QCoreApplication::exit(0);
}

void ScreenOps::set_end_action(std::function<void()> action)
{
    end_action_ = std::move(action);
}

void ScreenOps::reset()
{
    for (auto &[name, screen] : loaded_)
        delete screen.data();
    loaded_.clear();
    for (const QPointer<Screen> &screen : std::as_const(closed_screens_))
        delete screen.data();
    closed_screens_.clear();
    last_active_ = nullptr;
    if (end_check_)
        end_check_->stop();
    ended_ = false;
    set_program_ending(false);
}

bool ScreenOps::note_activation(Screen *screen)
{
    if (last_active_ == screen)
        return false;
    last_active_ = screen;
    return true;
}

void ScreenOps::destroy_later(Screen *screen)
{
    // A handler of this screen may still be on the stack, in its click or paused: destroy it only
    // when control is back in the event loop and no pause is under way.
    closed_screens_.append(screen);
    after_pauses([this] { QTimer::singleShot(0, this, [this] { destroy_closed(); }); });
}

void ScreenOps::destroy_closed()
{
    for (const QPointer<Screen> &screen : std::as_const(closed_screens_))
        if (screen)
            screen->deleteLater();
    closed_screens_.clear();
}

void ScreenOps::note_hidden(Screen *screen)
{
    if (last_active_ == screen)
        last_active_ = nullptr;
}

void ScreenOps::install_key_preview()
{
    if (filter_installed_ || !qApp)
        return;
    qApp->installEventFilter(this);
    filter_installed_ = true;
}

bool ScreenOps::eventFilter(QObject *watched, QEvent *event)
{
    // A text box would keep Ctrl+X (cut) and Ctrl+K for itself: the screen's menu shortcuts win.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
        auto *screen = qobject_cast<Screen *>(static_cast<QWidget *>(watched)->window());
        if (screen && screen->has_menu_shortcut(static_cast<QKeyEvent *>(event))) {
            event->ignore();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // A key is delivered to the focused control and then passed up to its parents: preview it once, at the first.
    QWidget *focus = QApplication::focusWidget();
    const bool first_delivery = focus ? widget == focus : widget->isWindow();
    auto *screen = qobject_cast<Screen *>(widget->window());
    if (!first_delivery || !screen || screen->closed_)
        return false;
    return screen->preview_key(static_cast<QKeyEvent *>(event));
}

void ScreenOps::schedule_end_check()
{
    if (!end_check_) {
        end_check_ = new QTimer(this);
        end_check_->setSingleShot(true);
        end_check_->setInterval(0);
        connect(end_check_, &QTimer::timeout, this, [this] { check_program_end(); });
    }
    end_check_->start();
}

void ScreenOps::check_program_end()
{
    if (ended_)
        return;
    // No visible screen left: end, even when a hidden screen (the records screen) is still loaded.
    for (const auto &[name, screen] : loaded_)
        if (screen && screen->isVisible())
            return;
    end_program();
}
