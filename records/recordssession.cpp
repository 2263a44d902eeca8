#include "records/recordssession.h"

#include <utility>

StoredDrill store_drill_result(RecordsFile file, const RecordRow &row)
{
    StoredDrill stored{std::move(file), {}, {}, {}};
    const ReadResult read = stored.file.read();
    if (!read.rows.isEmpty())
        stored.newest_name_read = read.rows.last().name;
    stored.saved = stored.file.append(row);
    stored.rows = stored.saved.rows;
    return stored;
}

RecordsSession::RecordsSession(DataFolder folder) : folder_(std::move(folder)) {}

const StoredDrill &RecordsSession::store(const QString &learner, const RecordRow &row)
{
    stored_ = store_drill_result(file_of(learner), row);
    return *stored_;
}

std::optional<StoredDrill> RecordsSession::take_stored()
{
    return std::exchange(stored_, std::nullopt);
}
