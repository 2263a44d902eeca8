#pragma once

#include "app/screen.h"

class QPushButton;

// Stands in for a screen that is not built yet; leads back to the title screen.
class PlaceholderScreen : public Screen
{
    Q_OBJECT

public:
    explicit PlaceholderScreen(ScreenName name);

    QPushButton *cmdmodoru = nullptr;  // back to the title screen
    QPushButton *cmdowari = nullptr;   // ends the drill as every exercise does
};
