#pragma once

// Starts reading the machine's font configuration on a thread of its own. Call first thing, before the
// QApplication exists: reading it takes as long as connecting to the display, and the first screen needs it.
void begin_reading_fonts();

// Waits until the configuration has been read; call before the first font is asked for. Without a thread
// (none could be started) it returns at once and Qt reads the configuration itself.
void finish_reading_fonts();
