#pragma once

#include "records/history.h"
#include "records/spool.h"

#include "platform/worker.h"

#include <QList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

// Appends the answers of a run to the history of one data folder on a thread of its own, in the order given, so
// that no screen ever waits for the file or its lock. Lines whose append failed (the lock held too long by another
// copy, the class folder away, a full disk) are logged and go to the spool, where they wait for a later append or
// the next start; without a spool they are kept in memory and go with the next line.
// The same thread saves what waits in the spool for this data folder: when it is made, before each append, when
// asked after a records save, and every half minute while anything waits.
class HistoryWriter
{
public:
    // Lines kept in memory after failures beyond this many: the oldest are dropped (and logged).
    static constexpr qsizetype kept_limit = 10'000;
    // What the end waits for a busy lock before the lines go to the spool.
    static constexpr int last_wait_ms = 1'000;
    // What the thread waits for each lock of a spooled entry.
    static constexpr int spool_wait_ms = 2'000;
    // How often the thread tries again while entries wait in the spool.
    static constexpr int spool_retry_ms = 30'000;

    explicit HistoryWriter(DataFolder folder, std::shared_ptr<Spool> spool = nullptr);
    // Appends what is still waiting (or spools it), then ends the thread.
    ~HistoryWriter();

    HistoryWriter(const HistoryWriter &) = delete;
    HistoryWriter &operator=(const HistoryWriter &) = delete;

    const DataFolder &folder() const { return folder_; }

    // Returns at once. Called from one thread only.
    void add(AnswerLine line);
    // The data folder took a save: what waits in the spool may go now. Returns at once.
    void merge_spool_soon();
    // Returns once every line added so far has been tried, and the spool with them (tests, benchmarks).
    void wait_until_tried();

private:
    void start();
    void run();
    void drop_beyond_limit();
    // Writes `lines`; on failure spools them. true when they need no more tries.
    bool write(const QList<AnswerLine> &lines, int wait, const std::atomic_bool *stop);

    DataFolder folder_;
    std::shared_ptr<Spool> spool_;
    std::mutex mutex_;
    std::condition_variable changed_;  // a line added, the spool asked for, or the end
    std::condition_variable tried_;
    QList<AnswerLine> waiting_;        // not written yet, oldest first
    qsizetype untried_ = 0;            // added since the last try
    bool spool_asked_ = false;
    int spooled_ = 0;                  // entries waiting in the spool after the last merge
    bool trying_ = false;
    bool ending_ = false;
    std::atomic_bool stop_waiting_{false};
    Worker thread_;
};
