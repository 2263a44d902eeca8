#include "records/recordstable.h"

#include "app/appstate.h"
#include "records/cp932.h"
#include "records/recordsformat.h"

#include <QFile>

namespace {

QString learner_file_name(const QString &learner_name)
{
    return QStringLiteral("s1") + learner_name + QStringLiteral(".dat");
}

} // namespace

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

QString records_file_name(const AppState &state)
{
    return state.learner_mode ? learner_file_name(state.learner_name) : QStringLiteral("s1seiseki.dat");
}

RecordsRead read_records(RecordsTable &table, AppState &state)
{
    const std::optional<QByteArray> bytes = read_whole_file(records_file_name(state));
    if (!bytes) {
        state.record_count = 0;
        return RecordsRead::absent;
    }
    const ParsedRecords parsed = parse_records(*bytes, RecordsTable::row_capacity);
    for (qsizetype i = 0; i < parsed.rows.size(); ++i)
        table.set_row(static_cast<int>(i + 1), parsed.rows[i]);
    state.record_count = static_cast<qint16>(parsed.rows.size());
    return parsed.damaged ? RecordsRead::damaged : RecordsRead::whole;
}

bool append_result(RecordsTable &table, AppState &state, QDate today)
{
    if (state.record_count >= RecordsTable::row_capacity)
        return false;
    ++state.record_count;
    table.set_row(state.record_count, {state.learner_name, record_date_text(today), QStringLiteral("１年"),
                                       state.exercise_name, QString::number(state.points()) + QStringLiteral("点")});
    return true;
}

FileResult save_records(const RecordsTable &table, const AppState &state)
{
    Q_ASSERT(state.record_count >= 0);
    // a full file keeps its 100 rows; the newer ones live in the table only
    if (state.record_count > saved_rows_limit)
        return {};
    QList<RecordRow> rows;
    for (int number = 1; number <= state.record_count; ++number)
        rows.append(table.row(number));
    const std::optional<QByteArray> bytes = format_records(rows);
    if (!bytes)
        return {false, QStringLiteral("The C library cannot convert text to Shift-JIS (CP932).")};
    return write_whole_file(records_file_name(state), *bytes);
}

FileResult erase_records(AppState &state)
{
    state.record_count = 0;
    state.result_pending = false;
    return write_whole_file(records_file_name(state), QByteArrayLiteral("0\r\n"));
}

FileResult create_empty_records_file(const QString &learner_name)
{
    return write_whole_file(learner_file_name(learner_name), QByteArrayLiteral(" 0 \r\n"));
}

FileResult delete_records_file(const QString &learner_name)
{
    QFile file(learner_file_name(learner_name));
    if (file.remove() || !file.exists())
        return {};
    return {false, file.errorString()};
}

QString record_date_text(QDate date)
{
    return date.toString(QStringLiteral("yy/MM/dd")).left(8);
}

bool name_is_storable(const QString &name)
{
    return !name.contains(QLatin1Char('"')) && is_cp932_encodable(name);
}
