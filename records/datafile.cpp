#include "records/datafile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(data_files_log, "torupo.datafiles")

namespace {

FileProblem problem_of(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileProblem::disk_full;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTDIR:
    case ENOENT:
        return FileProblem::not_permitted;
    default:
        return FileProblem::other;
    }
}

FileResult system_failure(const char *step, const QString &path, int error)
{
    const QString text = QString::fromLocal8Bit(std::strerror(error));
    qCWarning(data_files_log).noquote() << "cannot" << step << path << "-" << text;
    return FileResult::failed(problem_of(error), text);
}

// Temporary files of our own naming (mkstemp: six letters or digits after the name) left by a copy
// that died before its rename.
void remove_leftovers(const QString &path)
{
    const QFileInfo info(path);
    QDir folder = info.dir();
    // no name filter: a learner's name may hold the filter's own wildcard characters
    const QStringList candidates = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : candidates)
        if (leftover_of(name) == Leftover{info.fileName(), false} && folder.remove(name))
            qCInfo(data_files_log).noquote() << "removed the leftover" << folder.filePath(name);
}

// What a newly created file would get: 0666 less the umask; an existing file keeps its own.
mode_t permissions_for(const QByteArray &final_path)
{
    struct stat old {};
    if (::stat(final_path.constData(), &old) == 0 && S_ISREG(old.st_mode))
        return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool write_all(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

FileResult FileResult::failed(FileProblem problem, const QString &error)
{
    return {false, problem, error};
}

std::optional<QByteArray> read_whole_file(const QString &path, QString *why)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (file.error() == QFileDevice::NoError)
        return bytes;
    if (why)
        *why = file.errorString();
    return std::nullopt;
}

FileResult write_whole_file(const QString &path, const QByteArray &bytes)
{
    remove_leftovers(path);
    const QByteArray final_path = QFile::encodeName(path);
    QByteArray temporary = final_path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return system_failure("create a file beside", path, errno);
    const char *step = nullptr;
    int error = 0;
    if (::fchmod(fd, permissions_for(final_path)) != 0)
        step = "set the permissions of a file beside";
    else if (!write_all(fd, bytes))
        step = "write";
    // on the disk before the rename, so a power cut cannot leave an empty file in the old one's place
    else if (::fsync(fd) != 0)
        step = "flush";
    if (step)
        error = errno;
    if (::close(fd) != 0 && !step) {
        step = "close";
        error = errno;
    }
    if (!step && ::rename(temporary.constData(), final_path.constData()) != 0) {
        step = "replace";
        error = errno;
    }
    if (!step)
        return {};
    ::unlink(temporary.constData());
    return system_failure(step, path, error);
}

FileResult write_new_file(const QString &path, const QByteArray &bytes, bool &exists)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    exists = fd < 0 && errno == EEXIST;
    if (exists)
        return FileResult::failed(FileProblem::other, QString::fromLocal8Bit(std::strerror(EEXIST)));
    if (fd < 0)
        return system_failure("create", path, errno);
    const char *step = !write_all(fd, bytes) ? "write" : ::fsync(fd) != 0 ? "flush" : nullptr;
    int error = step ? errno : 0;
    if (::close(fd) != 0 && !step) {
        step = "close";
        error = errno;
    }
    if (!step)
        return {};
    ::unlink(name.constData());
    return system_failure(step, path, error);
}

FileResult append_lines(const QString &path, const QByteArray &lines, const QByteArray &opening)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return system_failure("open", path, errno);
    const char *step = nullptr;
    int error = 0;
    struct stat found {};
    char last = '\n';
    errno = 0;
    if (::fstat(fd, &found) != 0 || (found.st_size > 0 && ::pread(fd, &last, 1, found.st_size - 1) != 1)) {
        step = "read the end of";
        error = errno != 0 ? errno : EIO;
    } else {
        QByteArray bytes = found.st_size == 0 ? opening : QByteArray();
        if (last != '\n')
            bytes += "\r\n";
        if (!write_all(fd, bytes + lines)) {
            step = "append to";
            error = errno;
            // no half of these lines may stay; the lock keeps every other writer out meanwhile
            if (::ftruncate(fd, found.st_size) != 0)
                qCWarning(data_files_log).noquote() << "cannot take back what was half appended to" << path;
        }
    }
    if (::close(fd) != 0 && !step) {
        step = "close";
        error = errno;
    }
    return step ? system_failure(step, path, error) : FileResult();
}

DataFileLock::DataFileLock(const QString &path, int wait, const std::atomic_bool *stop)
    : lock_(lock_path(path)), folder_(QFileInfo(path).absolutePath())
{
    // QLockFile would wait its whole time on these: it can neither read nor remove them
    struct stat found {};
    if (::lstat(QFile::encodeName(lock_path(path)).constData(), &found) == 0 && !S_ISREG(found.st_mode)) {
        not_a_lock_ = true;
        qCWarning(data_files_log).noquote() << "cannot lock" << path << "- its lock path is no lock file";
        return;
    }
    lock_.setStaleLockTime(stale_lock_ms);
    held_ = try_lock(wait, stop);
    if (!held_)
        qCWarning(data_files_log).noquote() << "cannot lock" << path << "-" << failure().error;
}

bool DataFileLock::try_lock(int wait, const std::atomic_bool *stop)
{
    if (!stop)
        return lock_.tryLock(wait);
    // in slices, so that a program that is ending does not wait for the whole time
    constexpr qint64 slice_ms = 50;
    const QDeadlineTimer deadline(wait);
    do {
        if (lock_.tryLock(static_cast<int>(std::min(deadline.remainingTime(), slice_ms))))
            return true;
    } while (!stop->load() && !deadline.hasExpired() && lock_.error() == QLockFile::LockFailedError);
    return false;
}

FileResult DataFileLock::failure() const
{
    if (not_a_lock_)
        return FileResult::failed(FileProblem::busy, QStringLiteral("the lock path is no lock file"));
    switch (lock_.error()) {
    case QLockFile::NoError:
        return {};
    case QLockFile::LockFailedError:
        return FileResult::failed(FileProblem::busy, QStringLiteral("the lock is held by another process"));
    case QLockFile::PermissionError:
    case QLockFile::UnknownError:
        break;
    }
    // QLockFile keeps the system's reason to itself: the folder's own answer gives it again, in the system's words
    // (a shared folder that is not there, one that may not be written)
    const QString where = QStringLiteral("the lock file cannot be made in ") + folder_ + QStringLiteral(": ");
    if (::access(QFile::encodeName(folder_).constData(), W_OK) != 0) {
        const int error = errno;
        return FileResult::failed(problem_of(error), where + QString::fromLocal8Bit(std::strerror(error)));
    }
    if (lock_.error() == QLockFile::PermissionError)
        return FileResult::failed(FileProblem::not_permitted, where + QString::fromLocal8Bit(std::strerror(EACCES)));
    // a full disk is told as such, anything else as a plain failure
    if (QStorageInfo(folder_).bytesAvailable() == 0)
        return FileResult::failed(FileProblem::disk_full, QStringLiteral("no room for the lock file"));
    return FileResult::failed(FileProblem::other, QStringLiteral("the lock file cannot be written"));
}

QString DataFileLock::lock_path(const QString &path)
{
    return path + QStringLiteral(".lock");
}

bool with_lock_if_free(const QString &path, const std::function<void()> &work)
{
    QLockFile lock(DataFileLock::lock_path(path));
    lock.setStaleLockTime(DataFileLock::stale_lock_ms);
    if (!lock.tryLock(0))
        return false;
    work();
    return true;
}

std::optional<Leftover> leftover_of(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return std::nullopt;
    const QStringView suffix = QStringView(name).mid(dot + 1);
    const auto letter_or_digit = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    };
    if (suffix == u"lock")
        return Leftover{name.left(dot), true};
    if (suffix.size() == 6 && std::all_of(suffix.begin(), suffix.end(), letter_or_digit))
        return Leftover{name.left(dot), false};
    return std::nullopt;
}

bool is_data_file_name(const QString &name)
{
    return name.size() >= 6 && name.startsWith(QLatin1String("s1")) && name.endsWith(QLatin1String(".dat"));
}

void sweep_leftovers(const QString &folder)
{
    const QDir dir(folder);
    QMap<QString, QStringList> temporaries_of;  // every data file with leftovers, and its temporaries
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const std::optional<Leftover> leftover = leftover_of(name);
        if (!leftover || !is_data_file_name(leftover->file))
            continue;
        QStringList &temporaries = temporaries_of[leftover->file];
        if (!leftover->lock)
            temporaries.append(name);
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (auto file = temporaries_of.cbegin(); file != temporaries_of.cend(); ++file) {
        // taking the lock is what clears a dead owner's lock file: ours goes when it is let go
        const bool free = with_lock_if_free(dir.filePath(file.key()), [&] {
            for (const QString &name : file.value()) {
                const QDateTime written = QFileInfo(dir.filePath(name)).lastModified();
                if (qAbs(written.msecsTo(now)) > leftover_age_ms && QFile::remove(dir.filePath(name)))
                    qCInfo(data_files_log).noquote() << "removed the leftover" << dir.filePath(name);
            }
        });
        if (!free)
            qCInfo(data_files_log).noquote() << "left the leftovers of" << dir.filePath(file.key()) << "to its holder";
    }
}
