#pragma once

#include <QString>

#include <compare>
#include <string_view>
#include <vector>

// A screen's name for the screen operations: the form name it is known by ("frmhyosi"). The frame names its
// own screens here; each exercise screen class carries its own (frmren1::name), so the frame knows no exercise.
class ScreenName
{
public:
    explicit constexpr ScreenName(std::string_view form) : form_(form) {}

    constexpr std::string_view form() const { return form_; }

    friend constexpr bool operator==(const ScreenName &, const ScreenName &) = default;
    friend constexpr std::strong_ordering operator<=>(const ScreenName &, const ScreenName &) = default;

    static const ScreenName title;     // frmhyosi
    static const ScreenName score;     // frmtokuten
    static const ScreenName records;   // frmkekka
    static const ScreenName learners;  // frmsiyousya
    static const ScreenName progress;  // frmyousu

private:
    std::string_view form_;
};

inline constexpr ScreenName ScreenName::title{"frmhyosi"};
inline constexpr ScreenName ScreenName::score{"frmtokuten"};
inline constexpr ScreenName ScreenName::records{"frmkekka"};
inline constexpr ScreenName ScreenName::learners{"frmsiyousya"};
inline constexpr ScreenName ScreenName::progress{"frmyousu"};

struct CatalogueEntry
{
    QString list_text;  // shown in the title screen's list and stored as exercise_name
    QString sign;       // operator_sign stored when the entry starts; empty: left as it was
    ScreenName screen;
};

// The table of exercises, in the title screen's order; the index is exercise_index. The exercises add their
// entries when the screens are registered (register_exercises), in the order of the list in exercises/.
const std::vector<CatalogueEntry> &exercise_catalogue();
int catalogue_size();

// 0 <= index < catalogue_size()
const CatalogueEntry &catalogue_entry(int index);

// Appends an entry; its list text is new to the catalogue.
void add_catalogue_entry(const CatalogueEntry &entry);
// Empties the catalogue, so that registering the exercises again (tests do) gives each entry once.
void clear_catalogue();

inline QString plus_sign() { return QStringLiteral("＋"); }
inline QString minus_sign() { return QStringLiteral("－"); }
