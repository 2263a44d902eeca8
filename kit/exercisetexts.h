#pragma once

#include <QString>

// Words every exercise screen shares.
namespace exercise_texts {

// The window caption's learner line while records are on.
inline QString everybody_learns() { return QStringLiteral("　　みんなでがくしゅう"); }
inline QString learner_learns(const QString &name) { return QStringLiteral("　　") + name + QStringLiteral("さんががくしゅう"); }

} // namespace exercise_texts
