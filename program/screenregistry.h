#pragma once

// Tells the screen operations how to make every screen of the program.
void register_all_screens();
