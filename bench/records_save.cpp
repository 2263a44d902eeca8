// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One records save as the score screen makes it: read a records file, append a drill's row, save it under the
// file's lock. Times it in a folder, each time on a file of its own with the same rows (so that a lock one save
// could not remove holds up no other), and prints the median.
// Usage: records_save FOLDER [saves=21] [rows=50]
#include "records/recordsfile.h"
#include "records/recordsformat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: records_save FOLDER [saves=21] [rows=50]\n");
        return 2;
    }
    const DataFolder folder{arguments[1]};
    const int saves = arguments.size() > 2 ? arguments[2].toInt() : 21;
    const int rows = arguments.size() > 3 ? arguments[3].toInt() : 50;
    if (saves < 1 || rows < 0 || rows >= saved_rows_limit) {
        std::fprintf(stderr, "records_save: at least one save, and fewer than %d rows\n", saved_rows_limit);
        return 2;
    }

    // a class's file some weeks into the year
    QList<RecordRow> earlier;
    for (int k = 0; k < rows; ++k)
        earlier << result_row(QString(), QStringLiteral("100までのたしざん"), 10 * (k % 11));
    const std::optional<QByteArray> bytes = format_records(earlier);
    if (!bytes) {
        std::fprintf(stderr, "records_save: no code page 932 converter\n");
        return 1;
    }
    QList<double> times_ms;
    for (int k = 0; k < saves; ++k) {
        RecordsFile file(folder, QStringLiteral("bench%1").arg(k));
        if (const FileResult written = write_whole_file(file.path(), *bytes); !written.ok) {
            std::fprintf(stderr, "records_save: cannot write in %s: %s\n", qPrintable(folder.path),
                         qPrintable(written.error));
            return 1;
        }
        QElapsedTimer clock;
        clock.start();
        file.read();
        const SaveResult saved = file.append(result_row(QString(), QStringLiteral("100までのたしざん"), 70));
        times_ms << double(clock.nsecsElapsed()) / 1e6;
        if (!saved.file.ok) {
            std::fprintf(stderr, "records_save: the save failed: %s\n", qPrintable(saved.file.error));
            return 1;
        }
    }
    std::sort(times_ms.begin(), times_ms.end());
    std::printf("median %.2f ms (fastest %.2f, slowest %.2f) over %d saves of %d rows\n",
                times_ms[times_ms.size() / 2], times_ms.first(), times_ms.last(), saves, rows + 1);
    return 0;
}
