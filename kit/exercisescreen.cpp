/*
 * Implements the base every exercise screen shares: the caption, the answer guard, moving the
 * drill on and writing the answer history. The guard rests on two fields. judging_ refuses a
 * second answer while one is being judged, and answer_token_ changes with each new answer or
 * take-over, so a paused handler can tell it was overtaken. Each showing by the program starts the
 * settle guard and hands the engine the services' clock, a fresh timing base and a listener. The
 * listener adds the learner and the exercise to each line before the history gets it.
 * register_exercise ties a screen name to a factory and appends its catalogue entries.
 */
#include "kit/exercisescreen.h"

#include "app/appstate.h"
#include "app/cues.h"
#include "app/drill.h"
#include "app/messagebox.h"
#include "kit/drillengine.h"
#include "kit/exercisetexts.h"
#include "kit/randomsource.h"
#include "kit/settleguard.h"
#include "records/historywriter.h"

#include <QCoreApplication>
#include <QShowEvent>

ExerciseScreen::ExerciseScreen(ScreenName name, const DrillStart &drill, const DrillServices &services)
    : Screen(name), drill_(drill), services_(services), random_(*services.random), settle_(new SettleGuard(this))
{
    // The source is shared through the services, so each screen reseeds it when it is made.
    random_.reseed();
    prepare_cues(*services.cues);
}

QString ExerciseScreen::caption_with_learner(const QString &caption) const
{
    if (!records_on())
        return caption;
    const Learner &learner = drill_.learner;
    return caption + (learner.is_everybody() ? exercise_texts::everybody_learns()
                                             : exercise_texts::learner_learns(learner.name()));
}

int ExerciseScreen::right_answers()
{
    return drill_engine().counter().right_answers();
}

bool ExerciseScreen::records_on()
{
    return app_state().records_enabled;
}

void ExerciseScreen::set_caption(const QString &caption)
{
    setWindowTitle(caption_with_learner(caption));
}

bool ExerciseScreen::begin_judging()
{
    if (judging_)
        return false;
    judging_ = true;
    new_answer();
    return true;
}

void ExerciseScreen::new_answer()
{
    // Bumping the token makes any pause still waiting on an earlier answer return false.
    ++answer_token_;
    drill_engine().answer_given();
}

void ExerciseScreen::end_judging()
{
    judging_ = false;
}

bool ExerciseScreen::answer_pause(int seconds)
{
    const int token = answer_token_;
    // pause_open reads nothing of a screen that is gone; only then is the token safe to read
    return pause_open(seconds) && token == answer_token_;
}

void ExerciseScreen::take_over()
{
    ++answer_token_;
    judging_ = false;
}

void ExerciseScreen::play(Cue cue, PlayMode mode)
{
    play_cue(*services_.cues, cue, mode);
}

void ExerciseScreen::tell(const QString &text, const QString &title)
{
    message_for_pupil(this, text, title);
}

bool ExerciseScreen::ask(const QString &text, const QString &title)
{
    return ask_pupil(this, text, title);
}

void ExerciseScreen::back_to_title()
{
    ::back_to_title(screen_name());
}

bool ExerciseScreen::advance_drill()
{
    if (!drill_engine().advance())
        return false;
    // The one place where a drill's outcome leaves the exercise: handed to the score screen.
    judging_ = false;
    end_drill(screen_name(), {drill_, right_answers()});
    return true;
}

void ExerciseScreen::restart_drill()
{
    drill_engine().restart();
}

void ExerciseScreen::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    if (!event->spontaneous()) {  // shown by the program, not brought back from the task bar
        settle_->start();
        drill_engine().set_clock(*services_.clock);
        drill_engine().problem_shown();
        // The lambda holds this screen, and each showing by the program replaces the listener set
        // before it.
        drill_engine().set_answer_listener([this](AnswerLine line) { write_answer(std::move(line)); });
    }
}

void ExerciseScreen::write_answer(AnswerLine line) const
{
    line.learner = drill_.learner.name();
    line.exercise = drill_.exercise;
    if (services_.history)
        services_.history->add(std::move(line));
}

namespace {

int first_entry_of(ScreenName screen)
{
    const std::vector<CatalogueEntry> &catalogue = exercise_catalogue();
    const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                    [screen](const CatalogueEntry &entry) { return entry.screen == screen; });
    // A screen name with no catalogue entry falls back to entry 0.
    return found == catalogue.end() ? 0 : static_cast<int>(found - catalogue.begin());
}

} // namespace

void register_exercise(const DrillServices &services, ScreenName name, ExerciseFactory make,
                       std::initializer_list<ExerciseEntry> entries)
{
    // a screen opened without a drill (only tests do that) plays the exercise's first entry for everybody
    screens().register_screen(name, [name, make = std::move(make), &services](const Handoff &handoff) -> Screen * {
        // services is captured by reference, so it has to outlive every later opening of the
        // screen, not only the screens themselves.
        return make(handoff.drill ? *handoff.drill : drill_of_entry(first_entry_of(name), handoff.learner), services);
    });
    for (const ExerciseEntry &entry : entries)
        add_catalogue_entry({entry.list_text, entry.sign, name});
}

