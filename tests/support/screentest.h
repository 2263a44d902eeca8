#pragma once

#include "app/messagebox.h"
#include "app/screen.h"
#include "support/fastpacer.h"

#include <QList>
#include <QRect>
#include <QTest>

#include <deque>

// Everything a screen test needs around the real screens: a pinned display, a fast pacer,
// message boxes answered from a script, and an end of program that is noted instead of quitting.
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
};

// Waits (bounded) until the screen is the active window and its activate actions have run.
bool activate(Screen *screen);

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
