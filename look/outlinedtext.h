#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QString>

#include <optional>

class QPainter;
class QPointF;

// Light text on a light background (yellow on cyan, green on cream, silver on white) keeps its colour and gets a
// dark rim around every glyph, so that it reads at 4.5:1 or better, as the rim stands against the background.

// The contrast ratio of two colours, from 1 (the same light) to 21 (black on white), as WCAG reckons it.
double contrast_ratio(QColor a, QColor b);

// Whether text in `fill` on `background` needs the rim to read.
bool needs_rim(QColor fill, QColor background);

// Draws one line of text in the painter's font from `baseline` on, as QPainter::drawText does, in `fill`; with a
// dark rim where `fill` does not read on `background`.
void draw_outlined_text(QPainter &painter, QPointF baseline, const QString &text, QColor fill, QColor background);

// A one-line label that draws its text so, once it knows the colour it stands on.
// Its drawing is kept as a picture until the text, its look or its size changes: large digits are filled from
// their outlines on every paint otherwise, and the bouncing game moves ten of them ten times a second.
class OutlinedLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    void set_background(QColor background);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paint_text(QPainter &painter) const;

    std::optional<QColor> background_;
    QPixmap drawn_;
    QString drawn_text_;  // what drawn_ shows; a null drawn_ is drawn anew
    Qt::Alignment drawn_alignment_;
};
