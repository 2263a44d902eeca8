#include "records/recordstable.h"

#include <algorithm>

RecordsTable::RecordsTable(QObject *parent) : QAbstractTableModel(parent) {}

const RecordRow &RecordsTable::row(int number) const
{
    Q_ASSERT(number >= 1 && number <= row_capacity);
    return rows_[static_cast<size_t>(number - 1)];
}

void RecordsTable::set_row(int number, const RecordRow &row)
{
    Q_ASSERT(number >= 1 && number <= row_capacity);
    rows_[static_cast<size_t>(number - 1)] = row;
    Q_EMIT dataChanged(index(number - 1, 0), index(number - 1, RecordRow::field_count - 1));
}

QList<RecordRow> RecordsTable::rows(int count) const
{
    Q_ASSERT(count >= 0 && count <= row_capacity);
    return QList<RecordRow>(rows_.begin(), rows_.begin() + count);
}

void RecordsTable::replace_rows(const QList<RecordRow> &rows)
{
    const int count = static_cast<int>(std::min<qsizetype>(rows.size(), row_capacity));
    if (count == 0)
        return;
    std::copy(rows.begin(), rows.begin() + count, rows_.begin());
    Q_EMIT dataChanged(index(0, 0), index(count - 1, RecordRow::field_count - 1));
}

int RecordsTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : row_capacity;
}

int RecordsTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : RecordRow::field_count;
}

QVariant RecordsTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.row() >= row_capacity
        || index.column() < 0 || index.column() >= RecordRow::field_count)
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return row(index.row() + 1).field(index.column());
}
