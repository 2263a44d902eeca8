#pragma once

#include <QByteArray>
#include <QString>

// The whole file, or nothing when it cannot be read.
QByteArray file_bytes(const QString &path);

// Replaces the file with `bytes`; false when it cannot be written.
bool write_file(const QString &path, const QByteArray &bytes);
