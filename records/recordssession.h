#pragma once

#include "records/recordsfile.h"
#include "records/spool.h"

#include <QMap>
#include <QObject>

#include <memory>
#include <optional>
#include <utility>

class LockWait;

// What storing a finished drill's result leaves for the records screen to show.
struct StoredDrill
{
    RecordsFile file;          // knows the rows it wrote, so that naming the new row merges as any later save does
    QList<RecordRow> rows;     // the rows read with the new one last; a 101st is held here only, never saved
    QString newest_name_read;  // the name of the newest row read before the new one (empty without rows)
    SaveResult saved;          // how the save went (nothing was tried when the rows read filled the table)
    bool saving = false;       // the lock was busy: the save waits for it on a worker, and saved_later() tells
    int lineage = 0;           // names the rows for RecordsSession::save and saved_later()
};

// A save that waited for the lock, as it ended.
struct LaterSave
{
    int lineage = 0;
    RecordsFile file;  // knows what was written
    SaveResult result;
    mutable bool told = false;  // a receiver of saved_later() that tells the teacher how it went sets it
};

// The records of one run of the program: the data folder chosen at start-up, and the result of the drill that
// the score screen has just stored, held until the records screen takes it to show instead of reading the file
// again. The screen registry makes one and hands it to both screens.
// Saves from the screens' thread wait for the lock only a moment; after that, a worker waits for it and the
// save happens when it comes. Rows whose save did not happen are kept and go with the next save of their file
// in this run; with a spool, they also wait there from the moment their first save failed, so that they are saved
// after the program has ended too (at the next start, or by another run's spool merge).
class RecordsSession : public QObject
{
    Q_OBJECT

public:
    explicit RecordsSession(DataFolder folder, std::shared_ptr<Spool> spool = nullptr);
    // Rows still not saved are left to the spool.
    ~RecordsSession() override;

    const DataFolder &folder() const { return folder_; }
    // `learner` empty: everybody's file.
    RecordsFile file_of(const QString &learner) const { return RecordsFile(folder_, learner); }

    // Stores `row` in the learner's (or everybody's) file and keeps the outcome until take_stored().
    const StoredDrill &store(const QString &learner, const RecordRow &row);
    // What store() kept, once; nothing when nothing has been stored since the last take.
    std::optional<StoredDrill> take_stored();

    // A name for rows read by a screen itself, not taken from store().
    int new_lineage() { return next_lineage_++; }
    // Saves `rows` through `file` (the rows of `lineage`). `saving` in the answer: the lock was busy, the save
    // waits for it and saved_later() tells how it went; `file` is then as before.
    struct Saving
    {
        SaveResult result;
        bool saving = false;
    };
    Saving save(RecordsFile &file, const QList<RecordRow> &rows, int lineage);
    // The file was erased: its rows not saved yet are dropped with it.
    void forget_unsaved(const RecordsFile &file);
    // The copies kept before this run's saves rewrote their files (SaveResult::kept_copy), oldest first; each is
    // handed out once, for the records screen to tell the teacher whenever it is next shown.
    QStringList take_kept_copies() { return std::exchange(kept_copies_, {}); }

Q_SIGNALS:
    // On the screens' thread, when a save that waited for the lock has ended, saved or not.
    void saved_later(const LaterSave &save);
    // A save that waited ended without being saved, and no receiver of saved_later() told it; `spooled`: its rows
    // wait in the spool.
    void failure_untold(FileProblem problem, bool spooled);
    // A records file of the data folder was saved: rows waiting in the spool may go now.
    void folder_took_a_save();

private:
    struct Job
    {
        RecordsFile file;
        QList<RecordRow> rows;
        int lineage = 0;
        bool waiting = true;  // false: its wait ran out, kept for the next save of the file
        QStringList spooled;  // the spool's entries of its unsaved rows, in order
    };
    // The rows of `job` not saved and not yet in the spool go there; true when all of them are there.
    bool spool_unsaved(Job &job);
    // The job's rows are saved: their spool entries go.
    void saved(const Job &job);
    Saving save_job(Job &job);
    void wait_for_next();
    void lock_came(std::shared_ptr<DataFileLock> lock, const QString &path);

    DataFolder folder_;
    std::shared_ptr<Spool> spool_;
    std::optional<StoredDrill> stored_;
    QMap<QString, Job> jobs_;  // by file path: rows not saved yet
    std::unique_ptr<LockWait> wait_;
    int next_lineage_ = 1;
    QStringList kept_copies_;
};
