// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/datafile.h"

#include "platform/removefile.h"
#include "platform/worker.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSysInfo>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The lock file's lines: what a person who finds it can read, and what the copies compare. The beat line is last
// and of a fixed width, so a refresh overwrites it in place.
constexpr char lock_heading[] = "torupo lock\n";
constexpr char beat_key[] = "beat ";
constexpr int beat_width = 10;
constexpr char let_go[] = "let-go    ";  // the beat of a lock that was let go but could not be removed
static_assert(sizeof(let_go) - 1 == beat_width);

QByteArray random_part()
{
    std::random_device device;
    QByteArray bytes;
    for (int i = 0; i < 4; ++i) {
        const auto word = static_cast<quint32>(device());
        bytes += QByteArray::number(word, 16).rightJustified(8, '0');
    }
    return bytes;
}

QByteArray beat_text(quint64 beat)
{
    return QByteArray::number(beat % 10'000'000'000ULL).rightJustified(beat_width, '0');
}

// The lock file's content; nothing when it is gone or cannot be read. Opened only for the moment of reading: a file
// server may refuse to remove a file that some copy has open.
std::optional<QByteArray> read_lock(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    QByteArray content(512, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, content.data() + got, static_cast<size_t>(content.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
        if (got == content.size())
            break;  // no lock of ours is this long: what follows does not matter
    }
    ::close(fd);
    content.truncate(got);
    return content;
}

// Everything but the beat: what stays the same while a lock is held and refreshed.
QByteArrayView owner_part(const QByteArray &content)
{
    const qsizetype beat = content.lastIndexOf(beat_key);
    return beat < 0 ? QByteArrayView(content) : QByteArrayView(content).first(beat);
}

struct Owner
{
    QByteArray host;
    long pid = 0;
};

// Who holds a lock: ours ("host …", "pid …" lines), or one made by QLockFile (pid, program, host on its first three
// lines), as copies of earlier versions make them.
Owner owner_of(const QByteArray &content)
{
    const QList<QByteArray> lines = content.split('\n');
    Owner owner;
    if (content.startsWith(lock_heading)) {
        for (const QByteArray &line : lines) {
            if (line.startsWith("host "))
                owner.host = line.mid(5);
            else if (line.startsWith("pid "))
                owner.pid = line.mid(4).toLong();
        }
    } else if (lines.size() >= 3) {
        owner.pid = lines[0].toLong();
        owner.host = lines[2];
    }
    return owner;
}

// The moment each lock's content was first seen as it is now, by this process's own clock.
class Sightings
{
public:
    // How long the lock at `name` has shown exactly `content`.
    qint64 unchanged_ms(const QByteArray &name, const QByteArray &content)
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        if (!clock_.isValid())
            clock_.start();
        Seen &seen = seen_[name];
        if (seen.content != content || seen.since_ms < 0) {
            seen.content = content;
            seen.since_ms = clock_.elapsed();
        }
        return clock_.elapsed() - seen.since_ms;
    }

    void forget(const QByteArray &name)
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        seen_.remove(name);
    }

private:
    struct Seen
    {
        QByteArray content;
        qint64 since_ms = -1;
    };
    std::mutex mutex_;
    QElapsedTimer clock_;
    QHash<QByteArray, Seen> seen_;
};

std::atomic<DataFileLock::Timing> &timing_in_use()
{
    static std::atomic<DataFileLock::Timing> timing{DataFileLock::Timing{}};
    return timing;
}

Sightings &sightings()
{
    static Sightings sightings;
    return sightings;
}

bool pid_is_gone(long pid)
{
    return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Why a lock seen with `content` may be taken over; nothing while its owner may still be at work.
const char *why_stale(const QByteArray &name, const QByteArray &content, const struct stat &found)
{
    if (content.endsWith(QByteArray(beat_key) + let_go + '\n'))
        return "let go but not removed";
    const Owner owner = owner_of(content);
    if (!owner.host.isEmpty() && owner.host == QSysInfo::machineHostName().toUtf8() && pid_is_gone(owner.pid))
        return "its process on this host has ended";
    if (sightings().unchanged_ms(name, content) >= DataFileLock::timing().stale_ms)
        return "unchanged for too long";
    // a FUSE client may show a file it has just made with no time at all (1970): that is no age
    constexpr time_t no_time_yet = 946'684'800;  // 2000-01-01
    const qint64 age_ms = QDateTime::fromSecsSinceEpoch(found.st_mtime).msecsTo(QDateTime::currentDateTimeUtc());
    if (found.st_mtime > no_time_yet && age_ms > DataFileLock::abandoned_ms)
        return "left long ago";
    return nullptr;
}

} // namespace

// Refreshes a held lock on a thread of its own until it is let go.
struct DataFileLock::Refresher
{
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    Worker thread;
};

DataFileLock::DataFileLock(const QString &path, int wait, const std::atomic_bool *stop)
    : lock_(lock_path(path)), lock_name_(QFile::encodeName(lock_)), folder_(QFileInfo(path).absolutePath())
{
    token_ = QByteArray(lock_heading) + "host " + QSysInfo::machineHostName().toUtf8() + "\npid "
           + QByteArray::number(::getpid()) + "\ntoken " + random_part() + '\n' + beat_key + beat_text(0) + '\n';
    held_ = try_lock(wait, stop);
    if (held_) {
        refresher_ = std::make_unique<Refresher>();
        refresher_->thread = Worker([this] { refresh_until_let_go(); });
    } else if (wait > 0) {
        qCWarning(data_files_log).noquote() << "cannot lock" << path << "-" << failure().error;
    }
}

DataFileLock::~DataFileLock()
{
    if (!held_)
        return;
    {
        const std::lock_guard<std::mutex> guard(refresher_->mutex);
        refresher_->stop = true;
    }
    refresher_->wake.notify_all();
    refresher_->thread.join();
    if (!still_held())
        return;  // taken over: the file is another copy's now
    if (remove_closed_file(lock_name_.constData()))
        return;
    // A file server may refuse for longer while a waiting copy reads it. Marked as let go, the next copy takes it at
    // once.
    const int error = errno;
    const int fd = ::open(lock_name_.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    const bool marked = fd >= 0 && ::pwrite(fd, let_go, beat_width, token_.size() - beat_width - 1) == beat_width;
    if (fd >= 0)
        ::close(fd);
    qCInfo(data_files_log).noquote() << "cannot remove the lock" << lock_ << "-" << std::strerror(error)
                                     << (marked ? "; marked as let go" : "; left to go stale");
}

bool DataFileLock::try_lock(int wait, const std::atomic_bool *stop)
{
    const QDeadlineTimer deadline(wait);
    std::minstd_rand jitter(std::random_device{}());
    for (;;) {
        switch (try_once()) {
        case Attempt::taken:
            return true;
        case Attempt::failed:
            return false;
        case Attempt::busy:
            break;
        }
        if (deadline.hasExpired() || (stop && stop->load()))
            return false;
        // uneven steps, so that copies waiting on one lock do not keep meeting at it
        const qint64 step_ms = std::min<qint64>(25 + static_cast<qint64>(jitter() % 50), deadline.remainingTime());
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max<qint64>(step_ms, 1)));
    }
}

DataFileLock::Attempt DataFileLock::try_once()
{
    const FileAccess access = file_access_of(folder_);
    // a lock just taken over is tried for again at once
    for (int round = 0; round < 3; ++round) {
        const int fd = ::open(lock_name_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                              access.mode);
        if (fd >= 0) {
            set_file_access(fd, access);
            const bool written = ::write(fd, token_.constData(), token_.size()) == token_.size();
            error_ = written ? 0 : (errno != 0 ? errno : EIO);
            if (::close(fd) != 0 && written)
                error_ = errno;
            if (error_ != 0) {
                ::unlink(lock_name_.constData());
                return Attempt::failed;
            }
            sightings().forget(lock_name_);
            return Attempt::taken;
        }
        // sshfs answers EPERM, not EEXIST, when the file is there: whatever the answer, a lock that is there is held
        const int error = errno;
        struct stat found {};
        if (::lstat(lock_name_.constData(), &found) != 0) {
            if (error == EEXIST)
                continue;  // let go just now
            error_ = error;
            return Attempt::failed;
        }
        if (!S_ISREG(found.st_mode)) {
            not_a_lock_ = true;
            return Attempt::failed;
        }
        const std::optional<QByteArray> content = read_lock(lock_name_);
        if (!content)
            continue;
        const char *why = why_stale(lock_name_, *content, found);
        if (!why)
            return Attempt::busy;
        // only the lock seen stale is removed, never one another copy has made since
        if (read_lock(lock_name_) != content || ::unlink(lock_name_.constData()) != 0)
            return Attempt::busy;
        sightings().forget(lock_name_);
        qCInfo(data_files_log).noquote() << "took over the lock" << lock_ << "-" << why;
    }
    return Attempt::busy;
}

void DataFileLock::refresh_until_let_go()
{
    quint64 beat = 0;
    std::unique_lock<std::mutex> guard(refresher_->mutex);
    while (!refresher_->wake.wait_for(guard, std::chrono::milliseconds(timing().refresh_ms), [this] { return refresher_->stop; })) {
        if (!still_held()) {
            lost_.store(true);
            qCWarning(data_files_log).noquote() << "another copy took over the lock" << lock_;
            return;
        }
        const int fd = ::open(lock_name_.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;  // gone or refused for the moment: still_held() tells on the next beat
        const QByteArray text = beat_text(++beat);
        if (::pwrite(fd, text.constData(), beat_width, token_.size() - beat_width - 1) != beat_width)
            qCInfo(data_files_log).noquote() << "cannot refresh the lock" << lock_ << "-" << std::strerror(errno);
        ::close(fd);
    }
}

bool DataFileLock::still_held() const
{
    if (!held_ || lost_.load())
        return false;
    const std::optional<QByteArray> content = read_lock(lock_name_);
    return content && owner_part(*content) == owner_part(token_);
}

FileResult DataFileLock::failure() const
{
    if (held_)
        return {};
    if (not_a_lock_)
        return FileResult::failed(FileProblem::busy, QStringLiteral("the lock path is no lock file"));
    if (error_ == 0)
        return FileResult::failed(FileProblem::busy, QStringLiteral("the lock is held by another copy"));
    const QString text = QStringLiteral("the lock file cannot be made in ") + folder_ + QStringLiteral(": ")
                       + QString::fromLocal8Bit(std::strerror(error_));
    return FileResult::failed(problem_of_error(error_), text);
}

DataFileLock::Timing DataFileLock::timing()
{
    return timing_in_use().load();
}

void DataFileLock::set_timing(Timing timing)
{
    timing_in_use().store(timing);
}

QString DataFileLock::lock_path(const QString &path)
{
    return path + QStringLiteral(".lock");
}

bool with_lock_if_free(const QString &path, const std::function<void()> &work)
{
    const DataFileLock lock(path, 0);
    if (!lock.held())
        return false;
    work();
    return true;
}
