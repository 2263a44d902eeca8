#include "kit/exercisescreen.h"

#include "app/appstate.h"
#include "app/cues.h"
#include "app/drill.h"
#include "kit/drillengine.h"
#include "kit/exercisetexts.h"
#include "kit/randomsource.h"
#include "kit/settleguard.h"
#include "records/historywriter.h"
#include "records/recordsfile.h"

#include <QCoreApplication>

#include <QShowEvent>

ExerciseScreen::ExerciseScreen(ScreenName name)
    : Screen(name), random_(screen_random()), settle_(new SettleGuard(this))
{
    random_.reseed();
    AppState &state = app_state();
    state.correct_count = 0;
    state.judging = false;
    prepare_cues();
}

QString ExerciseScreen::caption_with_learner(const QString &caption)
{
    const AppState &state = app_state();
    if (!state.records_enabled)
        return caption;
    return caption + (state.learner_name.isEmpty() ? exercise_texts::everybody_learns()
                                                   : exercise_texts::learner_learns(state.learner_name));
}

void ExerciseScreen::set_caption(const QString &caption)
{
    setWindowTitle(caption_with_learner(caption));
}

bool ExerciseScreen::begin_judging()
{
    AppState &state = app_state();
    if (state.judging)
        return false;
    state.judging = true;
    new_answer();
    return true;
}

void ExerciseScreen::new_answer()
{
    ++answer_token_;
    drill_engine().answer_given();
}

void ExerciseScreen::end_judging()
{
    app_state().judging = false;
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
    app_state().judging = false;
}

void ExerciseScreen::back_to_title()
{
    ::back_to_title(screen_name());
}

bool ExerciseScreen::advance_drill()
{
    if (!drill_engine().advance())
        return false;
    // The one place where a drill's right answers reach the shared state for the score and records screens.
    app_state().correct_count = drill_engine().counter().right_answers();
    end_drill(screen_name());
    return true;
}

void ExerciseScreen::restart_drill()
{
    drill_engine().restart();
    app_state().correct_count = 0;
}

void ExerciseScreen::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    if (!event->spontaneous()) {  // shown by the program, not brought back from the task bar
        settle_->start();
        drill_engine().problem_shown();
        drill_engine().set_answer_listener([this](AnswerLine line) { write_answer(std::move(line)); });
    }
}

void ExerciseScreen::write_answer(AnswerLine line) const
{
    const AppState &state = app_state();
    line.learner = learner_in_use(state.learner_mode, state.learner_name);
    line.exercise = state.exercise_name;
    if (HistoryWriter *writer = answer_history())
        writer->add(std::move(line));
}

void register_exercise(ScreenName name, ScreenOps::Factory make, std::initializer_list<ExerciseEntry> entries)
{
    screens().register_screen(name, std::move(make));
    for (const ExerciseEntry &entry : entries)
        add_catalogue_entry({entry.list_text, entry.sign, name});
}

namespace {

std::shared_ptr<HistoryWriter> &installed_history()
{
    static std::shared_ptr<HistoryWriter> writer;
    return writer;
}

} // namespace

void set_answer_history(std::shared_ptr<HistoryWriter> writer)
{
    static bool let_go_at_the_end = false;
    if (!let_go_at_the_end && QCoreApplication::instance()) {
        // while the application still stands, rather than among the static objects' ends
        qAddPostRoutine([] { installed_history().reset(); });
        let_go_at_the_end = true;
    }
    installed_history() = std::move(writer);
}

HistoryWriter *answer_history()
{
    return installed_history().get();
}
