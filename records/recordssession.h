#pragma once

#include "records/recordsfile.h"

#include <optional>

// What storing a finished drill's result leaves for the records screen to show.
struct StoredDrill
{
    RecordsFile file;          // knows the rows it wrote, so that naming the new row merges as any later save does
    QList<RecordRow> rows;     // the rows read with the new one last; a 101st is held here only, never saved
    QString newest_name_read;  // the name of the newest row read before the new one (empty without rows)
    SaveResult saved;          // how the save went (nothing was tried when the rows read filled the table)
};

// Reads `file`, appends `row` and saves it with the merge rules, all without any screen.
StoredDrill store_drill_result(RecordsFile file, const RecordRow &row);

// The records of one run of the program: the data folder chosen at start-up, and the result of the drill that
// the score screen has just stored, held until the records screen takes it to show instead of reading the file
// again. The screen registry makes one and hands it to both screens.
class RecordsSession
{
public:
    explicit RecordsSession(DataFolder folder);

    const DataFolder &folder() const { return folder_; }
    // `learner` empty: everybody's file.
    RecordsFile file_of(const QString &learner) const { return RecordsFile(folder_, learner); }

    // Stores `row` in the learner's (or everybody's) file and keeps the outcome until take_stored().
    const StoredDrill &store(const QString &learner, const RecordRow &row);
    // What store() kept, once; nothing when nothing has been stored since the last take.
    std::optional<StoredDrill> take_stored();

private:
    DataFolder folder_;
    std::optional<StoredDrill> stored_;
};
