// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Who is learning: everybody (the shared records file) or one learner by name (her own file). Chosen on the
// learner screen and handed on from screen to screen, so a score is always filed under the name it was won by.
class Learner
{
public:
    Learner() = default;  // everybody
    static Learner everybody() { return {}; }
    // An empty name is everybody.
    static Learner named(QString name)
    {
        Learner learner;
        learner.name_ = std::move(name);
        return learner;
    }

    bool is_everybody() const { return name_.isEmpty(); }
    // Empty for everybody: the key of the records file and of the history lines.
    const QString &name() const { return name_; }

    friend bool operator==(const Learner &, const Learner &) = default;

private:
    QString name_;
};
