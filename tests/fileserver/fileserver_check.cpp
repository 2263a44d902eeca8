// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the drill drivers of a file-server run say they did, against what the data folder keeps: every finished
// drill's row in its records file once, every answer in the history once, the learners listed, nothing beside the
// data and history files, and every drill counted by the teacher's view. Prints the numbers found and fails on
// any difference.
// Usage: fileserver_check FOLDER DRILLS DRIVER_LOG...
//   DRILLS: the drills the run had to finish; the logs must tell as many.
#include "records/history.h"
#include "records/learnerlist.h"
#include "records/progress.h"
#include "records/recordsfile.h"

#include <QCoreApplication>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

namespace {

// How often each key was wanted and how often it was found.
class Tally
{
public:
    void want(const QString &key) { ++wanted_[key]; }
    void find(const QString &key) { ++found_[key]; }

    int wanted() const { return sum(wanted_); }
    int kept() const
    {
        int kept = 0;
        for (auto want = wanted_.cbegin(); want != wanted_.cend(); ++want)
            kept += std::min(want.value(), found_.value(want.key()));
        return kept;
    }
    // found more often than wanted, or never wanted
    int doubled() const { return sum(found_) - kept(); }
    bool exact() const { return kept() == wanted() && doubled() == 0; }

    // the wanted keys of both, and what was found of them
    void add(const Tally &other)
    {
        for (auto want = other.wanted_.cbegin(); want != other.wanted_.cend(); ++want)
            wanted_[want.key()] += want.value();
        for (auto found = other.found_.cbegin(); found != other.found_.cend(); ++found)
            found_[found.key()] += found.value();
    }

    QString summary() const
    {
        return QStringLiteral("%1 of %2 (%3 lost, %4 more than once or unknown)")
            .arg(kept()).arg(wanted()).arg(wanted() - kept()).arg(doubled());
    }

private:
    static int sum(const QHash<QString, int> &counts)
    {
        int total = 0;
        for (const int count : counts)
            total += count;
        return total;
    }

    QHash<QString, int> wanted_;
    QHash<QString, int> found_;
};

QString key(const QStringList &fields)
{
    return fields.join(QLatin1Char('\t'));
}

// The numbers of a problem as shown, "40＋3" and the driver's "40 ＋ 3" alike.
QString numbers_of(const QString &problem)
{
    QStringList numbers;
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    for (auto match = digits.globalMatch(problem); match.hasNext();)
        numbers << match.next().captured();
    return numbers.join(QLatin1Char(' '));
}

struct Drill
{
    QString learner;
    QString exercise;
    int points = 0;
};

struct DriverLogs
{
    QList<Drill> drills;
    Tally answers;
    QMap<QString, int> messages;  // message box titles and how often they were shown
};

DriverLogs read_logs(const QStringList &paths)
{
    DriverLogs logs;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read the driver log %s\n", qPrintable(path));
            continue;
        }
        while (!file.atEnd()) {
            const QStringList fields = QString::fromUtf8(file.readLine()).chopped(1).split(QLatin1Char('\t'));
            const QString &kind = fields.value(0);
            if (kind == QLatin1String("answer") && fields.size() == 7)
                logs.answers.want(key({fields[1], fields[2], fields[3], numbers_of(fields[4]), fields[5], fields[6]}));
            else if (kind == QLatin1String("drill") && fields.size() == 4)
                logs.drills.append({fields[1], fields[2], fields[3].toInt()});
            else if (kind == QLatin1String("message") && fields.size() >= 2)
                ++logs.messages[fields[1]];
        }
    }
    return logs;
}

QString points_text(int points)
{
    return QString::number(points) + QStringLiteral("点");
}

// Prints one line of numbers each, marking what differs.
class Report
{
public:
    void line(const QString &what, const QString &numbers, bool well)
    {
        // padded by characters, not bytes: a learner's file name is Japanese
        std::printf("%s %s%s\n", qPrintable(what.leftJustified(16)), qPrintable(numbers), well ? "" : "   <-- wrong");
        all_well_ = all_well_ && well;
    }
    void line(const QString &what, const Tally &tally) { line(what, tally.summary(), tally.exact()); }

    bool all_well() const { return all_well_; }

private:
    bool all_well_ = true;
};

// Each finished drill's row, in its learner's file or everybody's (the learner "").
void check_rows(const DataFolder &folder, const QList<Drill> &drills, Report &report)
{
    QMap<QString, Tally> by_file;
    for (const Drill &drill : drills)
        by_file[drill.learner].want(key({drill.learner, drill.exercise, points_text(drill.points)}));
    Tally rows;
    for (auto file = by_file.begin(); file != by_file.end(); ++file) {
        RecordsFile records(folder, file.key());
        for (const RecordRow &row : records.read().rows)
            file->find(key({row.name, row.content, row.score}));
        report.line(QStringLiteral("  ") + records.file_name(), *file);
        rows.add(*file);
    }
    report.line(QStringLiteral("rows kept"), rows);
}

void check_learners(const DataFolder &folder, const QStringList &learners, Report &report)
{
    LearnerList list(folder);
    list.load_learners();
    const auto listed = std::count_if(learners.cbegin(), learners.cend(),
                                      [&](const QString &learner) { return list.names().contains(learner); });
    report.line(QStringLiteral("learners listed"), QStringLiteral("%1 of %2").arg(listed).arg(learners.size()),
                listed == learners.size());
}

void check_history(const HistoryRead &history, Tally answers, Report &report)
{
    for (const AnswerLine &line : history.lines) {
        if (line.drill_end)
            continue;  // the drill's end, which the charts check
        answers.find(key({line.learner, line.exercise, QString::number(line.problem_number), numbers_of(line.problem),
                          line.answer, line.right ? QStringLiteral("1") : QStringLiteral("0")}));
    }
    report.line(QStringLiteral("history lines"),
                answers.summary() + QStringLiteral(", %1 damaged lines skipped").arg(history.skipped),
                answers.exact() && history.skipped == 0);
}

// The teacher's view: each pupil's finished drills with their points, and the class table's count of them.
void check_charts(const HistoryRead &history, const QList<Drill> &drills, const QStringList &learners,
                  const QStringList &exercises, Report &report)
{
    QMap<QString, Tally> by_learner;
    for (const Drill &drill : drills)
        by_learner[drill.learner].want(key({drill.exercise, QString::number(drill.points)}));
    Tally charted;
    for (auto learner = by_learner.begin(); learner != by_learner.end(); ++learner) {
        for (const DrillResult &drill : pupil_progress(history.lines, learner.key()).drills)
            learner->find(key({drill.exercise, QString::number(drill.points)}));
        charted.add(*learner);
    }
    int in_overview = 0;
    for (const OverviewRow &row : class_overview(history.lines, learners, exercises).rows)
        for (const OverviewCell &cell : row.cells)
            in_overview += cell.drills;
    const QString numbers =
        QStringLiteral("%1 of %2 in the pupils' progress (%3 more than once or unknown), %4 in the class overview")
            .arg(charted.kept()).arg(charted.wanted()).arg(charted.doubled()).arg(in_overview);
    report.line(QStringLiteral("drills charted"), numbers, charted.exact() && in_overview == drills.size());
}

// Nothing but the data files and the history beside them.
void check_leftovers(const DataFolder &folder, Report &report)
{
    QStringList leftovers;
    for (const QString &name :
         QDir(folder.path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (!is_data_file_name(name) && !is_history_file_name(name))
            leftovers << name;
    report.line(QStringLiteral("leftovers"),
                QString::number(leftovers.size()) +
                    (leftovers.isEmpty() ? QString() : QStringLiteral(": ") + leftovers.join(QStringLiteral(", "))),
                leftovers.isEmpty());
}

} // namespace

// A copy on a third PC that holds a data file's lock, alive (refreshing it), for `seconds`, then lets it go.
int hold_lock(const QString &file, int seconds)
{
    const DataFileLock lock(file, 10'000);
    if (!lock.held())
        return 1;
    std::printf("holding %s for %d s\n", qPrintable(DataFileLock::lock_path(file)), seconds);
    std::fflush(stdout);
    QThread::sleep(static_cast<unsigned long>(seconds));
    return lock.still_held() ? 0 : 1;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == 3 && arguments[0] == QLatin1String("--hold"))
        return hold_lock(arguments[1], arguments[2].toInt());
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: fileserver_check FOLDER DRILLS DRIVER_LOG...\n"
                             "       fileserver_check --hold FILE SECONDS\n");
        return 2;
    }
    const DataFolder folder{arguments.takeFirst()};
    const int drills_wanted = arguments.takeFirst().toInt();
    const DriverLogs logs = read_logs(arguments);
    QStringList learners;
    QStringList exercises;
    for (const Drill &drill : logs.drills) {
        if (!drill.learner.isEmpty() && !learners.contains(drill.learner))
            learners << drill.learner;
        if (!exercises.contains(drill.exercise))
            exercises << drill.exercise;
    }

    Report report;
    report.line(QStringLiteral("drills played"), QStringLiteral("%1 of %2").arg(logs.drills.size()).arg(drills_wanted),
                logs.drills.size() == drills_wanted);
    check_rows(folder, logs.drills, report);
    check_learners(folder, learners, report);
    const HistoryRead history = read_history(folder);
    check_history(history, logs.answers, report);
    check_charts(history, logs.drills, learners, exercises, report);
    check_leftovers(folder, report);

    QStringList messages;
    for (auto message = logs.messages.cbegin(); message != logs.messages.cend(); ++message)
        messages << QStringLiteral("%1 ×%2").arg(message.key()).arg(message.value());
    std::printf("%s %s\n", qPrintable(QStringLiteral("messages shown").leftJustified(16)),
                messages.isEmpty() ? "none" : qPrintable(messages.join(QStringLiteral(", "))));
    return report.all_well() ? 0 : 1;
}
