#pragma once

#include "app/catalogue.h"
#include "app/drill.h"
#include "app/filechooser.h"
#include "app/handoff.h"
#include "app/messagebox.h"
#include "app/screen.h"
#include "app/screenops.h"
#include "support/fastpacer.h"
#include "teacher/pindialog.h"

#include <QList>
#include <QStringList>
#include <QRect>
#include <QTest>

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

class QListWidget;

// Everything a screen test needs around the real screens: a pinned display, a fast pacer, message boxes, PIN
// dialogs, open and save dialogs answered from a script, an end of program that is noted instead of quitting, and
// exercise screens that take presses as soon as they are shown.
class ScreenTestEnv
{
public:
    explicit ScreenTestEnv(QRect display = QRect(0, 0, 1024, 768));
    ~ScreenTestEnv();

    // Answers for the next message boxes, in order; a box with no answer left fails the test.
    void answer(MessageAnswer next) { answers.push_back(next); }

    QList<MessageRequest> boxes;    // every box shown, in order
    std::deque<MessageAnswer> answers;
    int ends = 0;                   // times end_program ran
    FastPacer pacer;
    std::function<void(const MessageRequest &)> on_box;  // runs as each box shows, before it is answered

    // The PINs typed into the next PIN dialogs, in order; nothing is キャンセル. A dialog with no answer left
    // fails the test.
    void answer_pin(std::optional<QString> next) { pin_answers.push_back(std::move(next)); }
    QList<PinQuestion> pin_questions;  // every PIN dialog asked, in order
    std::deque<std::optional<QString>> pin_answers;

    // The files the next open dialogs pick, in order; empty is a cancel. A dialog with no answer left fails the test.
    void choose_file(const QString &path) { chosen_files.push_back(path); }
    std::deque<QString> chosen_files;

    // The paths the next save dialogs answer, in order; empty is a cancel. A dialog with no answer left fails the test.
    void save_as(const QString &path) { save_paths.push_back(path); }
    std::deque<QString> save_paths;
    QList<SaveRequest> save_requests;  // every save dialog asked, in order
};

// The screens read and write their data files in `path` (empty: the folder start-up chooses), from now on and in
// every ScreenTestEnv made later.
void use_data_folder(const QString &path);

// A display on which `screen` gets a client area `client_height` pixels high (569: the design reference).
// Measured on the screen itself (its menu bar), before the test's own environment exists; it is not activated.
QRect display_for_client_height(ScreenName screen, int width, int client_height);

// Waits (bounded) until the screen is the active window and its activate actions have run.
bool activate(Screen *screen);

// Opens the screen through the screen operations, handing it `handoff`, and waits until it is active.
template <typename T>
T *open_screen(ScreenName name, const Handoff &handoff = {})
{
    auto *screen = static_cast<T *>(screens().open(name, handoff));
    activate(screen);
    return screen;
}

// The first catalogue entry whose screen is `screen` and whose sign is `sign` (any sign when empty).
int entry_of(ScreenName screen, const QString &sign = {});

// What the score screen is handed when a drill of catalogue entry `index` for `learner` ends with `right` right
// answers.
Handoff drill_ended(int right, const Learner &learner = {}, int index = 0);
// Opens the exercise screen of catalogue entry `index` for `learner`, as the title screen starts it, and waits
// until it is active.
template <typename T>
T *open_exercise(int index, const Learner &learner = {})
{
    auto *screen = static_cast<T *>(screens().open_exercise(drill_of_entry(index, learner)));
    activate(screen);
    return screen;
}

// Starts catalogue entry `index` as a pupil does: the title screen, the list, はじめる. Returns the exercise
// screen once it is active (its first problem drawn), or nullptr.
Screen *start_from_title(int index);

template <typename T>
T *start_from_title(int index)
{
    return static_cast<T *>(start_from_title(index));
}

// Every control lies inside the screen's client area (reported by name otherwise).
void verify_inside_client_area(const Screen *screen, const QList<QWidget *> &controls);

// Buttons in rows of `per_row`, left to right: each keeps its spacing, none on top of its left neighbour.
void verify_rows_apart(const QList<QWidget *> &buttons, int per_row);

template <typename Control, std::size_t N>
QList<QWidget *> widgets(const std::array<Control *, N> &controls)
{
    return QList<QWidget *>(controls.begin(), controls.end());
}

// The texts of a list box's rows, top to bottom.
QStringList list_rows(const QListWidget *list);

// Presses a key where the keyboard focus is, as a user would.
void press_key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Lets queued work (activations, deferred closes) run.
void settle();

template <typename T>
T *control(QWidget *screen, const char *name)
{
    T *found = screen ? screen->findChild<T *>(QLatin1String(name)) : nullptr;
    if (!found)
        QTest::qFail(qPrintable(QStringLiteral("no control ") + QLatin1String(name)), __FILE__, __LINE__);
    return found;
}
