#pragma once

#include "records/recordrow.h"

#include <QByteArray>
#include <QList>

#include <optional>

// The bytes of a records file: the row count alone on the first line, then each row as five lines,
// one per field, each a double quote, the text, a double quote; CP932 and CR LF throughout.

struct ParsedRecords
{
    QList<RecordRow> rows;  // the complete rows read, at most the capacity asked for
    bool damaged = false;   // the count was missing, not a number or above the capacity, or the rows ran out
    // Writing the rows read would not give back all the file holds: something follows the rows read (rows beyond
    // the count, a row cut short), the count is not a number (it may be a row's first field), text follows a
    // closing quote, or bytes are not CP932.
    bool rewrite_loses = false;
};

// Never fails, so any file a teacher has reads as far as it is whole. Blanks before a field are skipped;
// a field in double quotes is the text up to the next double quote, and reading goes on after the next
// comma or line end; a bare field runs to the next comma or line end, without trailing blanks.
// A count that is not a number reads every complete row that follows, up to the capacity.
ParsedRecords parse_records(const QByteArray &bytes, int capacity);

// The file for `rows`. The format has no escape for a double quote, so one is written as "＂"; a character
// without a CP932 code is written as "？". Nothing when the C library has no CP932 converter.
std::optional<QByteArray> format_records(const QList<RecordRow> &rows);
