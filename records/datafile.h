#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Whole-file reads and writes for the program's data files.

struct FileResult
{
    bool ok = true;
    QString error;  // why it failed, in the system's words; empty when ok
};

// The whole file; nothing when it does not exist or cannot be read.
std::optional<QByteArray> read_whole_file(const QString &path);

// Replaces the file's content with `bytes` through a temporary file in the same folder that is renamed
// over the old one, so a failure or a crash at any moment leaves the old file whole.
FileResult write_whole_file(const QString &path, const QByteArray &bytes);
