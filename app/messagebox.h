#pragma once

#include <QString>

#include <functional>

class QWidget;

// The program's own message boxes: Japanese buttons, CR line breaks shown as line breaks.

enum class MessageButtons { ok, yes_no };
enum class MessageAnswer { ok, yes, no };

struct MessageRequest
{
    QString text;   // as the program wrote it, CR line breaks included
    QString title;
    MessageButtons buttons;
    MessageAnswer default_answer = MessageAnswer::ok;  // the button Enter presses: ok, yes or no
    int points = 0;  // a pupil's box: the size of its text and its button; 0: a plain box, the desktop's size
};

void message_ok(QWidget *parent, const QString &text, const QString &title);
// A box a pupil may meet, in hiragana: its text as large as the screens' buttons on this display (the desktop's
// size is made for adults and is tiny on a large display).
void message_for_pupil(QWidget *parent, const QString &text, const QString &title);
// A question a pupil may meet, at a pupil's size as message_for_pupil: true on はい; Enter is はい, Esc いいえ.
bool ask_pupil(QWidget *parent, const QString &text, const QString &title);
bool ask_yes_no(QWidget *parent, const QString &text, const QString &title);  // true on はい; Enter is はい
// For a question whose はい destroys data: Enter and Esc both answer いいえ. True on はい.
bool ask_before_destroying(QWidget *parent, const QString &text, const QString &title);

// Tests answer boxes here instead of the user; nullptr restores the real boxes.
using MessageResponder = std::function<MessageAnswer(const MessageRequest &)>;
void set_message_responder(MessageResponder responder);
