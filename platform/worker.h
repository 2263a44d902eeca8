// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <thread>

// Runs one function on a thread of its own and joins that thread when the worker goes, is given another one, or is
// told to join. Unlike a bare std::thread, a worker that goes while its thread runs (an early return, an exception
// on the way out) waits for it instead of ending the program.
// The owner stops the function first where it may run long: the worker only waits, it never interrupts.
class Worker
{
public:
    Worker() = default;
    // Throws std::system_error when no thread can be had. An exception out of `work` ends the program, as with
    // std::thread.
    explicit Worker(std::function<void()> work);
    ~Worker();

    Worker(Worker &&other) noexcept = default;
    // Joins this worker's own thread first.
    Worker &operator=(Worker &&other) noexcept;

    // A thread was started and has not been joined yet.
    bool joinable() const { return thread_.joinable(); }
    // Waits for the function to return; at once when there is no thread.
    void join();

private:
    std::thread thread_;
};
