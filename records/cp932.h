#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Shift-JIS as code page 932, through the C library's iconv: the encoding of every data file.

struct Cp932Text
{
    QByteArray bytes;         // the text in CP932; a character without a code there is written as "？"
    QStringList unencodable;  // those characters, in order (one entry per code point)
    bool converter_found = true;  // false: the C library has no CP932 converter and bytes is empty
};

Cp932Text to_cp932(const QString &text);

// Bytes that start no CP932 character become U+FFFD, one for each such byte.
// Without a CP932 converter only ASCII survives; every other byte becomes U+FFFD.
QString from_cp932(const QByteArray &bytes);

// Every character has a CP932 code (the empty text has).
bool is_cp932_encodable(const QString &text);
