#pragma once

#include "records/recordrow.h"

#include <QAbstractTableModel>
#include <QList>

#include <array>

// The records grid's model: rows 1 to 103 of five text columns (RecordRow's fields, in order). It shows
// the rows it is given; the rows after them keep whatever was put there last. Rows are numbered from 1 here,
// as the records screen labels them; model row i is table row i + 1.
class RecordsTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    // room for the 100 saved rows and a few more that are shown but never saved
    static constexpr int row_capacity = records_row_capacity;

    explicit RecordsTable(QObject *parent = nullptr);

    // 1 <= number <= row_capacity
    const RecordRow &row(int number) const;
    void set_row(int number, const RecordRow &row);
    // rows 1 to count, 0 <= count <= row_capacity
    QList<RecordRow> rows(int count) const;
    // rows 1 to rows.size() (at most row_capacity are taken); the rows after them keep what they held
    void replace_rows(const QList<RecordRow> &rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // the cell's text for the display and edit roles; QVariant() for other roles and bad indexes
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    std::array<RecordRow, row_capacity> rows_;
};
