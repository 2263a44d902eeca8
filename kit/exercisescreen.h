#pragma once

#include "app/screen.h"

class RandomSource;

// Base of every exercise screen: the learner caption, the screen's random source, the answer guard,
// the way back to the title screen and the end of the drill.
//
// A new exercise: exercises/<name>/ with its engine (core library), its screen deriving from this class
// (UI library), its texts header and CMakeLists.txt, plus one registration line in program/screenregistry.cpp.
class ExerciseScreen : public Screen
{
    Q_OBJECT

public:
    // Takes the screen random source and reseeds it; a new drill: correct_count 0, judging off.
    explicit ExerciseScreen(ScreenName name);

    // `caption`, followed by the learner line while records are on.
    static QString caption_with_learner(const QString &caption);

protected:
    RandomSource &random() { return random_; }

    // Sets the window caption by the learner rule.
    void set_caption(const QString &caption);

    // The answer guard. An answer handler starts with begin_judging() (false: another answer is being judged,
    // return at once), pauses with answer_pause(), and ends with end_judging(). A screen that keeps a second
    // answer out by other means (the bouncing game hides its play area) starts with new_answer() instead.
    bool begin_judging();
    void new_answer();
    void end_judging();
    // pause_seconds, then true only while this screen is open and no later command has taken over the
    // answer under way; on false the handler returns at once without touching the screen.
    bool answer_pause(int seconds);
    // A command that starts afresh (もういちど, やりなおし): the answer under way drops its remaining steps.
    void take_over();

    // ちがうもんだい: the title screen opens and this screen closes.
    void back_to_title();
    // After the tenth problem: judging off, the score screen opens, this screen closes.
    void finish_drill();

private:
    RandomSource &random_;
    int answer_token_ = 0;  // bumped by each new answer and each take-over
};
