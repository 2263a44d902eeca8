#include "app/settings.h"

#include "app/appstate.h"

#include <QSettings>

namespace {

QString key() { return QStringLiteral("password/seiseki_siyou"); }

} // namespace

bool parse_settings_flag(const QString &text)
{
    const QString word = text.trimmed();
    if (word.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool is_number = false;
    const double number = word.toDouble(&is_number);
    return is_number && number != 0.0;
}

void load_settings(AppState &state)
{
    QSettings settings(QStringLiteral("pelmarapri"), QStringLiteral("pelmarapri"));
    state.records_enabled = parse_settings_flag(settings.value(key(), QStringLiteral("False")).toString());
}

void save_settings(const AppState &state)
{
    QSettings settings(QStringLiteral("pelmarapri"), QStringLiteral("pelmarapri"));
    settings.setValue(key(), state.records_enabled ? QStringLiteral("True") : QStringLiteral("False"));
    settings.sync();
}
