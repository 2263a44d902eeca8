#include "records/recordstable.h"

#include "app/appstate.h"
#include "records/cp932.h"
#include "records/recordsformat.h"

#include <QFile>

#include <algorithm>

namespace {

QString learner_file_name(const QString &learner_name)
{
    return QStringLiteral("s1") + learner_name + QStringLiteral(".dat");
}

// The program changes a stored row only by naming it (OK names the newest row), so a row is still the
// same row when everything but its name is unchanged.
bool same_row(const RecordRow &a, const RecordRow &b)
{
    return a.date == b.date && a.grade == b.grade && a.content == b.content && a.score == b.score;
}

bool still_begins_with(const QList<RecordRow> &file, const QList<RecordRow> &known)
{
    return file.size() >= known.size() && std::equal(known.begin(), known.end(), file.begin(), same_row);
}

FileResult write_locked(const QString &path, const QByteArray &bytes)
{
    const DataFileLock lock(path);
    if (!lock.held())
        return lock.failure();
    return write_whole_file(path, bytes);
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

QString records_file_name(const AppState &state)
{
    return state.learner_mode ? learner_file_name(state.learner_name) : QStringLiteral("s1seiseki.dat");
}

RecordsRead read_records(RecordsTable &table, AppState &state, const DataFolder &folder)
{
    const QString path = folder.file(records_file_name(state));
    // A file is only ever replaced whole, so it can be read even when the lock cannot be had.
    const DataFileLock lock(path);
    const std::optional<QByteArray> bytes = read_whole_file(path);
    if (!bytes) {
        state.record_count = 0;
        table.set_file_rows({});
        return RecordsRead::absent;
    }
    const ParsedRecords parsed = parse_records(*bytes, RecordsTable::row_capacity);
    table.replace_rows(parsed.rows);
    table.set_file_rows(parsed.rows);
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

SaveResult save_records(RecordsTable &table, AppState &state, const DataFolder &folder)
{
    Q_ASSERT(state.record_count >= 0);
    const QString path = folder.file(records_file_name(state));
    const DataFileLock lock(path);
    if (!lock.held())
        return {lock.failure()};

    const QList<RecordRow> &known = table.file_rows();
    const QList<RecordRow> mine = table.rows(state.record_count);
    const qsizetype known_count = std::min(known.size(), mine.size());
    const QList<RecordRow> added = mine.mid(known_count);
    const std::optional<QByteArray> current_bytes = read_whole_file(path);
    const QList<RecordRow> current =
        current_bytes ? parse_records(*current_bytes, RecordsTable::row_capacity).rows : QList<RecordRow>();

    SaveResult result;
    QList<RecordRow> merged;
    if (still_begins_with(current, known)) {
        // each row read: this table's change to it, or else the file's (another copy may have named it)
        for (qsizetype i = 0; i < known_count; ++i)
            merged.append(mine[i] != known[i] ? mine[i] : current[i]);
        const QList<RecordRow> of_others = current.mid(known.size());
        result.rows_of_others = static_cast<int>(of_others.size());
        merged += of_others + added;
    } else {
        // what this table changed in the rows it read cannot be placed in a file that no longer holds them
        result.reread = true;
        merged = current + added;
    }
    auto take = [&table, &state](const QList<RecordRow> &rows) {
        table.replace_rows(rows);
        state.record_count = static_cast<qint16>(std::min<qsizetype>(rows.size(), RecordsTable::row_capacity));
    };
    // a full file keeps its 100 rows; the newer ones live in the table only
    if (merged.size() > saved_rows_limit || (result.reread && added.isEmpty())) {
        take(merged);
        table.set_file_rows(current);
        return result;
    }
    const std::optional<QByteArray> bytes = format_records(merged);
    if (!bytes) {
        result.file = FileResult::failed(FileProblem::no_converter,
                                         QStringLiteral("the C library cannot convert text to code page 932"));
        qCWarning(data_files_log).noquote() << "cannot save" << path << "-" << result.file.error;
        return result;
    }
    result.file = write_whole_file(path, *bytes);
    if (!result.file.ok)
        return result;
    result.wrote = true;
    take(merged);
    // as the file will be read: a character that the file could not hold comes back as written
    table.set_file_rows(parse_records(*bytes, RecordsTable::row_capacity).rows);
    return result;
}

FileResult erase_records(AppState &state, const DataFolder &folder)
{
    state.record_count = 0;
    state.result_pending = false;
    return write_locked(folder.file(records_file_name(state)), QByteArrayLiteral("0\r\n"));
}

FileResult create_empty_records_file(const QString &learner_name, const DataFolder &folder)
{
    return write_locked(folder.file(learner_file_name(learner_name)), QByteArrayLiteral(" 0 \r\n"));
}

FileResult delete_records_file(const QString &learner_name, const DataFolder &folder)
{
    const QString path = folder.file(learner_file_name(learner_name));
    const DataFileLock lock(path);
    if (!lock.held())
        return lock.failure();
    QFile file(path);
    if (file.remove() || !file.exists())
        return {};
    qCWarning(data_files_log).noquote() << "cannot remove" << path << "-" << file.errorString();
    return FileResult::failed(FileProblem::not_permitted, file.errorString());
}

QString record_date_text(QDate date)
{
    return date.toString(QStringLiteral("yy/MM/dd")).left(8);
}

bool name_is_storable(const QString &name)
{
    if (name.contains(QLatin1Char('"')))
        return false;
    const Cp932Text encoded = to_cp932(name);
    return encoded.converter_found && encoded.unencodable.isEmpty() && from_cp932(encoded.bytes) == name;
}
