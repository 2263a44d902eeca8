#pragma once

#include <QString>

// Starts reading the machine's font configuration on a thread of its own. Call first thing, before the
// QApplication exists: reading it takes as long as connecting to the display, and the first screen needs it.
void begin_reading_fonts();

// Makes the program folder current, reads the setting and opens the title screen; the screens are registered first.
// Needs the QApplication; call before any widget exists.
void start_program();

// The folder of the program's data files: the executable's folder, unless one was pinned.
QString program_folder();

// Makes the program folder current.
void enter_program_folder();

// Tests pin the program folder to a folder of their own; an empty text restores the executable's folder.
void set_program_folder(const QString &folder);
