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

RecordsSession::RecordsSession(DataFolder folder, std::shared_ptr<Spool> spool)
    : folder_(std::move(folder)), spool_(std::move(spool))
{
}

RecordsSession::~RecordsSession()
{
    wait_.reset();  // no save under way from here on
    if (!spool_)
        return;
    for (const Job &job : std::as_const(jobs_))
        for (const QString &entry : job.spooled)
            spool_->release(entry);
}

bool RecordsSession::spool_unsaved(Job &job)
{
    if (!spool_)
        return false;
    const QList<RecordRow> unsaved = job.rows.mid(job.file.known_rows().size());
    for (qsizetype i = job.spooled.size(); i < unsaved.size(); ++i) {
        const QString entry = spool_->put_row(folder_, job.file.learner(), unsaved[i]);
        if (entry.isEmpty())
            return false;
        job.spooled.append(entry);
    }
    return true;
}

void RecordsSession::saved(const Job &job)
{
    if (spool_)
        for (const QString &entry : job.spooled)
            spool_->done(entry);
    Q_EMIT folder_took_a_save();
}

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
    Job job{file, rows, lineage, true, {}};
    const auto earlier = jobs_.constFind(file.path());
    if (earlier != jobs_.cend())
        job.spooled = earlier->spooled;  // its unsaved rows go with this save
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
    const auto job = jobs_.constFind(file.path());
    if (job == jobs_.cend())
        return;
    // erased with the rest of the file's rows
    if (spool_)
        for (const QString &entry : job->spooled)
            spool_->done(entry);
    jobs_.erase(job);
}

RecordsSession::Saving RecordsSession::save_job(Job &job)
{
    SaveResult result = job.file.save(job.rows, DataFileLock::moment_ms);
    if (!result.kept_copy.isEmpty())
        kept_copies_.append(result.kept_copy);
    const QString path = job.file.path();
    if (result.file.ok) {
        jobs_.remove(path);
        saved(job);
        return {result, false};
    }
    // kept, so that the rows go with the next save of the file even when their wait runs out, and in the spool,
    // so that they are not lost when the program ends first
    result.spooled = spool_unsaved(job);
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
            later.result = later.file.save_holding_lock(job->rows, *lock);
            if (!later.result.kept_copy.isEmpty())
                kept_copies_.append(later.result.kept_copy);
        } else {
            later.result.rows = as_many_as_shown(job->rows);
            later.result.file = lock->failure();
        }
        if (later.result.file.lock_lost) {
            // another copy took the lock over meanwhile: wait for it again, as if it had never come
            lock.reset();
            wait_for_next();
            return;
        }
        if (later.result.file.ok) {
            saved(*job);
            jobs_.erase(job);
        } else {
            job->waiting = false;
            later.result.spooled = spool_unsaved(*job);
        }
        lock.reset();  // never held while the teacher reads a message
        Q_EMIT saved_later(later);
        if (!later.told && !later.result.file.ok)
            Q_EMIT failure_untold(later.result.file.problem, later.result.spooled);
    }
    wait_for_next();
}
