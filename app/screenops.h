#pragma once

#include "app/catalogue.h"
#include "app/handoff.h"

#include <QObject>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>

class Screen;

// Opens, loads, hides and closes the screens by name, and ends the program when no screen is left.
// Screens never construct one another: they ask here.
class ScreenOps : public QObject
{
    Q_OBJECT

public:
    // Makes the screen with what the screen opening it hands over.
    using Factory = std::function<Screen *(const Handoff &)>;

    void register_screen(ScreenName name, Factory factory);

    // Creates the screen (its constructor runs the load actions) unless loaded, then shows it and brings it to the
    // front. The handoff goes to a screen that is made now; a loaded screen keeps what it was made with.
    Screen *open(ScreenName name, const Handoff &handoff = {});
    // As open; returns when the screen is hidden or closed. Other screens take no input meanwhile.
    void open_modal(ScreenName name, const Handoff &handoff = {});
    // Creates the screen without showing it; a loaded screen is left alone.
    Screen *load(ScreenName name, const Handoff &handoff = {});
    // Runs the closing actions and destroys the screen; nothing happens when it is not loaded.
    void close(ScreenName name);
    void hide(ScreenName name);

    Screen *loaded(ScreenName name) const;

    // Opens the screen of the drill's catalogue entry (0 <= drill.index < catalogue_size()), handing it the drill.
    Screen *open_exercise(const DrillStart &drill);

    // All screens vanish at once, no closing actions run, and the program ends.
    void end_program();
    bool program_ended() const { return ended_; }

    // What ending does after the screens are gone; by default the application's event loops quit.
    void set_end_action(std::function<void()> action);

    // Tests: destroy every screen now and start over.
    void reset();

    // Called by a screen when it becomes active; true when this counts as an activation
    // (coming from another of the program's screens, or the first time), false on a return from another application.
    bool note_activation(Screen *screen);
    // A hidden screen is no longer the active one: showing it again is an activation.
    void note_hidden(Screen *screen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void install_key_preview();
    void destroy_later(Screen *screen);
    void destroy_closed();
    void schedule_end_check();
    void check_program_end();

    std::map<ScreenName, Factory> factories_;
    std::map<ScreenName, QPointer<Screen>> loaded_;
    QList<QPointer<Screen>> closed_screens_;  // closed, waiting until no handler of theirs can be paused
    QPointer<Screen> last_active_;
    std::function<void()> end_action_;
    bool ended_ = false;
    bool filter_installed_ = false;
    QTimer *end_check_ = nullptr;  // after the event under way: is any screen still visible?
};

ScreenOps &screens();
