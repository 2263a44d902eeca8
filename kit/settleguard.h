#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

class QMainWindow;

// Keeps the rest of the click or key press that opened a screen off its controls: a double-click on a button
// that opens an exercise lands its second click where an answer button of the new screen lies. Presses that
// began before the screen was shown, and those within the platform's double-click interval after, never reach
// the screen's controls. The menu bar, F10, Tab and shortcuts are left alone.
class SettleGuard final : public QObject
{
public:
    explicit SettleGuard(QMainWindow *screen);

    // The screen has just been shown: it settles from now on.
    void start();

    // The clock the settle time is measured with, in milliseconds (nullptr: a monotonic clock), and the settle
    // time (nullopt: the platform's double-click interval). Tests set both.
    static void set_clock(std::function<qint64()> clock);
    static void set_settle_ms(std::optional<int> ms);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool guards(const QObject *watched) const;
    bool settling() const;

    QMainWindow *screen_;
    bool started_ = false;
    qint64 shown_at_ = 0;
    QPointer<QWidget> focus_before_press_;  // where a swallowed press took the focus from
    Qt::MouseButtons let_through_buttons_;  // pressed on the screen once it had settled
    QSet<int> let_through_keys_;            // the same for keys
};
