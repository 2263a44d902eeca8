#pragma once

#include "records/progress.h"

#include <QByteArray>
#include <QDate>

class QPainter;
class QRect;

// The one-page letter to a pupil's parents (A4, portrait): the name, the period, the points chart and the problems
// most often answered wrong, in a friendly layout. Its text is real text in an embedded font, so that it can be
// searched and copied. `made`: the day printed at the foot.
QByteArray pupil_pdf(const PupilProgress &progress, QDate made);

// Draws that page into `page` (device pixels of `painter`); the PDF and the picture tools share it.
void draw_pupil_page(QPainter &painter, const QRect &page, const PupilProgress &progress, QDate made);
