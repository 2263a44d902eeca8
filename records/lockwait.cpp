#include "records/lockwait.h"

#include <QMetaObject>

#include <utility>

LockWait::LockWait(const QString &path, int wait, QObject *context, Then then)
{
    thread_ = Worker([this, path, wait, context, then = std::move(then)] {
        auto lock = std::make_shared<DataFileLock>(path, wait, &stop_);
        if (stop_.load())
            return;
        // queued: the lock reaches the context's thread; Qt drops the call if the context is gone by then
        QMetaObject::invokeMethod(
            context, [then, lock]() mutable { then(std::exchange(lock, nullptr)); }, Qt::QueuedConnection);
    });
}

LockWait::~LockWait()
{
    stop_.store(true);
    thread_.join();
}
