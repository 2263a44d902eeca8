#include "records/historywriter.h"

#include "records/historyformat.h"

#include <chrono>
#include <utility>

HistoryWriter::HistoryWriter(DataFolder folder, std::shared_ptr<Spool> spool)
    : folder_(std::move(folder)), spool_(std::move(spool))
{
    // what an earlier run left in the spool goes as soon as it can; a run with nothing waiting starts no thread here
    if (spool_ && spool_->waiting(folder_) > 0)
        merge_spool_soon();
}

HistoryWriter::~HistoryWriter()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    stop_waiting_.store(true);  // a long wait for the lock under way gives up; the last try waits a little only
    changed_.notify_all();
    thread_.join();
}

void HistoryWriter::start()
{
    // made with the first need: a run that never gets past the title screen has no thread for it
    if (!thread_.joinable())
        thread_ = Worker([this] { run(); });
    changed_.notify_all();
}

void HistoryWriter::add(AnswerLine line)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        waiting_.append(std::move(line));
        ++untried_;
    }
    start();
}

void HistoryWriter::merge_spool_soon()
{
    if (!spool_)
        return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        spool_asked_ = true;
    }
    start();
}

void HistoryWriter::wait_until_tried()
{
    std::unique_lock<std::mutex> lock(mutex_);
    tried_.wait(lock, [this] { return untried_ == 0 && !spool_asked_ && !trying_; });
}

bool HistoryWriter::write(const QList<AnswerLine> &lines, int wait, const std::atomic_bool *stop)
{
    QByteArray bytes;
    for (const AnswerLine &line : lines)
        bytes += history_line(line);
    const FileResult written = append_history_bytes(folder_, bytes, wait, stop);
    if (written.ok)
        return true;
    qCWarning(data_files_log).noquote() << lines.size() << "answers could not be appended to the history in"
                                        << folder_.path;
    return spool_ && spool_->put_answers(folder_, bytes);
}

void HistoryWriter::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        const auto something_to_do = [this] { return ending_ || untried_ > 0 || spool_asked_; };
        if (spooled_ > 0)
            changed_.wait_for(lock, std::chrono::milliseconds(spool_retry_ms), something_to_do);
        else
            changed_.wait(lock, something_to_do);
        const bool last = ending_;
        const QList<AnswerLine> lines = waiting_;
        untried_ = 0;
        spool_asked_ = false;
        trying_ = true;
        lock.unlock();
        // what waited longer goes first; at the end it keeps waiting for the next start
        int spooled = 0;
        if (spool_ && !last)
            spooled = spool_->merge(folder_, spool_wait_ms);
        const bool written = lines.isEmpty()
                          || (last ? write(lines, last_wait_ms, nullptr)
                                   : write(lines, DataFileLock::wait_ms, &stop_waiting_));
        lock.lock();
        trying_ = false;
        spooled_ = spooled;
        if (written) {
            waiting_.remove(0, lines.size());
        } else {
            drop_beyond_limit();
            qCWarning(data_files_log).noquote() << waiting_.size() << "answers wait in memory for the history in"
                                                << folder_.path;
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
    qCWarning(data_files_log).noquote() << "dropped" << dropped << "answers that could not be appended to the history in"
                                        << folder_.path;
    waiting_.remove(0, dropped);
}
