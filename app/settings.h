#pragma once

#include <QString>

struct AppState;

// The one persistent setting: whether the records table is used.
// Stored with QSettings("pelmarapri", "pelmarapri"), group [password], key seiseki_siyou, "True"/"False".

// "True"/"False" in any case; a number is true when it is not 0; anything else is false.
bool parse_settings_flag(const QString &text);

void load_settings(AppState &state);
// False when the setting could not be written (an unwritable settings folder or file); the stored value
// is then unchanged, and load_settings still reads it.
bool save_settings(const AppState &state);
