#pragma once

// Makes the program folder current, reads the setting and opens the title screen.
// Needs the QApplication; call before any widget exists.
void start_program();

// The folder of the executable, which start-up makes the current folder.
void enter_program_folder();
