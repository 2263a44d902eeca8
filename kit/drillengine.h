#pragma once

#include "kit/drillcounter.h"
#include "records/history.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class DrillClock;

// Base of every exercise engine: the drill of ten problems, run the same way by all of them.
// Only the engine counts: the call that judges an answer to a problem counts a right one by the exercise's own
// rule (which answer counts, and when). The screen reads counter(), moves on with advance() and starts again with
// restart(); neither draws, so the screen draws the next problem itself when the drill goes on.
//
// Every judged answer also becomes a line of the answer history: the engine gives the problem as shown, the answer
// as given and whether it is right; this base adds the problem number, the time (its clock), the seconds since
// the problem was shown or last answered, whether it is the problem's first answer and whether it counted, and
// hands the line to its listener (the exercise screen, which adds the learner and the exercise). Each drill has an
// id of its own on all its lines, each answer its place in the drill, and the advance that ends a drill hands on one
// more line, the drill's end with its points, so the teacher's view never has to guess where a drill ends.
class DrillEngine
{
public:
    // A history line without learner and exercise.
    using AnswerListener = std::function<void(AnswerLine)>;

    const DrillCounter &counter() const { return counter_; }

    // Next problem; true when the drill is over (the tenth problem is done). The next problem's time runs from now:
    // the screen shows it at once.
    bool advance();
    // A new drill: problem 1, no right answers; its time runs from now.
    void restart();

    // The current problem is shown from now on (the screen's first showing).
    void problem_shown();
    // The pupil answers now (a click, a key): the answer's time, even when it is judged after a pause.
    void answer_given();
    // The clock the answers are timed by (until then the system's); the current problem's time runs from now.
    void set_clock(DrillClock &clock);
    // Gets every judged answer; without one, answers go nowhere (engine tests).
    void set_answer_listener(AnswerListener listener) { listener_ = std::move(listener); }

protected:
    DrillEngine();
    ~DrillEngine() = default;

    // For the engine's judging only: every judge call that takes an answer ends in one of these, with the problem
    // as shown ("8＋5") and the answer as given ("13"). judged() counts a right answer; judged_uncounted() never
    // counts (an answer in the carry hint). Both return `right`.
    bool judged(const QString &problem, const QString &answer, bool right);
    bool judged_uncounted(const QString &problem, const QString &answer, bool right);

private:
    struct Moment
    {
        QDateTime time;
        qint64 steady_ms = 0;
    };
    Moment now() const;
    void next_problem_shown();
    bool report(const QString &problem, const QString &answer, bool right, bool counts);

    DrillCounter counter_;
    AnswerListener listener_;
    DrillClock *clock_;
    qint64 since_ms_ = 0;            // the problem shown, or its last answer
    QString drill_id_;
    int answers_in_drill_ = 0;
    bool ended_ = false;             // the end line of this drill was handed on
    int answers_to_problem_ = 0;
    std::optional<Moment> answer_at_;  // set by answer_given(), taken by the judging
};

// "8＋5", "13－5": an arithmetic problem as the exercise screens show it.
QString arithmetic_problem(int first, bool adding, int second);
