#include "records/recordssession.h"

#include "records/lockwait.h"
#include "records/recordsformat.h"

#include <algorithm>
#include <utility>

namespace {

// The file read, and the name its newest row had, for the records screen's name box.
StoredDrill read_for_storing(RecordsFile file)
{
    StoredDrill stored{std::move(file), {}, {}, {}};
    const ReadResult read = stored.file.read();
    if (!read.rows.isEmpty())
        stored.newest_name_read = read.rows.last().name;
    return stored;
}

} // namespace

StoredDrill store_drill_result(RecordsFile file, const RecordRow &row)
{
    StoredDrill stored = read_for_storing(std::move(file));
    stored.saved = stored.file.append(row);
    stored.rows = stored.saved.rows;
    return stored;
}

RecordsSession::RecordsSession(DataFolder folder) : folder_(std::move(folder)) {}

RecordsSession::~RecordsSession() = default;

const StoredDrill &RecordsSession::store(const QString &learner, const RecordRow &row)
{
    StoredDrill stored = read_for_storing(file_of(learner));
    stored.lineage = new_lineage();
    const QList<RecordRow> &read = stored.file.known_rows();
    if (stored.file.full()) {
        stored.saved.rows = read;  // nothing is added or written
    } else {
        const Saving saving = save(stored.file, read + QList<RecordRow>{row}, stored.lineage);
        stored.saved = saving.result;
        stored.saving = saving.saving;
    }
    stored.rows = stored.saved.rows;
    stored_ = std::move(stored);
    return *stored_;
}

std::optional<StoredDrill> RecordsSession::take_stored()
{
    return std::exchange(stored_, std::nullopt);
}

RecordsSession::Saving RecordsSession::save(RecordsFile &file, const QList<RecordRow> &rows, int lineage)
{
    Job job{file, rows, lineage};
    const auto earlier = jobs_.constFind(file.path());
    if (earlier != jobs_.cend() && earlier->lineage != lineage) {
        // rows added by other rows of this run and not saved yet cannot be in what was read since:
        // they go after the rows read, before those added here
        const QList<RecordRow> unsaved = earlier->rows.mid(earlier->file.known_rows().size());
        const qsizetype at = std::min(file.known_rows().size(), rows.size());
        job.rows = rows.first(at) + unsaved + rows.mid(at);
    }
    const Saving done = save_job(job);
    if (!done.saving)
        file = job.file;
    return done;
}

void RecordsSession::forget_unsaved(const RecordsFile &file)
{
    jobs_.remove(file.path());
}

RecordsSession::Saving RecordsSession::save_job(Job &job)
{
    const SaveResult result = job.file.save(job.rows, DataFileLock::moment_ms);
    if (!result.kept_copy.isEmpty())
        kept_copies_.append(result.kept_copy);
    const QString path = job.file.path();
    if (result.file.ok) {
        jobs_.remove(path);
        return {result, false};
    }
    // kept, so that the rows go with the next save of the file even when their wait runs out
    job.waiting = result.file.problem == FileProblem::busy;
    jobs_.insert(path, job);
    if (job.waiting)
        wait_for_next();
    return {result, job.waiting};
}

void RecordsSession::wait_for_next()
{
    if (wait_)
        return;  // one wait at a time: the next starts when this one ends
    for (auto it = jobs_.cbegin(); it != jobs_.cend(); ++it) {
        if (!it->waiting)
            continue;
        const QString path = it.key();
        wait_ = std::make_unique<LockWait>(path, DataFileLock::wait_ms, this,
                                           [this, path](std::shared_ptr<DataFileLock> lock) {
                                               lock_came(std::move(lock), path);
                                           });
        return;
    }
}

void RecordsSession::lock_came(std::shared_ptr<DataFileLock> lock, const QString &path)
{
    wait_.reset();  // its thread has handed the lock over
    const auto job = jobs_.find(path);
    if (job != jobs_.end() && job->waiting) {
        // the newest rows of the file: a later save of it while waiting replaced the earlier rows
        LaterSave later{job->lineage, job->file, {}};
        if (lock->held()) {
            later.result = later.file.save_holding_lock(job->rows);
            if (!later.result.kept_copy.isEmpty())
                kept_copies_.append(later.result.kept_copy);
        } else {
            later.result.rows = as_many_as_shown(job->rows);
            later.result.file = lock->failure();
        }
        if (later.result.file.ok)
            jobs_.erase(job);
        else
            job->waiting = false;
        lock.reset();  // never held while the teacher reads a message
        Q_EMIT saved_later(later);
        if (!later.told && !later.result.file.ok)
            Q_EMIT failure_untold(later.result.file.problem);
    }
    wait_for_next();
}
