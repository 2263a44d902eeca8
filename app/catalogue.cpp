#include "app/catalogue.h"

#include <algorithm>

namespace {

std::vector<CatalogueEntry> &entries()
{
    static std::vector<CatalogueEntry> catalogue;
    return catalogue;
}

} // namespace

const std::vector<CatalogueEntry> &exercise_catalogue()
{
    return entries();
}

int catalogue_size()
{
    return static_cast<int>(entries().size());
}

const CatalogueEntry &catalogue_entry(int index)
{
    Q_ASSERT(index >= 0 && index < catalogue_size());
    return entries()[static_cast<std::size_t>(index)];
}

void add_catalogue_entry(const CatalogueEntry &entry)
{
    Q_ASSERT(std::none_of(entries().begin(), entries().end(),
                          [&entry](const CatalogueEntry &known) { return known.list_text == entry.list_text; }));
    entries().push_back(entry);
}

void clear_catalogue()
{
    entries().clear();
}
