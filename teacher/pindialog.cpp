#include "teacher/pindialog.h"

#include "look/fonts.h"
#include "look/look.h"
#include "look/screenlayout.h"
#include "teacher/teacherpin.h"
#include "teacher/teachertexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

PinResponder &responder()
{
    static PinResponder installed;
    return installed;
}

QString question_text(PinQuestion question)
{
    switch (question) {
    case PinQuestion::current:
        return teacher_texts::ask_current();
    case PinQuestion::new_pin:
        return teacher_texts::ask_new();
    case PinQuestion::again:
        break;
    }
    return teacher_texts::ask_again();
}

// The dialog's sizes are the desktop's; a tall display (4K) takes them larger, as its menus.
double grown()
{
    return desktop_scale(display_geometry().height());
}

QPushButton *big_button(const QString &caption, QColor fill, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setFont(gothic(18 * grown(), true));
    button->setMinimumSize(qRound(200 * grown()), qRound(64 * grown()));
    colour_button(button, fill);
    return button;
}

} // namespace

PinDialog::PinDialog(QWidget *parent, PinQuestion question) : QDialog(parent)
{
    setWindowTitle(teacher_texts::pin_title());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    fill_background(this, QColor(0xFF, 0xFF, 0xE0));
    make_controls(question);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void PinDialog::make_controls(PinQuestion question)
{
    lblsetumei = named(new QLabel(question_text(question), this), QStringLiteral("lblsetumei"));
    lblsetumei->setFont(gothic(18 * grown(), true));
    lblsetumei->setWordWrap(true);
    auto *hint = named(new QLabel(teacher_texts::digits_hint(), this), QStringLiteral("lblketa"));
    hint->setFont(gothic(14 * grown()));

    txtpin = named(new QLineEdit(this), QStringLiteral("txtpin"));
    txtpin->setFont(gothic(32 * grown(), true));
    txtpin->setEchoMode(QLineEdit::Password);
    txtpin->setAlignment(Qt::AlignCenter);
    txtpin->setMaxLength(pin_max_digits);
    txtpin->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(pin_max_digits)), txtpin));
    txtpin->setMinimumWidth(qRound(360 * grown()));

    lblkotowari = named(new QLabel(teacher_texts::digits_only(), this), QStringLiteral("lblkotowari"));
    lblkotowari->setFont(gothic(14 * grown(), true));
    colour_label(lblkotowari, QColor(0xFF, 0x00, 0x00));
    QSizePolicy keep_room = lblkotowari->sizePolicy();
    keep_room.setRetainSizeWhenHidden(true);  // the box does not jump when it shows
    lblkotowari->setSizePolicy(keep_room);
    lblkotowari->hide();

    cmdok = named(big_button(teacher_texts::ok_button(), QColor(0x00, 0xFF, 0x00), this), QStringLiteral("cmdok"));
    cmdcancel = named(big_button(teacher_texts::cancel_button(), QColor(0xFF, 0xFF, 0xFF), this),
                      QStringLiteral("cmdcancel"));
    cmdok->setDefault(true);
    cmdok->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(qRound(24 * grown()));
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdcancel);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(QMargins(32, 28, 32, 28) * grown());
    column->setSpacing(qRound(14 * grown()));
    column->addWidget(lblsetumei);
    column->addWidget(hint);
    column->addWidget(txtpin);
    column->addWidget(lblkotowari);
    column->addLayout(buttons);

    connect(txtpin, &QLineEdit::textChanged, this, [this] { cmdok->setEnabled(pin_is_well_formed(pin())); });
    connect(txtpin, &QLineEdit::inputRejected, lblkotowari, &QWidget::show);
    connect(txtpin, &QLineEdit::textEdited, lblkotowari, &QWidget::hide);
    connect(cmdok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString PinDialog::pin() const
{
    return txtpin->text();
}

std::optional<QString> ask_pin(QWidget *parent, PinQuestion question)
{
    if (responder())
        return responder()(question);
    PinDialog dialog(parent, question);
    place_over(&dialog, parent);
    if (dialog.exec() != QDialog::Accepted || !pin_is_well_formed(dialog.pin()))
        return std::nullopt;
    return dialog.pin();
}

void set_pin_responder(PinResponder installed)
{
    responder() = std::move(installed);
}
