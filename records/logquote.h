// SPDX-FileCopyrightText: 2026 The Torupo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

// Quotes of a data file's content in the log. A damaged line may be megabytes long, and some are told at every
// start: the log quotes the beginning of one and says how much it left out.

inline constexpr qsizetype log_quote_limit = 200;

// The first log_quote_limit bytes of `line` in double quotes as QDebug writes bytes (control characters and bytes
// beyond ASCII escaped), then how many more the line had: "\"abc…\"... (19999800 more bytes left out)".
// `whole_size`: the length of the whole line when `line` is only its beginning.
QString log_quote(QByteArrayView line, qsizetype whole_size = -1);
