#pragma once

#include "app/catalogue.h"

#include <QMainWindow>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;

// A caption and a close box, no minimise or maximise button.
inline constexpr Qt::WindowFlags no_min_max_window = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
// The same with a fixed border: no resize handles.
inline constexpr Qt::WindowFlags fixed_border_window = no_min_max_window | Qt::MSWindowsFixedSizeDialogHint;

// Base of every top-level screen: its name for the screen operations, its activate actions,
// the default button for Enter, and whether it has been closed (for handlers resuming after a pause).
class Screen : public QMainWindow
{
    Q_OBJECT

public:
    explicit Screen(ScreenName name);

    ScreenName screen_name() const { return name_; }

    // Set once the screen operations have closed the screen; it is destroyed when control returns to the event loop.
    bool is_closed() const { return closed_; }

    // pause_seconds, then true while this screen is still open. A handler that gets false returns at once.
    bool pause_open(int seconds);

    // Enter presses this button unless the focus is on another push button.
    void set_default_button(QAbstractButton *button);

    // Sees every key press meant for a control of this screen, before that control; true swallows the key.
    virtual bool preview_key(QKeyEvent *event);

    // The key is the shortcut of one of the screen's enabled menu items.
    bool has_menu_shortcut(const QKeyEvent *event) const;

    // Runs the activate actions once control is back in the event loop, unless the screen is gone by then.
    void request_activation();

    // The design's area on the client area, holding the controls (none: the screen has no stage).
    QWidget *stage() const { return stage_; }

Q_SIGNALS:
    void left();  // hidden or closed

protected:
    // Makes `area` the central widget, which paints the screen's background across the whole client area, and
    // returns the stage on it that the screen's controls go on: the design's area, centred on a wide display.
    QWidget *set_stage_area(QWidget *area);
    // Puts the stage on the client area as it is now and returns its size: the room the controls are placed and
    // kept in, the client area's height.
    QSize place_stage();
    // The stage clear of a frame `border` pixels wide along the client area's side edges, in the stage's pixels.
    QRect stage_inside_frame(int border) const;

    // Runs each time the screen becomes the program's active window, after the opening handler has returned.
    virtual void activate_actions() {}
    // The closing actions of the screen operations' close (only screens that have any override this).
    virtual void closing_actions() {}
    // The window's close box; by default the screen is closed.
    virtual void close_box();

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class ScreenOps;
    ScreenName name_;
    bool closed_ = false;
    bool activation_due_ = false;
    QPointer<QAbstractButton> default_button_;
    QWidget *stage_ = nullptr;
};
