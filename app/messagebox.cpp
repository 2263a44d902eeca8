#include "app/messagebox.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

MessageResponder &responder()
{
    static MessageResponder installed;
    return installed;
}

MessageAnswer show_box(QWidget *parent, const MessageRequest &request)
{
    if (responder())
        return responder()(request);
    QMessageBox box(parent);
    box.setWindowTitle(request.title);
    QString text = request.text;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    if (request.buttons == MessageButtons::ok) {
        box.setIcon(QMessageBox::Information);
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return MessageAnswer::ok;
    }
    box.setIcon(QMessageBox::Question);
    QPushButton *yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    box.setDefaultButton(request.default_answer == MessageAnswer::no ? no : yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? MessageAnswer::yes : MessageAnswer::no;
}

} // namespace

void message_ok(QWidget *parent, const QString &text, const QString &title)
{
    show_box(parent, {text, title, MessageButtons::ok});
}

bool ask_yes_no(QWidget *parent, const QString &text, const QString &title)
{
    return show_box(parent, {text, title, MessageButtons::yes_no, MessageAnswer::yes}) == MessageAnswer::yes;
}

bool ask_before_destroying(QWidget *parent, const QString &text, const QString &title)
{
    return show_box(parent, {text, title, MessageButtons::yes_no, MessageAnswer::no}) == MessageAnswer::yes;
}

void set_message_responder(MessageResponder installed)
{
    responder() = std::move(installed);
}
