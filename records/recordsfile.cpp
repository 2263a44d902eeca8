#include "records/recordsfile.h"

#include "records/cp932.h"
#include "records/learnersformat.h"
#include "records/recordsformat.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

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

// The file as it is, beside itself under a name of its own, before a rewrite that would lose part of it (see
// RecordsFile); `kept` gets the copy's path.
FileResult keep_copy(const QString &path, const QByteArray &bytes, QString &kept)
{
    const QFileInfo file(path);
    const QString dated =
        QStringLiteral(".kept-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // room for the time and a number after it
    const bool with_time = QFile::encodeName(file.fileName() + dated + QStringLiteral("-999")).size()
                           <= data_file_name_max(file.absolutePath());
    const QString stem = path + (with_time ? dated : QStringLiteral(".kept"));
    for (int n = 1; n <= 999; ++n) {
        const QString copy = with_time && n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n);
        bool exists = false;
        const FileResult written = write_new_file(copy, bytes, exists);
        if (exists)
            continue;  // an earlier copy
        if (written.ok) {
            kept = copy;
            qCWarning(data_files_log).noquote()
                << path << "holds more than its rows as read (rows beyond its count, or a damaged part): kept it as"
                << "it was in" << copy << "before rewriting it";
        } else {
            qCWarning(data_files_log).noquote() << "did not rewrite" << path << "- no copy of it could be kept";
        }
        return written;
    }
    qCWarning(data_files_log).noquote() << "did not rewrite" << path << "- every name for a copy of it is taken";
    return FileResult::failed(FileProblem::other, QStringLiteral("every name for a kept copy is taken"));
}

// Only the screens' thread erases, creates and removes: it waits a moment, then tells the file is busy.
// With `kept_copy`, a file that holds more than its rows as read is kept first.
FileResult write_locked(const QString &path, const QByteArray &bytes, QString *kept_copy = nullptr)
{
    const DataFileLock lock(path, DataFileLock::moment_ms);
    if (!lock.held())
        return lock.failure();
    if (kept_copy) {
        const std::optional<QByteArray> current = read_whole_file(path);
        if (current && parse_records(*current, records_row_capacity).rewrite_loses) {
            if (const FileResult kept = keep_copy(path, *current, *kept_copy); !kept.ok)
                return kept;
        }
    }
    return write_whole_file(path, bytes, &lock);
}

} // namespace

QList<RecordRow> as_many_as_shown(const QList<RecordRow> &rows)
{
    return rows.first(std::min<qsizetype>(rows.size(), records_row_capacity));
}

RecordsFile::RecordsFile(DataFolder folder, QString learner) : folder_(std::move(folder)), learner_(std::move(learner))
{
}

QString RecordsFile::file_name() const
{
    if (learner_.isEmpty())
        return QStringLiteral("s1seiseki.dat");
    return QStringLiteral("s1") + learner_ + QStringLiteral(".dat");
}

QString RecordsFile::path() const
{
    return folder_.file(file_name());
}

bool RecordsFile::exists() const
{
    return QFile::exists(path());
}

ReadResult RecordsFile::read()
{
    // a file is only ever replaced whole, so it reads whole without the lock
    const std::optional<QByteArray> bytes = read_whole_file(path());
    if (!bytes) {
        known_.clear();
        return {{}, RecordsRead::absent};
    }
    const ParsedRecords parsed = parse_records(*bytes, records_row_capacity);
    known_ = parsed.rows;
    return {parsed.rows, parsed.damaged ? RecordsRead::damaged : RecordsRead::whole};
}

SaveResult RecordsFile::append(const RecordRow &row, int wait)
{
    if (full()) {
        SaveResult nothing_added;
        nothing_added.rows = known_;
        return nothing_added;
    }
    return save(known_ + QList<RecordRow>{row}, wait);
}

SaveResult RecordsFile::save(const QList<RecordRow> &rows, int wait)
{
    SaveResult result;
    // a lock taken over by another copy during the write: its rows are read and merged again under a new lock
    for (int round = 0; round < 3; ++round) {
        const DataFileLock lock(path(), wait);
        if (!lock.held()) {
            result.rows = as_many_as_shown(rows);
            result.file = lock.failure();
            return result;
        }
        result = save_holding_lock(rows, lock);
        if (!result.file.lock_lost)
            break;
    }
    return result;
}

SaveResult RecordsFile::save_holding_lock(const QList<RecordRow> &rows, const DataFileLock &lock)
{
    const QString file = path();
    SaveResult result;
    result.rows = as_many_as_shown(rows);
    const QList<RecordRow> mine = result.rows;
    const qsizetype known_count = std::min(known_.size(), mine.size());
    const QList<RecordRow> added = mine.mid(known_count);
    QString why;
    const std::optional<QByteArray> current_bytes = read_whole_file(file, &why);
    if (!current_bytes && QFileInfo(file).isFile()) {
        // a file that is there but cannot be read now (a file server's passing refusal) is not an empty one:
        // writing over it would lose every row it holds
        result.file = FileResult::failed(FileProblem::other, why);
        qCWarning(data_files_log).noquote() << "cannot read" << file << "before saving it -" << why;
        return result;
    }
    const ParsedRecords current_read =
        current_bytes ? parse_records(*current_bytes, records_row_capacity) : ParsedRecords();
    const QList<RecordRow> &current = current_read.rows;

    QList<RecordRow> merged;
    if (still_begins_with(current, known_)) {
        // each known row: the change made to it here, or else the file's (another copy may have named it)
        for (qsizetype i = 0; i < known_count; ++i)
            merged.append(mine[i] != known_[i] ? mine[i] : current[i]);
        const QList<RecordRow> of_others = current.mid(known_.size());
        result.rows_of_others = static_cast<int>(of_others.size());
        merged += of_others + added;
    } else {
        // what was changed in the known rows cannot be placed in a file that no longer holds them
        result.reread = true;
        merged = current + added;
    }
    // a full file keeps its 100 rows; the newer ones are shown only
    if (merged.size() > saved_rows_limit || (result.reread && added.isEmpty())) {
        result.rows = as_many_as_shown(merged);
        known_ = current;
        return result;
    }
    const std::optional<QByteArray> bytes = format_records(merged);
    if (!bytes) {
        result.file = FileResult::failed(FileProblem::no_converter,
                                         QStringLiteral("the C library cannot convert text to code page 932"));
        qCWarning(data_files_log).noquote() << "cannot save" << file << "-" << result.file.error;
        return result;
    }
    if (current_read.rewrite_loses) {
        result.file = keep_copy(file, *current_bytes, result.kept_copy);
        if (!result.file.ok)
            return result;
    }
    result.file = write_whole_file(file, *bytes, &lock);
    if (!result.file.ok)
        return result;
    result.wrote = true;
    result.rows = as_many_as_shown(merged);
    // as the file will be read: a character that the file could not hold comes back as written
    known_ = parse_records(*bytes, records_row_capacity).rows;
    return result;
}

FileResult RecordsFile::erase(QString *kept_copy)
{
    // the rows the table showed are erased on purpose; what it did not show is kept
    QString kept;
    const FileResult written = write_locked(path(), QByteArrayLiteral("0\r\n"), &kept);
    if (kept_copy)
        *kept_copy = kept;
    if (written.ok)
        known_.clear();
    return written;
}

FileResult RecordsFile::create_empty()
{
    return write_locked(path(), QByteArrayLiteral(" 0 \r\n"));
}

FileResult RecordsFile::remove()
{
    Q_ASSERT(!learner_.isEmpty());  // everybody's records are only ever erased
    const QString file_path = path();
    const DataFileLock lock(file_path, DataFileLock::moment_ms);
    if (!lock.held())
        return lock.failure();
    QFile file(file_path);
    if (file.remove() || !file.exists())
        return {};
    qCWarning(data_files_log).noquote() << "cannot remove" << file_path << "-" << file.errorString();
    return FileResult::failed(FileProblem::not_permitted, file.errorString());
}

RecordRow result_row(const QString &name, const QString &exercise, int points, QDate today)
{
    return {name, record_date_text(today), QStringLiteral("１年"), exercise,
            QString::number(points) + QStringLiteral("点")};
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
