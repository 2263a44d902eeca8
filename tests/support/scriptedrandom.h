#pragma once

#include "kit/randomsource.h"
#include "support/testservices.h"

#include <QList>

// Hands out the draws it was given, in order; running dry fails the test.
class ScriptedRandom final : public RandomSource
{
public:
    explicit ScriptedRandom(QList<double> draws = {}) : draws_(std::move(draws)) {}

    void add(const QList<double> &draws) { draws_ += draws; }
    double next() override;
    void reseed() override { ++reseeds_; }

    int reseeds() const { return reseeds_; }
    qsizetype left() const { return draws_.size(); }

private:
    QList<double> draws_;
    int reseeds_ = 0;
};

// Scripted draws that the screens draw from while it lives.
class ScreenDraws final
{
public:
    explicit ScreenDraws(QList<double> draws = {}) : random(std::move(draws)) { test_services().random = &random; }
    ~ScreenDraws() { unscript_draws(); }
    ScreenDraws(const ScreenDraws &) = delete;
    ScreenDraws &operator=(const ScreenDraws &) = delete;

    ScriptedRandom random;
};
