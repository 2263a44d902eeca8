// libFuzzer target: any bytes at all as a learner list file. Reading must never crash, must give only
// names a learner may have, each once, and what it reads must survive a save and a second read unchanged.
#include "records/learnersformat.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const int name_max = 255;
    const ParsedLearners parsed = parse_learners(bytes, name_max);
    check(parsed.names.size() <= learners_limit);
    for (qsizetype i = 0; i < parsed.names.size(); ++i) {
        check(learner_name_is_safe(parsed.names[i], name_max));
        check(parsed.names.indexOf(parsed.names[i]) == i);
    }

    const std::optional<QByteArray> saved = format_learners(parsed.names);
    check(saved.has_value());
    const ParsedLearners reread = parse_learners(*saved, name_max);
    check(!reread.damaged);
    check(reread.names == parsed.names);
    // a second save writes the very same bytes
    check(format_learners(reread.names) == saved);
    return 0;
}
