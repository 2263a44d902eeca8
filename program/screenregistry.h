#pragma once

#include "app/foldercheck.h"
#include "kit/drillservices.h"
#include "records/datafolder.h"

#include <QString>

#include <memory>

// Tells the screen operations how to make every screen of the program. The learner and progress screens get
// `data`; the score and records screens share one RecordsSession on `data` for the run; the exercise screens work
// with `services`, whose history becomes the run's writer on `data` (`services` outlives the registrations). Rows
// and answers that cannot be written to `data` wait in the spool folder `spool` (the account's:
// account_spool_folder()). The title screen shows the folder as start-up found it (`at_start`) at its first
// opening, and as `check` finds it again at each later one.
void register_all_screens(DrillServices &services, const DataFolder &data, const QString &spool,
                          FolderState at_start, std::shared_ptr<FolderCheck> check);

// The same with the folder checked now, for tools and tests that do not go through start-up.
void register_all_screens(DrillServices &services, const DataFolder &data, const QString &spool);

// The account's spool folder, from the environment.
QString account_spool_folder();
