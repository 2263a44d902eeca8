// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>

// Makes a folder refuse every write of this process, root's too, while it lives. An ordinary user gets chmod 0555;
// root writes through the rights bits, so there the folder is bind-mounted read-only onto itself, in a mount
// namespace of the test's own that nothing outside sees and that ends with the process. Threads started from the
// test's thread afterwards see the same.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // Empty when the folder refuses writes; otherwise why it could not be made to (for QSKIP).
    const QString &failure() const { return failure_; }

private:
    QString path_;
    bool mounted_ = false;
    QString failure_;
};

// What a test puts where the data folder should be, at `path`, by the name its table gives: "" nothing, "folder",
// "file", "under a file" (the data folder a path below a file) or "read-only" (a folder that refuses writes).
struct MadeFolder
{
    QString path;  // the data folder's path
    bool made = false;
    QString skip;  // a read-only folder this machine cannot give: why (for QSKIP)
    std::unique_ptr<ReadOnlyFolder> read_only;
};
MadeFolder make_folder(const QString &path, const QString &what);
