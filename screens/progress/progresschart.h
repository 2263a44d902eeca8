#pragma once

#include "records/progress.h"

#include <QFont>

class QChart;

// A pupil's points per drill over time: one line per exercise in the order the drills first met it, a point per
// finished drill (x: the drill's end in milliseconds since the epoch, y: its points), the period's days along the
// bottom (a QCategoryAxis over the same milliseconds), 0 to 100 up the side. Used by the screen and, at print
// sizes, by the parents' page; `font` sets the text size.
QChart *make_points_chart(const PupilProgress &progress, const QFont &font);
