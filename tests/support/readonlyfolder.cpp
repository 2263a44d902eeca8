// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/readonlyfolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString system_words(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// A mount namespace of this thread's own, once, whose mounts do not travel back to the machine's.
QString private_mounts()
{
    static const QString failure = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return system_words("unshare(CLONE_NEWNS)");
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return system_words("making / private");
        return QString();
    }();
    return failure;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &path) : path_(path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::geteuid() != 0) {
        if (::chmod(native.constData(), 0555) != 0)
            failure_ = system_words("chmod");
    } else if (failure_ = private_mounts(); failure_.isEmpty()) {
        if (::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0) {
            failure_ = system_words("bind mount");
        } else {
            mounted_ = true;
            if (::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                failure_ = system_words("read-only remount");
        }
    }
    if (!failure_.isEmpty())
        return;
    // proof rather than trust: a capability or an ACL could still let the write through
    const QByteArray probe = QFile::encodeName(QDir(path).filePath(QStringLiteral("written")));
    if (const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600); fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
        failure_ = QStringLiteral("a write went through all the same");
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    const QByteArray native = QFile::encodeName(path_);
    if (mounted_)
        ::umount2(native.constData(), MNT_DETACH);
    else
        ::chmod(native.constData(), 0755);
}

MadeFolder make_folder(const QString &path, const QString &what)
{
    MadeFolder folder{path, true, QString(), nullptr};
    if (what == QLatin1String("file") || what == QLatin1String("under a file")) {
        folder.made = QFile(path).open(QIODevice::WriteOnly);
        if (what == QLatin1String("under a file"))
            folder.path += QStringLiteral("/torupo");
    } else if (!what.isEmpty()) {
        folder.made = QDir().mkdir(path);
    }
    if (folder.made && what == QLatin1String("read-only")) {
        folder.read_only = std::make_unique<ReadOnlyFolder>(path);
        if (!folder.read_only->failure().isEmpty())
            folder.skip = QStringLiteral("no read-only folder to be had: ") + folder.read_only->failure();
    }
    return folder;
}
