#pragma once

#include "app/datafolder.h"
#include "records/datafile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The answer history: every answer a pupil gives, one line each, appended and never trimmed, in the data folder
// beside the records files. A CSV file (UTF-8, header line) that a spreadsheet opens as it is.

struct AnswerLine
{
    QDateTime time;          // local time of the answer, to the second
    QString learner;         // empty: everybody
    QString exercise;        // the catalogue entry's list text
    int problem_number = 0;  // 1..10
    QString problem;         // as shown, "8＋5"
    QString answer;          // as given, "13"
    bool right = false;
    bool first_try = true;   // the first answer to this problem in this drill
    double seconds = 0.0;    // from the problem shown (or the answer before) to this answer
    bool counted = false;    // this answer earned the problem's 10 points on the score screen
};

// Lines move in memory as plain bytes: a long history grows without copying its lines.
Q_DECLARE_TYPEINFO(AnswerLine, Q_RELOCATABLE_TYPE);

inline const QString history_file_name = QStringLiteral("torupo-history.csv");

// A damaged line, as the log quotes it.
struct SkippedLine
{
    qsizetype number = 0;  // from 1, the header being line 1; 0: none
    QByteArray start;      // its first bytes, log_quote_limit (records/logquote.h) at most
    qsizetype size = 0;    // its whole length in bytes
};

struct HistoryRead
{
    QList<AnswerLine> lines;  // in file order
    int skipped = 0;          // damaged lines left out
    int cp932 = 0;            // lines read as code page 932 (a spreadsheet saved the file again in it)
    SkippedLine first_skipped;
};

// Reads the whole history; a missing file is an empty history, a damaged line is skipped.
HistoryRead read_history(const DataFolder &folder);
// Appends one line under the file's lock; a line is written whole or not at all.
FileResult append_history(const DataFolder &folder, const AnswerLine &line);
// Appends `lines` in one write under the file's lock, waiting up to `wait` milliseconds for it (with `stop`, giving
// up soon after it is set); all of them are written or none.
FileResult append_history_lines(const DataFolder &folder, const QList<AnswerLine> &lines,
                                int wait = DataFileLock::wait_ms, const std::atomic_bool *stop = nullptr);
