#pragma once

#include "app/handoff.h"
#include "app/screen.h"
#include "app/screenops.h"
#include "kit/drillservices.h"
#include "platform/cueplayer.h"
#include "records/history.h"

#include <initializer_list>
#include <memory>

class DrillEngine;
class HistoryWriter;
class RandomSource;
class SettleGuard;

// Base of every exercise screen: the learner caption, the screen's random source, the answer guard, the settling
// of a freshly shown screen (the rest of the click that opened it answers nothing), the way back to the title
// screen, and the drill's start again and end.
//
// A new exercise is its folder exercises/<name>/: its engine deriving from DrillEngine (core library), its screen
// deriving from this class (UI library) with a static `name`, drill_engine() and a register_<name>_exercise() that
// calls register_exercise, its texts header, CMakeLists.txt and <name>driver.cpp (how the shared tests work it);
// outside it, <name> in the list in exercises/CMakeLists.txt. Its own tests: tests/exercises/<name>/.
class ExerciseScreen : public Screen
{
    Q_OBJECT

public:
    // Takes the services' random source and reseeds it; a new drill of `drill`'s entry, for its learner: no right
    // answer yet, judging off. `services` outlives the screen.
    ExerciseScreen(ScreenName name, const DrillStart &drill, const DrillServices &services);

    // `caption`, followed by the learner line while records are on.
    QString caption_with_learner(const QString &caption) const;

    // The entry this screen plays and for whom.
    const DrillStart &drill() const { return drill_; }
    // Right answers in the drill under way.
    int right_answers();
    // An answer is being judged: the answer handlers take no other.
    bool judging() const { return judging_; }

protected:
    RandomSource &random() { return random_; }
    // The entry's sign: "＋", "－", or empty where the exercise has none.
    const QString &sign() const { return drill_.sign; }
    bool adding() const { return drill_.adding(); }
    // The records table is in use: the captions say so.
    static bool records_on();

    // Sets the window caption by the learner rule.
    void set_caption(const QString &caption);

    // The answer guard. An answer handler starts with begin_judging() (false: another answer is being judged,
    // return at once), pauses with answer_pause(), and ends with end_judging(). A screen that keeps a second
    // answer out by other means (the bouncing game hides its play area) starts with new_answer() instead.
    // Either notes the moment of the answer for the history, however long its judging waits.
    bool begin_judging();
    void new_answer();
    void end_judging();
    // pause_seconds, then true only while this screen is open and no later command has taken over the
    // answer under way; on false the handler returns at once without touching the screen.
    bool answer_pause(int seconds);
    // A command that starts afresh (もういちど, やりなおし): the answer under way drops its remaining steps.
    void take_over();

    // Plays the cue through the services' player, unless the sound is switched off.
    void play(Cue cue, PlayMode mode);
    // The exercise's boxes, at a pupil's size on this display: an OK box, and a question (true on はい).
    void tell(const QString &text, const QString &title);
    bool ask(const QString &text, const QString &title);

    // ちがうもんだい: the title screen opens and this screen closes.
    void back_to_title();

    // A problem is done: the drill moves on. true: that was the tenth, so the drill has ended (judging is off,
    // the score screen is open with the drill's outcome and this screen closed) and the handler returns at once;
    // false: the screen draws and shows the next problem.
    bool advance_drill();
    // もういちど, やりなおし: the engine starts the drill again with no right answer; the screen then draws and
    // shows problem 1.
    void restart_drill();

    void showEvent(QShowEvent *event) override;

private:
    // The screen's engine, whose drill this base moves on, starts again and ends, and whose answers it writes.
    virtual DrillEngine &drill_engine() = 0;
    void write_answer(AnswerLine line) const;

    DrillStart drill_;
    const DrillServices &services_;
    RandomSource &random_;
    SettleGuard *settle_;
    bool judging_ = false;
    int answer_token_ = 0;  // bumped by each new answer and each take-over
};

// One catalogue entry of an exercise: its list text and its sign (empty: the exercise has none).
struct ExerciseEntry
{
    QString list_text;
    QString sign;
};

// Makes an exercise screen for a drill of one of its entries, with the services it works with.
using ExerciseFactory = std::function<ExerciseScreen *(const DrillStart &drill, const DrillServices &services)>;

// Makes an exercise screen openable under `name`, working with `services`, and appends its catalogue entries, in
// order. Each exercise's register_<name>_exercise(services) calls it once; register_exercises(services) calls those
// in the catalogue's order.
void register_exercise(const DrillServices &services, ScreenName name, ExerciseFactory make,
                       std::initializer_list<ExerciseEntry> entries);
