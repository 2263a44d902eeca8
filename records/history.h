#pragma once

#include "records/datafile.h"
#include "records/datafolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The answer history: every answer a pupil gives, one line each, appended and never trimmed, in the data folder
// beside the records files. CSV files (UTF-8, header line) that a spreadsheet opens as they are.
// Each copy of the program appends to a file of its PC and account alone, "torupo-history-<host>-<account>.csv",
// so no lock is shared between PCs and no account needs to write another's file; the view reads them all,
// and the single "torupo-history.csv" that earlier versions wrote as well.

struct AnswerLine
{
    QDateTime time;          // local time of the answer, to the second
    QString learner;         // empty: everybody
    QString exercise;        // the catalogue entry's list text
    int problem_number = 0;  // 1..10; 0 on a drill's end line
    QString problem;         // as shown, "8＋5"
    QString answer;          // as given, "13"
    bool right = false;
    bool first_try = true;   // the first answer to this problem in this drill
    double seconds = 0.0;    // from the problem shown (or the answer before) to this answer
    bool counted = false;    // this answer earned the problem's 10 points on the score screen
    QString drill;           // the drill's id; empty on the lines of earlier versions, which have none
    int sequence = 0;        // 1, 2, ...: the answer's place in its drill (0 without a drill id)
    bool drill_end = false;  // the line that ends a drill: the score screen opened with `points`
    int points = 0;          // on an end line: 0..100, as the score screen showed them
};

// Lines move in memory as plain bytes: a long history grows without copying its lines.
Q_DECLARE_TYPEINFO(AnswerLine, Q_RELOCATABLE_TYPE);

// The single history file of earlier versions, still read.
inline const QString history_file_name = QStringLiteral("torupo-history.csv");
// The history file that this PC and account append to: "torupo-history-<host>-<account>.csv", each name made of
// letters, digits, '.', '-' and '_' only.
QString own_history_file_name(const QString &host, const QString &account);
QString own_history_file_name();
// A history file of any PC and account, or the earlier single one.
bool is_history_file_name(const QString &name);

// A damaged line, as the log quotes it.
struct SkippedLine
{
    qsizetype number = 0;  // from 1, the header being line 1; 0: none
    QByteArray start;      // its first bytes, log_quote_limit (records/logquote.h) at most
    qsizetype size = 0;    // its whole length in bytes
};

struct HistoryRead
{
    QList<AnswerLine> lines;  // in the order of their times; lines of one time in file order
    int skipped = 0;          // damaged lines left out
    int cp932 = 0;            // lines read as code page 932 (a spreadsheet saved the file again in it)
    SkippedLine first_skipped;
};

// Reads every history file of the folder: no file is an empty history, a damaged line is skipped, a line given
// twice (a drill's answer appended again after a crash) is taken once. Lines come in the order of their times.
HistoryRead read_history(const DataFolder &folder);
// Appends one line to this PC and account's file under its lock; a line is written whole or not at all.
FileResult append_history(const DataFolder &folder, const AnswerLine &line);
// Appends `lines` in one write to this PC and account's file under its lock, waiting up to `wait` milliseconds for
// it (with `stop`, giving up soon after it is set); all of them are written or none.
FileResult append_history_lines(const DataFolder &folder, const QList<AnswerLine> &lines,
                                int wait = DataFileLock::wait_ms, const std::atomic_bool *stop = nullptr);
// The same with the lines as the file holds them (history_line()).
FileResult append_history_bytes(const DataFolder &folder, const QByteArray &lines, int wait = DataFileLock::wait_ms,
                                const std::atomic_bool *stop = nullptr);
