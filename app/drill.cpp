#include "app/drill.h"

#include "app/appstate.h"
#include "app/screenops.h"

Screen *start_exercise(int index)
{
    Screen *screen = screens().open_exercise(index);
    if (const QString sign = catalogue_entry(index).sign; !sign.isEmpty())
        app_state().operator_sign = sign;
    return screen;
}

void back_to_title(ScreenName leaving)
{
    screens().open(ScreenName::title);
    screens().close(leaving);
}

void end_drill(ScreenName exercise)
{
    app_state().judging = false;
    screens().open(ScreenName::score);
    screens().close(exercise);
}
