#pragma once

#include "app/pacer.h"

#include <QList>

// A pause that costs nothing: pending events are processed once, and the length is noted.
class FastPacer final : public Pacer
{
public:
    FastPacer() { set_pacer(this); }
    ~FastPacer() override { set_pacer(nullptr); }

    void pause_seconds(int seconds) override;

    QList<int> pauses;
};
