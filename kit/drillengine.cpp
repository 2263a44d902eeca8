/*
 * Runs the drill bookkeeping every engine shares and turns each judged answer into an AnswerLine
 * for the listener. Each answer takes two clock readings: the wall time stamps the line, and the
 * steady milliseconds past since_ms_ give its seconds. answer_given() stores a Moment that
 * report() takes once. next_problem_shown() and set_clock() reset the timing base. advance() hands
 * on one extra end line per drill, guarded by ended_, and restart() clears that guard and gives
 * the drill a new id.
 */
#include "kit/drillengine.h"

#include "app/catalogue.h"
#include "kit/drillclock.h"

#include <algorithm>
#include <random>

namespace {

// One of a kind among every drill of every PC: 64 random bits, as 16 hexadecimal digits.
QString new_drill_id()
{
    // Seeded once, on the first call, from four random_device words; every later id continues the
    // same sequence.
    static std::mt19937_64 bits = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    // Hexadecimal drops leading zeros, so the padding keeps every id at 16 digits: 0xab becomes
    // fourteen zeros followed by ab.
    return QString::number(bits(), 16).rightJustified(16, QLatin1Char('0'));
}

} // namespace

DrillEngine::DrillEngine() : clock_(&system_drill_clock()), since_ms_(clock_->steady_ms()), drill_id_(new_drill_id()) {}

void DrillEngine::set_clock(DrillClock &clock)
{
    clock_ = &clock;
    since_ms_ = clock.steady_ms();
}

bool DrillEngine::advance()
{
    // counter_.advance() keeps returning true once the drill is finished, so ended_ is what keeps
    // a second advance past the tenth problem from sending another end line.
    const bool over = counter_.advance() && !ended_;
    if (over) {
        // the line that tells the view this drill is finished, with the points the score screen shows
        ended_ = true;
        AnswerLine end;
        end.time = now().time;
        end.drill = drill_id_;
        end.drill_end = true;
        end.first_try = false;
        end.points = counter_.points();
        if (listener_)
            listener_(std::move(end));
    }
    // Runs on the drill's last advance too, clearing the answer count and any pending answer
    // moment along with the timing base.
    next_problem_shown();
    return counter_.finished();
}

void DrillEngine::restart()
{
    counter_.restart();
    drill_id_ = new_drill_id();
    answers_in_drill_ = 0;
    ended_ = false;
    next_problem_shown();
}

void DrillEngine::problem_shown()
{
    since_ms_ = clock_->steady_ms();
}

void DrillEngine::answer_given()
{
    answer_at_ = now();
}

bool DrillEngine::judged(const QString &problem, const QString &answer, bool right)
{
    return report(problem, answer, right, true);
}

bool DrillEngine::judged_uncounted(const QString &problem, const QString &answer, bool right)
{
    return report(problem, answer, right, false);
}

DrillEngine::Moment DrillEngine::now() const
{
    return {clock_->now(), clock_->steady_ms()};
}

void DrillEngine::next_problem_shown()
{
    answers_to_problem_ = 0;
    answer_at_.reset();
    problem_shown();
}

bool DrillEngine::report(const QString &problem, const QString &answer, bool right, bool counts)
{
    const qint16 right_before = counter_.right_answers();
    if (right && counts)
        counter_.count_right();
    // judged without a click noted (engine tests): the answer is given as it is judged
    const Moment at = answer_at_ ? *answer_at_ : now();
    answer_at_.reset();

    AnswerLine line;
    line.time = at.time;
    line.problem_number = counter_.problem_number();
    line.problem = problem;
    line.answer = answer;
    line.right = right;
    line.first_try = answers_to_problem_ == 0;
    // Example: problem shown at steady 5000 ms, answered at 7250 ms, gives 2.25 seconds; a moment
    // before since_ms_ gives 0.
    line.seconds = static_cast<double>(std::max<qint64>(0, at.steady_ms - since_ms_)) / 1000.0;
    // True only when this call raised the count, so a right answer through judged_uncounted(), or
    // one with ten right answers already, is false.
    line.counted = counter_.right_answers() > right_before;
    line.drill = drill_id_;
    line.sequence = ++answers_in_drill_;
    ++answers_to_problem_;
    // A second answer to the same problem is timed from this one, not from the showing.
    since_ms_ = at.steady_ms;
    if (listener_)
        listener_(std::move(line));
    return right;
}

QString arithmetic_problem(int first, bool adding, int second)
{
    return QString::number(first) + (adding ? plus_sign() : minus_sign()) + QString::number(second);
}
