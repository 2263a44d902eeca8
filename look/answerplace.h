// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label that holds one typed digit. While it is empty it shows where the digit will stand: a dashed frame of a
// digit's size in its own colour, drawn solid when the next digit goes here, so a child sees both places before
// typing and which one comes next.
class AnswerPlaceLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    void set_next(bool next);
    bool is_next() const { return next_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool next_ = false;
};
