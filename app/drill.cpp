#include "app/drill.h"

#include "app/appstate.h"
#include "app/screenops.h"

void end_drill(ScreenName exercise)
{
    app_state().judging = false;
    screens().open(ScreenName::score);
    screens().close(exercise);
}
