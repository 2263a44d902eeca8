#pragma once

#include <QtGlobal>

// What the whole run shares beyond the screens: the setting, the sound switch the cues obey, and whether the
// drill started last still waits to be recorded. One instance for the whole run (app_state()). Who is learning
// and how a drill ended are handed from screen to screen instead (app/handoff.h).
struct AppState
{
    qint16 sound_off = 0;       // 0 cues play, 1 muted
    bool records_enabled = false;
    // From an exercise's start on the title screen until the title screen opens again or the records are
    // erased: each records screen loaded meanwhile stores the drill's result, and its OK leaves it loaded.
    bool result_pending = false;
};

AppState &app_state();
