#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

enum class PinQuestion { current, new_pin, again };

// The teacher's PIN dialog: a big modal box with one masked field that takes digits alone; OK needs 4 to 8.
class PinDialog : public QDialog
{
    Q_OBJECT

public:
    PinDialog(QWidget *parent, PinQuestion question);

    QString pin() const;

    QLabel *lblsetumei = nullptr;   // what to type
    QLineEdit *txtpin = nullptr;
    QLabel *lblkotowari = nullptr;  // shown when a key that is no digit was refused
    QPushButton *cmdok = nullptr;
    QPushButton *cmdcancel = nullptr;

private:
    void make_controls(PinQuestion question);
};

// Asks in a PinDialog; nothing when the teacher cancels. The PIN returned is well formed.
std::optional<QString> ask_pin(QWidget *parent, PinQuestion question);

// Tests answer here instead of the dialog; nullptr restores the dialog.
using PinResponder = std::function<std::optional<QString>(PinQuestion)>;
void set_pin_responder(PinResponder responder);
