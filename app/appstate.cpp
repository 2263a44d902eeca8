#include "app/appstate.h"

AppState &app_state()
{
    static AppState state;
    return state;
}
