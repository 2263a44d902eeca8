#include "teacher/teacherguard.h"

#include "app/messagebox.h"
#include "teacher/pindialog.h"
#include "teacher/teacherpin.h"
#include "teacher/teachertexts.h"

#include <QGuiApplication>

#include <optional>

namespace {

// The hash takes a moment to work out: the pointer shows that the program is busy meanwhile.
template <typename Work>
bool while_busy(Work work)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = work();
    QGuiApplication::restoreOverrideCursor();
    return done;
}

void tell(QWidget *parent, const QString &text)
{
    message_ok(parent, text, teacher_texts::pin_title());
}

// The new PIN typed twice alike and stored; `done` is said when it is.
void store_new_pin(QWidget *parent, const QString &done)
{
    const std::optional<QString> first = ask_pin(parent, PinQuestion::new_pin);
    if (!first)
        return;
    const std::optional<QString> again = ask_pin(parent, PinQuestion::again);
    if (!again)
        return;
    if (*again != *first)
        tell(parent, teacher_texts::not_the_same());
    else
        tell(parent, while_busy([&] { return store_teacher_pin(*first); }) ? done : teacher_texts::not_saved());
}

} // namespace

bool teacher_allows(QWidget *parent)
{
    if (!teacher_pin_is_set())
        return true;
    const std::optional<QString> pin = ask_pin(parent, PinQuestion::current);
    if (!pin)
        return false;
    if (while_busy([&] { return teacher_pin_matches(*pin); }))
        return true;
    tell(parent, teacher_texts::wrong_pin());
    return false;
}

void set_teacher_pin(QWidget *parent)
{
    const bool was_set = teacher_pin_is_set();
    if (teacher_allows(parent))
        store_new_pin(parent, was_set ? teacher_texts::pin_changed() : teacher_texts::pin_set());
}

void remove_teacher_pin(QWidget *parent)
{
    if (!teacher_pin_is_set() || !teacher_allows(parent))
        return;
    tell(parent, clear_teacher_pin() ? teacher_texts::pin_removed() : teacher_texts::not_saved());
}
