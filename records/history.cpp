#include "records/history.h"

#include "records/historyformat.h"
#include "records/logquote.h"

#include <QFile>

FileResult append_history(const DataFolder &folder, const AnswerLine &line)
{
    return append_history_lines(folder, {line});
}

FileResult append_history_lines(const DataFolder &folder, const QList<AnswerLine> &lines, int wait,
                                const std::atomic_bool *stop)
{
    const QString path = folder.file(history_file_name);
    const DataFileLock lock(path, wait, stop);
    if (!lock.held())
        return lock.failure();
    QByteArray bytes;
    for (const AnswerLine &line : lines)
        bytes += history_line(line);
    return append_lines(path, bytes, QByteArray(utf8_bom) + history_header());
}

HistoryRead read_history(const DataFolder &folder)
{
    // read without the lock: lines are only ever added, and one half written reads as a damaged last line
    QFile file(folder.file(history_file_name));
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            qCWarning(data_files_log).noquote() << "cannot read" << file.fileName() << "-" << file.errorString();
        return {};
    }
    // in pieces, so that a long history never lies in memory twice
    HistoryParser parser;
    QByteArray piece(1 << 16, Qt::Uninitialized);
    qint64 got = 0;
    while ((got = file.read(piece.data(), piece.size())) > 0)
        parser.feed(QByteArrayView(piece.constData(), got));
    if (got < 0)
        qCWarning(data_files_log).noquote() << "cannot read all of" << file.fileName() << "-" << file.errorString();
    HistoryRead read = parser.finish();
    if (read.cp932 > 0)
        qCInfo(data_files_log).noquote() << "read" << read.cp932 << "lines of" << file.fileName()
                                         << "as code page 932 (a spreadsheet saved them again)";
    if (read.skipped > 0)
        qCInfo(data_files_log).noquote() << "skipped" << read.skipped << "damaged lines of" << file.fileName()
                                         << "- the first, line" << read.first_skipped.number << ":"
                                         << log_quote(read.first_skipped.start, read.first_skipped.size);
    return read;
}
