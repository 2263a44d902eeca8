#pragma once

#include "records/datafolder.h"

#include <QString>
#include <QStringList>

// The learner list and records files ("s1*.dat") that a build before the user's data folder kept beside its
// executable, copied into `to` when `to` holds none yet, so that a pupil's records follow the program. Copied
// once: afterwards `to` holds data files. Never moves, deletes or overwrites a file. Returns the names copied.
QStringList copy_earlier_data_files(const QString &from, const DataFolder &to);
