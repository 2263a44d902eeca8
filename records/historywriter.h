#pragma once

#include "records/history.h"

#include <QList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Appends the answers of a run to the history of one data folder on a thread of its own, in the order given, so
// that no screen ever waits for the file or its lock. Lines whose append failed (the lock held too long by another
// copy, a full disk) are logged and kept: they go with the next line, and get one more try at the end.
class HistoryWriter
{
public:
    // Lines kept after failures beyond this many: the oldest are dropped (and logged).
    static constexpr qsizetype kept_limit = 10'000;
    // What the end waits for a busy lock.
    static constexpr int last_wait_ms = 1'000;

    explicit HistoryWriter(DataFolder folder);
    // Appends what is still waiting, then ends the thread.
    ~HistoryWriter();

    HistoryWriter(const HistoryWriter &) = delete;
    HistoryWriter &operator=(const HistoryWriter &) = delete;

    const DataFolder &folder() const { return folder_; }

    // Returns at once. Called from one thread only.
    void add(AnswerLine line);
    // Returns once every line added so far has been tried (tests, benchmarks).
    void wait_until_tried();

private:
    void run();
    void drop_beyond_limit();

    DataFolder folder_;
    std::mutex mutex_;
    std::condition_variable changed_;  // a line added, or the end
    std::condition_variable tried_;
    QList<AnswerLine> waiting_;        // not written yet, oldest first
    qsizetype untried_ = 0;            // added since the last try
    bool trying_ = false;
    bool ending_ = false;
    std::atomic_bool stop_waiting_{false};
    std::thread thread_;
};
