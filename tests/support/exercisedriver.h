#pragma once

#include "app/screen.h"
#include "support/recordingplayer.h"
#include "support/screentest.h"
#include "support/scriptedrandom.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

// One catalogue entry of an exercise as the tests expect it: its list text and sign, and the driver's problem with
// its right and wrong answers as the answer history writes them.
struct DrivenEntryTexts
{
    const char *list_text;
    const char *sign;
    const char *problem;
    const char *right;
    const char *wrong;
};

// What a test needs to know of one exercise to work it as a pupil does, so that checks shared by every
// exercise stay free of any one screen. Every answer meets the same problem, drawn afresh each time.
struct ExerciseDriver
{
    QList<double> (*problem)(bool adding) = nullptr;  // draws that make the problem, for the entry's sign
    QList<double> praise = {};  // what a right answer draws before the next problem
    // Answers the problem right or wrong as a pupil does, scripting the boxes a wrong answer brings up.
    void (*answer)(QWidget *screen, bool adding, bool right, ScreenTestEnv &env) = nullptr;
    const char *back_item = nullptr;  // the menu item back to the title screen
    bool back_while_judging = false;  // false: the item waits until the answer under way is over
    QString moving = {};      // names of controls that move about by themselves, crossing one another
    QStringList on_picture = {};  // labels that stand on a picture by design (a counter on its banner)
    // The control a right answer presses first, and where (empty: its middle).
    QString (*first_press)(bool adding) = nullptr;
    QPoint first_press_at = {};
    // A key that takes effect on a fresh problem (Qt::Key_unknown: the exercise is worked with the mouse alone).
    Qt::Key key = Qt::Key_unknown;
    QString long_answer = {}; // where answers are typed: an answer far longer than any right one
    QList<DrivenEntryTexts> entries = {};  // the exercise's catalogue entries, in order
};

// "cmd1(3)": element 3 of the control array cmd1.
QString array_element(const char *base, int index);

// Clicks the screen's control of that name, at `at` or its middle; fails the test when there is none.
void click_control(QWidget *screen, const QString &name, QPoint at = {});

// Stops the screen's timers, so that what moves stands still for a check and draws nothing unscripted.
void hold_still(QWidget *screen);

// A catalogue entry started from the title screen as a pupil starts it, its problems scripted by `driver`.
// `on_title` runs once the title screen is up, before the entry starts. An empty driver starts nothing.
struct DrivenEntry
{
    DrivenEntry(int index, const ExerciseDriver &entry_driver, QRect display = QRect(0, 0, 1024, 768),
                const std::function<void()> &on_title = {});

    // Answers the current problem; `more`: the next problem is scripted too.
    void answer(bool right, bool more = true);

    ScreenTestEnv env;
    RecordingPlayer player;
    int entry;
    const ExerciseDriver &driver;
    bool adding;
    ScreenDraws draws;
    QPointer<Screen> screen;
};
