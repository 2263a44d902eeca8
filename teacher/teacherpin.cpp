#include "teacher/teacherpin.h"

#include "app/settings.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace {

const QString scheme = QStringLiteral("pbkdf2-sha256");
// A few tenths of a second on a desktop computer: slow for guessing, still quick for a teacher.
constexpr int iterations = 200000;
constexpr int salt_bytes = 16;
constexpr int hash_bytes = 32;

QByteArray random_salt()
{
    QByteArray salt(salt_bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return salt;
}

QByteArray derive(const QString &pin, const QByteArray &salt, int rounds)
{
    return pbkdf2_hmac_sha256(pin.toUtf8(), salt, rounds, hash_bytes);
}

// Looks at every byte whatever the others hold, so the time taken tells nothing of where they differ.
bool same_bytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

bool pin_is_well_formed(const QString &pin)
{
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9]{%1,%2}").arg(pin_min_digits).arg(pin_max_digits)));
    return digits.match(pin).hasMatch();
}

QByteArray pbkdf2_hmac_sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    Q_ASSERT(iterations >= 1 && length >= 1);
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray derived;
    for (quint32 block = 1; derived.size() < length; ++block) {
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        mac.reset();
        mac.addData(salt);
        mac.addData(index, 4);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int round = 1; round < iterations; ++round) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype i = 0; i < t.size(); ++i)
                t[i] = char(t[i] ^ u[i]);
        }
        derived += t;
    }
    return derived.left(length);
}

QString make_pin_record(const QString &pin)
{
    Q_ASSERT(pin_is_well_formed(pin));
    const QByteArray salt = random_salt();
    return QStringList{scheme, QString::number(iterations), QString::fromLatin1(salt.toHex()),
                       QString::fromLatin1(derive(pin, salt, iterations).toHex())}
        .join(QLatin1Char(':'));
}

namespace {

struct PinRecord
{
    int rounds = 0;
    QByteArray salt;
    QByteArray hash;
};

std::optional<PinRecord> parse_pin_record(const QString &record)
{
    const QStringList parts = record.split(QLatin1Char(':'));
    if (parts.size() != 4 || parts[0] != scheme)
        return std::nullopt;
    bool is_number = false;
    PinRecord parsed{parts[1].toInt(&is_number), QByteArray::fromHex(parts[2].toLatin1()),
                     QByteArray::fromHex(parts[3].toLatin1())};
    // a damaged count must not hold the screen for minutes
    if (!is_number || parsed.rounds < 1 || parsed.rounds > 10 * iterations || parsed.salt.isEmpty() ||
        parsed.hash.size() != hash_bytes)
        return std::nullopt;
    return parsed;
}

} // namespace

bool pin_matches_record(const QString &pin, const QString &record)
{
    const std::optional<PinRecord> parsed = parse_pin_record(record);
    return parsed && same_bytes(derive(pin, parsed->salt, parsed->rounds), parsed->hash);
}

bool pin_record_is_sound(const QString &record)
{
    return parse_pin_record(record).has_value();
}

bool teacher_pin_is_set()
{
    return !load_teacher_pin_record().isEmpty();
}

bool teacher_pin_matches(const QString &pin)
{
    return pin_matches_record(pin, load_teacher_pin_record());
}

bool teacher_pin_is_damaged()
{
    const QString record = load_teacher_pin_record();
    return !record.isEmpty() && !pin_record_is_sound(record);
}

bool store_teacher_pin(const QString &pin)
{
    return save_teacher_pin_record(make_pin_record(pin));
}

bool clear_teacher_pin()
{
    return save_teacher_pin_record(QString());
}
