#pragma once

#include <QByteArray>
#include <QString>

// The teacher's PIN: 4 to 8 digits that guard what pupils must not do. Only a salted, slowly derived hash of
// it is stored (app/settings.h), never the PIN: PBKDF2-HMAC-SHA256 with a random salt of its own per PIN.

inline constexpr int pin_min_digits = 4;
inline constexpr int pin_max_digits = 8;

// 4 to 8 of the digits 0-9, nothing else.
bool pin_is_well_formed(const QString &pin);

// PBKDF2 (RFC 8018) with HMAC-SHA256 as its pseudo-random function; iterations >= 1, length >= 1 bytes.
QByteArray pbkdf2_hmac_sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length);

// What is stored for `pin`: "pbkdf2-sha256:<iterations>:<salt in hex>:<hash in hex>". A fresh random salt
// each time, so two records of one PIN differ.
QString make_pin_record(const QString &pin);
// Whether `pin` is the PIN of `record`, comparing the hashes in constant time. False for a record that is
// not in the form above (a damaged setting guards with no PIN that anyone knows; deleting it resets it).
bool pin_matches_record(const QString &pin, const QString &record);
// Whether `record` is in that form, with a sound iteration count, salt and hash: a record that is not can match no
// PIN, and the teacher is told how to reset it.
bool pin_record_is_sound(const QString &record);

// The stored PIN, through the settings.
bool teacher_pin_is_set();
bool teacher_pin_matches(const QString &pin);  // false when no PIN is set
// A PIN is set, but its stored record is damaged or absurd.
bool teacher_pin_is_damaged();
// pin_is_well_formed(pin). False when the setting could not be written: the PIN stored before stays.
bool store_teacher_pin(const QString &pin);
bool clear_teacher_pin();
