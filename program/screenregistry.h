#pragma once

#include "app/datafolder.h"

#include <QString>

// Tells the screen operations how to make every screen of the program. The learner and progress screens get `data`;
// the score and records screens share one RecordsSession on `data` for the run. Rows and answers that cannot be
// written to `data` wait in the spool folder `spool` (this account's, see spool_folder_of()).
void register_all_screens(const DataFolder &data, const QString &spool);
// The account's spool folder, from the environment.
QString account_spool_folder();
