#pragma once

#include "records/progress.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>

// The one-page letter to a pupil's parents (A4, portrait): the name, the period, the points chart, each exercise's
// drills and mean (the pupil's row of the class overview, `exercises` in their order) and the problems most often
// answered wrong, in a friendly layout. Its text is real text in an embedded font, so that it can be searched and
// copied. `made`: the day printed at the foot.
struct ParentsPage
{
    PupilProgress progress;
    OverviewRow row;
    QStringList exercises;
    QDate made;
};

QByteArray pupil_pdf(const ParentsPage &content);
