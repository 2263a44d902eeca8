#pragma once

#include "records/datafile.h"

#include "platform/worker.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

// Waits for a data file's lock on a thread of its own, so that the screens' thread never waits for it.
class LockWait
{
public:
    using Then = std::function<void(std::shared_ptr<DataFileLock>)>;

    // Waits up to `wait` milliseconds for the lock of `path`, then runs `then` on `context`'s thread with the
    // lock, held or not; `then` does not run when `context` is gone or this wait was destroyed first.
    // `context` must outlive this wait.
    LockWait(const QString &path, int wait, QObject *context, Then then);
    // Stops the wait (within a moment) and joins the thread.
    ~LockWait();

    LockWait(const LockWait &) = delete;
    LockWait &operator=(const LockWait &) = delete;

private:
    std::atomic_bool stop_{false};
    Worker thread_;
};
