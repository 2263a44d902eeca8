// Reading a school year's answer history and working out the class overview: a class of 35 taking drills of all
// eight exercises on the school days from April to March, 100,000 answers, written as the program writes them.
// Times read_history + class_overview (median of the runs) and measures the peak growth of resident memory during
// the first run. Goals: at most 300 ms and +30 MiB. Then the same history with a 20 MB field in one line (a damaged
// or hand-made file), read and worked out once: goal at most +50 MiB.
// Usage: history_read [answers=100000] [runs=5]
#include "records/history.h"
#include "records/historyformat.h"
#include "records/progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

const QStringList exercises{QStringLiteral("いくつかな"), QStringLiteral("いくつといくつ"),
                            QStringLiteral("たしざん"), QStringLiteral("ひきざん"),
                            QStringLiteral("くりあがりのあるたしざん"), QStringLiteral("くりざがりのあるひきざん"),
                            QStringLiteral("100までのたしざん"), QStringLiteral("100までのひきざん")};

QStringList class_of_35()
{
    const QStringList names{
        QStringLiteral("はると"), QStringLiteral("ゆい"), QStringLiteral("そうた"), QStringLiteral("さくら"),
        QStringLiteral("ゆうと"), QStringLiteral("ひな"), QStringLiteral("れん"), QStringLiteral("めい"),
        QStringLiteral("たろう"), QStringLiteral("はなこ"), QStringLiteral("けんた"), QStringLiteral("あおい"),
        QStringLiteral("だいき"), QStringLiteral("りん"), QStringLiteral("しょう"), QStringLiteral("みお")};
    QStringList learners;
    for (int i = 0; i < 35; ++i)
        learners << names[i % names.size()] + (i < names.size() ? QString() : QString::number(i / names.size() + 1));
    return learners;
}

// A problem of the exercise as its screen shows it, and its right answer.
QPair<QString, int> problem_of(int exercise, std::mt19937 &random)
{
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const QString plus = QStringLiteral("＋");
    const QString minus = QStringLiteral("－");
    switch (exercise) {
    case 0: {
        const int count = 1 + below(20);
        return {QStringLiteral("ねこ ") + QString::number(count), count};
    }
    case 1: {
        const int first = 1 + below(9);
        const int second = below(11 - first);
        return {QStringLiteral("%1は%2と%3").arg(first + second).arg(first).arg(second), first};
    }
    case 2:
    case 3: {
        const int first = 1 + below(9);
        const int second = exercise == 2 ? below(10 - first) : below(first + 1);
        return {QString::number(first) + (exercise == 2 ? plus : minus) + QString::number(second),
                exercise == 2 ? first + second : first - second};
    }
    case 4:
    case 5: {
        const int first = exercise == 4 ? 2 + below(8) : 11 + below(8);
        const int second = exercise == 4 ? 11 - first + below(first - 1) : 9 - below(19 - first);
        return {QString::number(first) + (exercise == 4 ? plus : minus) + QString::number(second),
                exercise == 4 ? first + second : first - second};
    }
    default: {
        const int first = 10 + below(80);
        const int second = exercise == 6 ? below(10) : 10 * below(first / 10 + 1);
        return {QString::number(first) + (exercise == 6 ? plus : minus) + QString::number(second),
                exercise == 6 ? first + second : first - second};
    }
    }
}

// One drill: ten problems, about one answer in seven wrong; in the carrying games a wrong answer opens the hint
// now and then; one drill in twelve is left after a few problems.
void add_drill(QByteArray &file, qsizetype &answers, qsizetype limit, const QString &learner, QDateTime time,
               std::mt19937 &random)
{
    const int exercise = static_cast<int>(random() % 8);
    const int problems = random() % 12 == 0 ? 1 + static_cast<int>(random() % 9) : 10;
    // as the program writes them: each line with its drill's id and its place in the drill
    const QString drill = QString::number(random(), 16).rightJustified(8, QLatin1Char('0'))
                        + QString::number(random(), 16).rightJustified(8, QLatin1Char('0'));
    int sequence = 0;
    int points = 0;
    for (int number = 1; number <= problems && answers < limit; ++number) {
        const auto [problem, right_answer] = problem_of(exercise, random);
        AnswerLine line{time, learner, exercises[exercise], number, problem, {}, true, true, 0.0, false, drill, 0, false, 0};
        const bool hint = exercise == 4 || exercise == 5;
        for (int tries = 0; answers < limit; ++tries) {
            line.right = random() % 7 != 0;
            line.first_try = tries == 0;
            line.counted = line.right && line.first_try;
            line.answer = QString::number(line.right ? right_answer : right_answer + 1);
            line.seconds = 1.0 + static_cast<double>(random() % 150) / 10;
            time = time.addSecs(static_cast<int>(line.seconds) + 2);
            line.time = time;
            line.sequence = ++sequence;
            points += line.counted ? 10 : 0;
            file += history_line(line);
            ++answers;
            if (line.right || !hint || !line.first_try || random() % 2 == 0)
                break;
        }
    }
    if (problems == 10)
        file += history_line({time, learner, exercises[exercise], 0, {}, {}, false, false, 0.0, false, drill, 0, true,
                              points});
}

// The school year's history, as bytes of the file.
QByteArray school_year(qsizetype limit)
{
    std::mt19937 random(20260406);
    const QStringList learners = class_of_35();
    QByteArray file = QByteArray(utf8_bom) + history_header();
    qsizetype answers = 0;
    for (QDate day(2026, 4, 6); answers < limit; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5 || day.month() == 8)
            continue;  // weekends and the summer holidays
        for (const QString &learner : learners) {
            QDateTime time(day, QTime(9, 0).addSecs(static_cast<int>(random() % 18000)), Qt::OffsetFromUTC, 9 * 3600);
            for (int drills = random() % 5 == 0 ? 2 : 1; drills > 0 && answers < limit; --drills) {
                add_drill(file, answers, limit, learner, time, random);
                time = time.addSecs(600);
            }
        }
    }
    return file;
}

double mib(qint64 bytes)
{
    return static_cast<double>(bytes) / (1024 * 1024);
}

// VmHWM := VmRSS; false where the kernel does not allow it, and the peak is then an upper bound.
bool reset_peak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The year's history with one more answer whose problem field is 20 MB long, in the middle.
QByteArray with_a_huge_field(qsizetype limit)
{
    QByteArray file = school_year(limit);
    const AnswerLine huge{QDateTime(QDate(2026, 10, 1), QTime(10, 0), Qt::OffsetFromUTC, 9 * 3600),
                          class_of_35().constFirst(), exercises[2], 1, QString(20'000'000, QLatin1Char('8')),
                          QStringLiteral("8"), true, true, 3.0, true, QStringLiteral("0123456789abcdef"), 1, false, 0};
    return file.insert(file.indexOf('\n', file.size() / 2) + 1, history_line(huge));
}

// VmRSS or VmHWM of this process, in bytes.
qint64 status_bytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return 1024 * line.mid(static_cast<qsizetype>(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qsizetype limit = 100'000;
    int runs = 5;
    for (const QString &option : QCoreApplication::arguments().mid(1)) {
        const QString key = option.section(QLatin1Char('='), 0, 0);
        const int value = option.section(QLatin1Char('='), 1).toInt();
        if (key == QLatin1String("answers") && value > 0)
            limit = value;
        else if (key == QLatin1String("runs") && value > 0)
            runs = value;
        else {
            std::fprintf(stderr, "usage: history_read [answers=100000] [runs=5]\n");
            return 2;
        }
    }
    QTemporaryDir dir;
    const DataFolder folder{dir.path()};
    {
        QFile file(folder.file(history_file_name));
        if (!file.open(QIODevice::WriteOnly) || file.write(school_year(limit)) < 0)
            return 1;
        std::printf("history: %lld bytes (%.1f MiB)\n", static_cast<long long>(file.size()), mib(file.size()));
    }
    malloc_trim(0);
    const QStringList learners = class_of_35();

    QList<qint64> times;
    for (int run = 0; run < runs; ++run) {
        const qint64 resident_before = status_bytes("VmRSS:");
        const size_t heap_before = mallinfo2().uordblks + mallinfo2().hblkhd;
        const bool peak_reset = reset_peak();
        QElapsedTimer timer;
        timer.start();
        const HistoryRead read = read_history(folder);
        const qint64 read_ns = timer.nsecsElapsed();
        const ClassOverview overview = class_overview(read.lines, learners, exercises);
        times.append(timer.nsecsElapsed());
        if (run == 0) {
            int drills = 0;
            for (const OverviewRow &row : overview.rows)
                for (const OverviewCell &cell : row.cells)
                    drills += cell.drills;
            std::printf("read %lld answers (%d skipped), %lld learners, %d finished drills; first run: read %.1f ms, "
                        "overview %.1f ms\n",
                        static_cast<long long>(read.lines.size()), read.skipped,
                        static_cast<long long>(overview.rows.size()), drills, static_cast<double>(read_ns) / 1e6,
                        static_cast<double>(timer.nsecsElapsed() - read_ns) / 1e6);
            const double growth = mib(status_bytes("VmHWM:") - resident_before);
            std::printf("memory: resident %.1f MiB before, peak growth %+.1f MiB%s, heap in use %+.1f MiB after; "
                        "goal <= +30 MiB: %s\n",
                        mib(resident_before), growth, peak_reset ? "" : " (peak not reset: an upper bound)",
                        mib(static_cast<qint64>(mallinfo2().uordblks + mallinfo2().hblkhd)
                            - static_cast<qint64>(heap_before)),
                        growth <= 30 ? "met" : "NOT met");
        }
    }
    std::sort(times.begin(), times.end());
    const double median_ms = static_cast<double>(times[times.size() / 2]) / 1e6;
    std::printf("read_history + class_overview: median of %d runs %.1f ms (fastest %.1f ms); goal <= 300 ms: %s\n",
                runs, median_ms, static_cast<double>(times.first()) / 1e6, median_ms <= 300 ? "met" : "NOT met");

    {
        QFile file(folder.file(history_file_name));
        if (!file.open(QIODevice::WriteOnly) || file.write(with_a_huge_field(limit)) < 0)
            return 1;
    }
    malloc_trim(0);
    const qint64 resident_before = status_bytes("VmRSS:");
    const bool peak_reset = reset_peak();
    const HistoryRead read = read_history(folder);
    const ClassOverview overview = class_overview(read.lines, learners, exercises);
    const double growth = mib(status_bytes("VmHWM:") - resident_before);
    std::printf("with a 20 MB field in one line: read %lld answers (%d skipped), %lld learners; peak growth %+.1f MiB%s; "
                "goal <= +50 MiB: %s\n",
                static_cast<long long>(read.lines.size()), read.skipped, static_cast<long long>(overview.rows.size()),
                growth, peak_reset ? "" : " (peak not reset: an upper bound)", growth <= 50 ? "met" : "NOT met");
    return 0;
}
