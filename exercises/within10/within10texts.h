#pragma once

#include <QString>

namespace within10_texts {

// The wrong-answer message reads answer_is(), the digit between single spaces, then da_yo().
inline QString answer_is() { return QStringLiteral("こたえは  "); }
inline QString da_yo() { return QStringLiteral("だよ"); }

} // namespace within10_texts
