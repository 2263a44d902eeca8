// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What start-up's look at the data folder costs: FolderCheck::check (a thread of its own, stat, a probe file made,
// written, closed and removed, the wait for the answer), and the same look on the calling thread without the thread.
// Goal on a local disk: a median of at most 2 ms for the check. Give folder= to time a server's folder.
// Usage: folder_check [folder=DIR] [runs=201]
#include "app/foldercheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Spread
{
    double median_ms;
    double slowest_ms;
};

Spread timed(int runs, const std::function<FolderState()> &look, bool &usable)
{
    QList<qint64> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        usable = look() == FolderState::usable && usable;
        times.append(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    return {static_cast<double>(times[times.size() / 2]) / 1e6, static_cast<double>(times.last()) / 1e6};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString folder;
    int runs = 201;
    for (const QString &option : QCoreApplication::arguments().mid(1)) {
        const QString key = option.section(QLatin1Char('='), 0, 0);
        const QString value = option.section(QLatin1Char('='), 1);
        if (key == QLatin1String("folder") && !value.isEmpty())
            folder = value;
        else if (key == QLatin1String("runs") && value.toInt() > 0)
            runs = value.toInt();
        else {
            std::fprintf(stderr, "usage: folder_check [folder=DIR] [runs=201]\n");
            return 2;
        }
    }
    QTemporaryDir local;
    if (folder.isEmpty())
        folder = local.path();
    FolderCheck check{DataFolder{folder}};
    bool usable = true;
    const Spread bounded = timed(runs, [&check] { return check.check(); }, usable);
    const Spread here = timed(runs, [&folder] { return check_folder(folder); }, usable);
    if (!usable) {
        std::fprintf(stderr, "%s cannot be used as a data folder\n", qPrintable(folder));
        return 1;
    }
    std::printf("%s, %d runs each\n", qPrintable(folder), runs);
    std::printf("FolderCheck::check: median %.3f ms, slowest %.3f ms; goal median <= 2 ms: %s\n", bounded.median_ms,
                bounded.slowest_ms, bounded.median_ms <= 2 ? "met" : "NOT met");
    std::printf("check_folder on this thread: median %.3f ms, slowest %.3f ms\n", here.median_ms, here.slowest_ms);
    return 0;
}
