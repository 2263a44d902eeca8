/*
 * Whole-file read and write through QFile. Both fail quietly: a read gives an empty array, and a
 * write gives false when opening fails or fewer bytes are written.
 */
#include "support/files.h"

#include <QFile>

QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
