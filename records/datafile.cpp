#include "records/datafile.h"

#include <QFile>
#include <QSaveFile>

std::optional<QByteArray> read_whole_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

FileResult write_whole_file(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // no fallback to writing in place: that could leave half a file behind
    file.setDirectWriteFallback(false);
    // unbuffered, so a failed write is seen here: Qt 6.4's commit() ignores a failed flush of its
    // buffer and would rename a short file over the old one
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    // on any failure the destructor removes the temporary file and the old file stays as it was
    if (file.write(bytes) != bytes.size())
        return {false, file.errorString()};
    if (!file.commit())
        return {false, file.errorString()};
    return {};
}
