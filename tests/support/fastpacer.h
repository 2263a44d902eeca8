#pragma once

#include "app/pacer.h"

#include <QList>

#include <functional>

// A pause that costs nothing: pending events are processed once, and the length is noted.
class FastPacer final : public Pacer
{
public:
    FastPacer() { set_pacer(this); }
    ~FastPacer() override { set_pacer(nullptr); }

    void pause_seconds(int seconds) override;

    QList<int> pauses;
    std::function<void(int)> during;  // runs inside each pause, as a user acting meanwhile would
};
