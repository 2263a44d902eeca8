// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/logquote.h"

#include <QDebug>

#include <algorithm>

QString log_quote(QByteArrayView line, qsizetype whole_size)
{
    const QByteArrayView shown = line.first(std::min(line.size(), log_quote_limit));
    QString quoted;
    QDebug(&quoted).nospace() << shown.toByteArray();
    const qsizetype left_out = std::max(whole_size, line.size()) - shown.size();
    if (left_out > 0)
        quoted += QStringLiteral("... (%1 more bytes left out)").arg(left_out);
    return quoted;
}
