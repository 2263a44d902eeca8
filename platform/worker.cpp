// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/worker.h"

#include <utility>

Worker::Worker(std::function<void()> work) : thread_(std::move(work))
{
}

Worker::~Worker()
{
    join();
}

Worker &Worker::operator=(Worker &&other) noexcept
{
    if (this != &other) {
        join();
        thread_ = std::move(other.thread_);
    }
    return *this;
}

void Worker::join()
{
    if (thread_.joinable())
        thread_.join();
}
