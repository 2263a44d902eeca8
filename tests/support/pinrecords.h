#pragma once

#include "teacher/teacherpin.h"

#include <QString>

// A stored PIN in the program's form with few rounds, so checking it costs the tests next to nothing: a record
// keeps its own count of rounds, so it is checked as the program's own are.
inline QString quick_pin_record(const QString &pin, int rounds = 1000)
{
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    return QStringLiteral("pbkdf2-sha256:%1:%2:%3")
        .arg(rounds)
        .arg(QString::fromLatin1(salt.toHex()),
             QString::fromLatin1(pbkdf2_hmac_sha256(pin.toUtf8(), salt, rounds, 32).toHex()));
}
