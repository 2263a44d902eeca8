// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/worker.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

// The worker thread: however a worker goes, its function has run to the end by then, and no thread is left running.
class WorkerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void going_waits_for_the_function_data();
    void going_waits_for_the_function();
    void joinable_until_joined();
};

namespace {

enum class Way { scope_ends, exception, joined, replaced_by_none, replaced_by_another };

// Still at work for a moment after the worker is made, so that a worker which did not wait would be caught.
// The flag is shared: a broken worker that left the thread running must not have it write into a gone frame.
std::function<void()> slow_work(const std::shared_ptr<std::atomic_bool> &done)
{
    return [done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        done->store(true);
    };
}

} // namespace

Q_DECLARE_METATYPE(Way)

void WorkerTest::going_waits_for_the_function_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("end of scope") << Way::scope_ends;
    QTest::newRow("exception on the way out") << Way::exception;
    QTest::newRow("join") << Way::joined;
    QTest::newRow("an empty worker assigned") << Way::replaced_by_none;
    QTest::newRow("another running worker assigned") << Way::replaced_by_another;
}

void WorkerTest::going_waits_for_the_function()
{
    QFETCH(Way, way);
    auto done = std::make_shared<std::atomic_bool>(false);
    auto other_done = std::make_shared<std::atomic_bool>(false);
    try {
        Worker worker(slow_work(done));
        switch (way) {
        case Way::scope_ends:
            break;
        case Way::exception:
            throw std::runtime_error("on the way out");
        case Way::joined:
            worker.join();
            QVERIFY(done->load());
            break;
        case Way::replaced_by_none:
            worker = Worker();
            QVERIFY(done->load());
            break;
        case Way::replaced_by_another:
            worker = Worker(slow_work(other_done));
            QVERIFY(done->load());
            QVERIFY(worker.joinable());
            break;
        }
    } catch (const std::runtime_error &) {
        QCOMPARE(way, Way::exception);
    }
    QVERIFY(done->load());
    QCOMPARE(other_done->load(), way == Way::replaced_by_another);
}

void WorkerTest::joinable_until_joined()
{
    // what a lazily started or twice finished worker relies on
    Worker none;
    QVERIFY(!none.joinable());
    none.join();

    auto done = std::make_shared<std::atomic_bool>(false);
    Worker first(slow_work(done));
    QVERIFY(first.joinable());
    Worker moved = std::move(first);
    QVERIFY(!first.joinable());
    QVERIFY(moved.joinable());
    moved.join();
    QVERIFY(done->load());
    QVERIFY(!moved.joinable());
    moved.join();
}

QTEST_GUILESS_MAIN(WorkerTest)
#include "worker_test.moc"
