#include "app/catalogue.h"

const std::array<CatalogueEntry, catalogue_size> &exercise_catalogue()
{
    static const std::array<CatalogueEntry, catalogue_size> entries{{
        {QStringLiteral("いくつかな"), QString(), ScreenName::counting},
        {QStringLiteral("いくつといくつ"), QString(), ScreenName::pairs},
        {QStringLiteral("たしざん"), plus_sign(), ScreenName::within10},
        {QStringLiteral("ひきざん"), minus_sign(), ScreenName::within10},
        {QStringLiteral("くりあがりのあるたしざん"), plus_sign(), ScreenName::carry},
        {QStringLiteral("くりざがりのあるひきざん"), minus_sign(), ScreenName::carry},
        {QStringLiteral("100までのたしざん"), plus_sign(), ScreenName::to100},
        {QStringLiteral("100までのひきざん"), minus_sign(), ScreenName::to100},
    }};
    return entries;
}

const CatalogueEntry &catalogue_entry(int index)
{
    Q_ASSERT(index >= 0 && index < catalogue_size);
    return exercise_catalogue()[static_cast<std::size_t>(index)];
}
