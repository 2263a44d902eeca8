#pragma once

#include <QString>

struct AppState;

// The one persistent setting: whether the records table is used.
// Stored with QSettings("pelmarapri", "pelmarapri"), group [password], key seiseki_siyou, "True"/"False".

// "True"/"False" in any case; a number is true when it is not 0; anything else is false.
bool parse_settings_flag(const QString &text);

void load_settings(AppState &state);
void save_settings(const AppState &state);
