#include "records/historywriter.h"

#include <utility>

HistoryWriter::HistoryWriter(DataFolder folder) : folder_(std::move(folder)) {}

HistoryWriter::~HistoryWriter()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    stop_waiting_.store(true);  // a long wait for the lock under way gives up; the last try waits a little only
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void HistoryWriter::add(AnswerLine line)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        waiting_.append(std::move(line));
        ++untried_;
    }
    // made with the first answer: a run that never gets past the title screen has no thread for it
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
    changed_.notify_all();
}

void HistoryWriter::wait_until_tried()
{
    std::unique_lock<std::mutex> lock(mutex_);
    tried_.wait(lock, [this] { return untried_ == 0 && !trying_; });
}

void HistoryWriter::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || untried_ > 0; });
        const bool last = ending_;
        if (last && waiting_.isEmpty())
            break;
        const QList<AnswerLine> lines = waiting_;
        untried_ = 0;
        trying_ = true;
        lock.unlock();
        const FileResult written = last ? append_history_lines(folder_, lines, last_wait_ms)
                                        : append_history_lines(folder_, lines, DataFileLock::wait_ms, &stop_waiting_);
        lock.lock();
        trying_ = false;
        if (written.ok) {
            waiting_.remove(0, lines.size());
        } else {
            drop_beyond_limit();
            qCWarning(data_files_log).noquote() << waiting_.size() << "answers wait for the next append to"
                                                << folder_.file(own_history_file_name());
        }
        tried_.notify_all();
        if (last)
            break;
    }
}

void HistoryWriter::drop_beyond_limit()
{
    if (waiting_.size() <= kept_limit)
        return;
    const qsizetype dropped = waiting_.size() - kept_limit;
    qCWarning(data_files_log).noquote() << "dropped" << dropped << "answers that could not be appended to"
                                        << folder_.file(own_history_file_name());
    waiting_.remove(0, dropped);
}
