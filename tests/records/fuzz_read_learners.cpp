// libFuzzer target: any bytes at all as a learner list file. Reading must never crash, must give only
// names a learner may have, each once, and what it reads (the set-aside lines too, byte for byte) must
// survive a save and a second read unchanged.
#include "records/cp932.h"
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
    check(parsed.names.size() + parsed.set_aside.size() <= learners_limit);
    for (qsizetype i = 0; i < parsed.names.size(); ++i) {
        check(learner_name_is_safe(parsed.names[i], name_max));
        check(parsed.names.indexOf(parsed.names[i]) == i);
    }

    for (const SetAsideLine &line : parsed.set_aside)
        check(!learner_name_is_safe(from_cp932(line.bytes), name_max));

    const std::optional<QByteArray> saved = format_learners(parsed.names, parsed.set_aside);
    check(saved.has_value());
    const ParsedLearners reread = parse_learners(*saved, name_max);
    check(reread.damaged == !reread.set_aside.isEmpty());
    check(reread.names == parsed.names);
    check(reread.set_aside.size() == parsed.set_aside.size());
    for (qsizetype i = 0; i < reread.set_aside.size(); ++i)
        check(reread.set_aside[i].bytes == parsed.set_aside[i].bytes);
    // a second save writes the very same bytes
    check(format_learners(reread.names, reread.set_aside) == saved);
    return 0;
}
