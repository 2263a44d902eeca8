#pragma once

#include "records/datafile.h"
#include "records/recordrow.h"

#include <QAbstractTableModel>
#include <QDate>

#include <array>

struct AppState;

// A records file holds at most this many rows.
inline constexpr int saved_rows_limit = 100;

// The records table: rows 1 to 103 of five text columns (RecordRow's fields, in order). Only rows
// 1 to record_count mean anything; the others keep whatever was put there last. Rows are numbered
// from 1 here, as the records screen labels them; model row i is table row i + 1.
class RecordsTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    // room for the 100 saved rows and a few more that are shown but never saved
    static constexpr int row_capacity = 103;

    explicit RecordsTable(QObject *parent = nullptr);

    // 1 <= number <= row_capacity
    const RecordRow &row(int number) const;
    void set_row(int number, const RecordRow &row);
    // rows 1 to count, 0 <= count <= row_capacity
    QList<RecordRow> rows(int count) const;
    // rows 1 to rows.size() (at most row_capacity are taken); the rows after them keep what they held
    void replace_rows(const QList<RecordRow> &rows);

    // The rows of the file as this table last read or wrote them: a save merges what another copy of the
    // program has added to the file since.
    const QList<RecordRow> &file_rows() const { return file_rows_; }
    void set_file_rows(const QList<RecordRow> &rows) { file_rows_ = rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // the cell's text for the display and edit roles; QVariant() for other roles and bad indexes
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    std::array<RecordRow, row_capacity> rows_;
    QList<RecordRow> file_rows_;
};

enum class RecordsRead {
    whole,    // read as it stands
    absent,   // no file, or one that cannot be opened: no rows
    damaged,  // count missing, not a number or above 103, or the file ended early: the complete rows read
};

struct SaveResult
{
    FileResult file;
    int rows_of_others = 0;  // rows that another copy had added since this table read the file, kept
    bool reread = false;     // the file had changed otherwise: the table was read again from it and only
                             // the rows this table had added were put after the file's rows
    bool wrote = false;      // false also when more than saved_rows_limit rows would have been written
};

// Every records file lies in `folder`, and the records file in use is locked (DataFileLock) while it is
// read or written, so that two copies of the program on one folder never lose each other's rows.

// "s1seiseki.dat" for everybody; "s1" + learner_name + ".dat" in learner mode.
QString records_file_name(const AppState &state);

// Fills rows 1 to n from the file in use and sets record_count to n, the complete rows read
// (never more than row_capacity). Rows after n keep what they held. Never fails.
RecordsRead read_records(RecordsTable &table, AppState &state, const DataFolder &folder);

// Adds the drill's result as the newest row: learner_name, record_date_text(today), "１年",
// exercise_name, 10 × correct_count and "点". A full table (row_capacity rows) takes nothing: false.
bool append_result(RecordsTable &table, AppState &state, QDate today = QDate::currentDate());

// Rewrites the whole file in use. Rows that another copy appended since this table read the file stay,
// after the rows this table read and before the rows this table added. Of the rows read, a row changed here
// is written as changed here, any other as the file has it now (another copy may have named it).
// When the file no longer begins with the rows this table read (erased or rewritten by another copy), the
// table is read again and only its added rows go after the file's rows. The table and record_count then hold
// what was written. With more than saved_rows_limit rows nothing is written: the file keeps its earlier rows.
// A failure leaves the old file whole and the table as it was.
SaveResult save_records(RecordsTable &table, AppState &state, const DataFolder &folder);

// record_count = 0 and result_pending = false, then the file in use becomes the count 0 alone.
// The state changes even when the write fails: the pending result is dropped either way.
FileResult erase_records(AppState &state, const DataFolder &folder);

// "s1" + learner_name + ".dat" with only the count 0, written as a blank, 0, a blank.
FileResult create_empty_records_file(const QString &learner_name, const DataFolder &folder);

// Removes "s1" + learner_name + ".dat"; a file that is already gone counts as removed.
FileResult delete_records_file(const QString &learner_name, const DataFolder &folder);

// The date column: two-digit year, month and day with slashes ("26/12/13"), never over 8 characters.
QString record_date_text(QDate date);

// The name survives a save and a read unchanged: no double quote, and code page 932 gives back
// exactly this text (some characters are written but read back as others: "¥" comes back as a backslash).
bool name_is_storable(const QString &name);
