#include "app/drill.h"

#include "app/screenops.h"

DrillStart drill_of_entry(int index, const Learner &learner)
{
    const CatalogueEntry &entry = catalogue_entry(index);
    return {index, entry.list_text, entry.sign, learner};
}

Screen *start_exercise(const DrillStart &drill)
{
    return screens().open_exercise(drill);
}

void back_to_title(ScreenName leaving)
{
    screens().open(ScreenName::title);
    screens().close(leaving);
}

void end_drill(ScreenName exercise, const DrillOutcome &outcome)
{
    screens().open(ScreenName::score, for_outcome(outcome));
    screens().close(exercise);
}
