#pragma once

#include <QString>

#include <array>

// Every screen the program has, by the name the screen operations open it under.
enum class ScreenName {
    title,     // frmhyosi
    score,     // frmtokuten
    records,   // frmkekka
    learners,  // frmsiyousya
    counting,  // frmren1
    pairs,     // frmikutu
    within10,  // frm1nentasu
    carry,     // frmtasu3
    to100,     // frm1nentasu2
};

struct CatalogueEntry
{
    QString list_text;  // shown in the title screen's list and stored as exercise_name
    QString sign;       // operator_sign stored when the entry starts; empty: left as it was
    ScreenName screen;
};

inline constexpr int catalogue_size = 8;

// The fixed table of exercises, in the title screen's order; the index is exercise_index.
const std::array<CatalogueEntry, catalogue_size> &exercise_catalogue();

// 0 <= index < catalogue_size
const CatalogueEntry &catalogue_entry(int index);

inline QString plus_sign() { return QStringLiteral("＋"); }
inline QString minus_sign() { return QStringLiteral("－"); }
