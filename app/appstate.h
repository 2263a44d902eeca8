#pragma once

#include <QString>
#include <QtGlobal>

// What the screens hand to one another. One instance for the whole run (app_state()).
struct AppState
{
    qint16 exercise_index = 0;  // catalogue index of the title screen's list selection
    QString exercise_name;      // list text of the exercise started last
    QString operator_sign;      // "＋" or "－" for the arithmetic exercises
    qint16 correct_count = 0;   // right answers in the current drill; points are 10 × this
    qint16 record_count = 0;    // rows held by the records table in use
    QString learner_name;       // empty: everybody
    bool learner_mode = false;  // true only while learner_name is not empty
    bool result_pending = false;
    qint16 sound_off = 0;       // 0 cues play, 1 muted
    bool records_enabled = false;
    bool judging = false;       // guards the answer handlers while feedback runs

    int points() const { return 10 * correct_count; }
};

AppState &app_state();
