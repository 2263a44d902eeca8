#pragma once

#include "records/datafile.h"
#include "records/recordrow.h"

#include <QDate>
#include <QList>

enum class RecordsRead {
    whole,    // read as it stands
    absent,   // no file, or one that cannot be opened: no rows
    damaged,  // count missing, not a number or above records_row_capacity, or the file ended early:
              // the complete rows read
};

struct ReadResult
{
    QList<RecordRow> rows;  // the complete rows read, never more than records_row_capacity
    RecordsRead outcome = RecordsRead::absent;
};

struct SaveResult
{
    FileResult file;
    int rows_of_others = 0;  // rows that another copy had added since the rows this file knows, kept
    bool reread = false;     // the file had changed otherwise: it was read again and only the rows added
                             // after the known ones were put after the file's rows
    bool wrote = false;      // false also when more than saved_rows_limit rows would have been written
    QList<RecordRow> rows;   // the rows to show now (at most records_row_capacity): as written, or as merged
                             // but held in memory only; after a failure, the rows given
    bool spooled = false;    // after a failure: the rows not saved wait in the spool, to be saved later
    QString kept_copy;       // the path of the file as it was, kept before this save rewrote it (see RecordsFile)
};

// One records file in the data folder, as a value: everybody's "s1seiseki.dat" or a learner's "s1" + name + ".dat".
// It remembers the rows it last read or wrote ("known"), so that a save keeps what another copy of the program
// did to the file meanwhile. The file is locked (DataFileLock) while it is written, so two copies on one
// folder never lose each other's rows; it is read without the lock, as it is only ever replaced whole.
// A file that holds more than its rows as read (ParsedRecords::rewrite_loses: rows beyond its count, a damaged end)
// is kept as it is before a save or an erase rewrites it, beside itself: "<file>.kept-20261214-091500", "-2", "-3"…
// after that when the name is taken, or "<file>.kept-1"… where the folder's names are too short for the time. The
// leftover sweep never takes such a name, and an earlier copy is never overwritten; without the copy nothing is
// rewritten.
class RecordsFile
{
public:
    // An empty learner means everybody.
    RecordsFile(DataFolder folder, QString learner);

    const QString &learner() const { return learner_; }
    QString file_name() const;
    bool exists() const;

    // The complete rows of the file; they become the known rows. Never fails.
    ReadResult read();

    // The rows last read or written.
    const QList<RecordRow> &known_rows() const { return known_; }
    // The known rows fill the table: a row appended now would be neither added nor written.
    bool full() const { return known_.size() >= records_row_capacity; }

    // The known rows with `row` after them, saved as save() saves. When the known rows already fill
    // records_row_capacity nothing is added or written, and the result's rows are the known ones.
    SaveResult append(const RecordRow &row, int wait = DataFileLock::wait_ms);

    // Rewrites the whole file with `rows`. Rows that another copy appended since the known rows stay, after the
    // known rows and before the rows added here. Of the known rows, a row changed here is written as changed
    // here, any other as the file has it now (another copy may have named it). When the file no longer begins
    // with the known rows (erased or rewritten by another copy), only the rows added here go after the file's
    // rows. With more than saved_rows_limit rows nothing is written: the file keeps its earlier rows, and the
    // result's rows hold the merged rows for showing. A failure leaves the old file whole.
    // Waits up to `wait` milliseconds for the lock; without it nothing is written (FileProblem::busy).
    SaveResult save(const QList<RecordRow> &rows, int wait = DataFileLock::wait_ms);
    // The same, for a caller that holds the file's lock already: written only while `lock` is still held
    // (FileResult::lock_lost otherwise, and nothing is written).
    SaveResult save_holding_lock(const QList<RecordRow> &rows, const DataFileLock &lock);

    // These three wait only DataFileLock::moment_ms for the lock, then fail as busy.
    // The file becomes the count 0 alone. `kept_copy`, when given, gets the path of the copy kept beforehand, or an
    // empty text.
    FileResult erase(QString *kept_copy = nullptr);

    // A learner's new file: only the count 0, written as a blank, 0, a blank.
    FileResult create_empty();
    // Removes a learner's file; one that is already gone counts as removed.
    FileResult remove();

    QString path() const;

private:

    DataFolder folder_;
    QString learner_;
    QList<RecordRow> known_;
};

// The first records_row_capacity of `rows`: what a table holds and shows.
QList<RecordRow> as_many_as_shown(const QList<RecordRow> &rows);

// The row that a finished drill appends: `name` (the learner's, empty for everybody), the date text,
// "１年", the exercise's list text and the points followed by "点".
RecordRow result_row(const QString &name, const QString &exercise, int points, QDate today = QDate::currentDate());

// The date column: two-digit year, month and day with slashes ("26/12/13"), never over 8 characters.
QString record_date_text(QDate date);

// The name survives a save and a read unchanged: no double quote, and code page 932 gives back
// exactly this text (some characters are written but read back as others: "¥" comes back as a backslash).
bool name_is_storable(const QString &name);
