#pragma once

#include "app/datafolder.h"

#include <QByteArray>
#include <QLockFile>
#include <QLoggingCategory>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// Whole-file reads and writes for the program's data files, and the lock that two copies of the
// program working on one folder share.

Q_DECLARE_LOGGING_CATEGORY(data_files_log)

// Why a write failed, in the terms a teacher is told.
enum class FileProblem {
    none,
    disk_full,      // no room left (a full disk, a quota, a file size limit)
    not_permitted,  // the folder or the file may not be written, the disk is read-only, or a folder is in the way
    busy,           // another copy of the program kept the file locked
    no_converter,   // the C library cannot convert text to code page 932
    other,
};

struct FileResult
{
    bool ok = true;
    FileProblem problem = FileProblem::none;
    QString error;  // the system's own words, for the log; empty when ok

    static FileResult failed(FileProblem problem, const QString &error);
};

// The whole file; nothing when it does not exist or cannot be read, and then `why` gets the system's words.
std::optional<QByteArray> read_whole_file(const QString &path, QString *why = nullptr);

// Replaces the file's content with `bytes` through a temporary file "<path>.XXXXXX" in the same folder
// that is renamed over the old one, so a failure or a crash at any moment leaves the old file whole.
// Temporary files of that naming left by an earlier crash are removed first: call it with the file's lock held.
FileResult write_whole_file(const QString &path, const QByteArray &bytes);

// Writes `bytes` into a new file `path` and flushes it to the disk. A file already there is left alone and the
// result fails with `exists` set (nothing logged); a write that fails removes the part written.
FileResult write_new_file(const QString &path, const QByteArray &bytes, bool &exists);

// Appends `lines` (whole lines, each with its line end) in one write with O_APPEND; call it with the file's lock held.
// A new or empty file gets `opening` before them. When the file's last line lacks its line end (a write cut short
// by a crash) a CR LF goes first, so the lines added stay whole and the broken one stays apart. A write that fails
// takes back the part of it that reached the file.
FileResult append_lines(const QString &path, const QByteArray &lines, const QByteArray &opening);

// "<path>.lock", held while the file is written. A lock left by a copy that has died
// (or one older than stale_lock_ms) is taken over, so a crashed copy never blocks the next.
// A "<path>.lock" that is no lock file (a folder, a symbolic link, dangling or not) is never removed:
// the file counts as busy at once, without waiting.
class DataFileLock
{
public:
    static constexpr int stale_lock_ms = 10'000;
    static constexpr int wait_ms = 15'000;
    // what the screens' thread may wait: longer waits go to a worker thread
    static constexpr int moment_ms = 100;

    // Waits up to `wait` milliseconds for the lock; with `stop`, gives up soon after it is set.
    explicit DataFileLock(const QString &path, int wait = wait_ms, const std::atomic_bool *stop = nullptr);

    bool held() const { return held_; }
    FileResult failure() const;  // why it is not held

    static QString lock_path(const QString &path);

private:
    bool try_lock(int wait, const std::atomic_bool *stop);

    QLockFile lock_;
    QString folder_;
    bool held_ = false;
    bool not_a_lock_ = false;
};

// A temporary "<file>.XXXXXX" younger than this may belong to a save still under way.
inline constexpr int leftover_age_ms = 5'000;

// Runs `work` holding the file's lock when it can be had at once (a lock whose owner is gone is taken over);
// false, without running it, when another copy holds it.
bool with_lock_if_free(const QString &path, const std::function<void()> &work);

// The program's data files: "s1" ... ".dat" (the learner list, everybody's records and each learner's).
bool is_data_file_name(const QString &name);

// What a file's name says it is left over from: "<file>.lock", or a save's "<file>.XXXXXX" (mkstemp's six
// letters or digits).
struct Leftover
{
    QString file;
    bool lock = false;

    friend bool operator==(const Leftover &, const Leftover &) = default;
};
std::optional<Leftover> leftover_of(const QString &name);

// What copies that died left beside the data files of `folder`: their temporaries older than leftover_age_ms
// and their locks whose owner is gone. Each file's leftovers go under its lock, taken only when free at once: a
// file another copy is working on keeps them for the next sweep.
void sweep_leftovers(const QString &folder);
