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

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // the cell's text for the display and edit roles; QVariant() for other roles and bad indexes
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    std::array<RecordRow, row_capacity> rows_;
};

enum class RecordsRead {
    whole,    // read as it stands
    absent,   // no file, or one that cannot be opened: no rows
    damaged,  // count missing, not a number or above 103, or the file ended early: the complete rows read
};

// Every file below is opened by bare name in the current folder, which start-up makes the program folder.

// "s1seiseki.dat" for everybody; "s1" + learner_name + ".dat" in learner mode.
QString records_file_name(const AppState &state);

// Fills rows 1 to n from the file in use and sets record_count to n, the complete rows read
// (never more than row_capacity). Rows after n keep what they held. Never fails.
RecordsRead read_records(RecordsTable &table, AppState &state);

// Adds the drill's result as the newest row: learner_name, record_date_text(today), "１年",
// exercise_name, 10 × correct_count and "点". A full table (row_capacity rows) takes nothing: false.
bool append_result(RecordsTable &table, AppState &state, QDate today = QDate::currentDate());

// Rewrites the whole file in use with rows 1 to record_count. With more than saved_rows_limit rows
// it writes nothing and succeeds: the file keeps its earlier rows. A failure leaves the old file whole.
FileResult save_records(const RecordsTable &table, const AppState &state);

// record_count = 0 and result_pending = false, then the file in use becomes the count 0 alone.
// The state changes even when the write fails: the pending result is dropped either way.
FileResult erase_records(AppState &state);

// "s1" + learner_name + ".dat" with only the count 0, written as a blank, 0, a blank.
FileResult create_empty_records_file(const QString &learner_name);

// Removes "s1" + learner_name + ".dat"; a file that is already gone counts as removed.
FileResult delete_records_file(const QString &learner_name);

// The date column: two-digit year, month and day with slashes ("26/12/13"), never over 8 characters.
QString record_date_text(QDate date);

// The name survives a save and a read unchanged: no double quote, and every character has a CP932 code.
bool name_is_storable(const QString &name);
