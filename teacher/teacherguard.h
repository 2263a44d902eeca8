#pragma once

class QWidget;

// What pupils must not do asks for the teacher's PIN first: switching the records table, erasing records,
// deleting learners, the progress screen and its exports.

// True at once while no PIN is set. Otherwise asks for the PIN: true when it is right; false when the teacher
// cancels, or when it is wrong, which a message box then says. The caller changes nothing on false.
bool teacher_allows(QWidget *parent);

// The records screen's menu for teachers. Each says its outcome in a message box (a cancelled question says
// nothing) and changes nothing unless it says it did.
// A new PIN, typed twice: while one is set, that one first (teacher_allows).
void set_teacher_pin(QWidget *parent);
// The PIN set now (teacher_allows); then there is none. Nothing while none is set.
void remove_teacher_pin(QWidget *parent);
