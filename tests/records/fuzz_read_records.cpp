// libFuzzer target: any bytes at all as a records file. Reading must never crash or overrun the
// table, and what it reads must survive a save and a second read unchanged.
#include "records/cp932.h"
#include "records/recordsformat.h"
#include "records/recordstable.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// What a text becomes once saved: the double quote and characters without a CP932 code are replaced.
QString as_saved(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QChar(0xFF02));
    return from_cp932(to_cp932(quoted).bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const ParsedRecords parsed = parse_records(bytes, RecordsTable::row_capacity);
    check(parsed.rows.size() <= RecordsTable::row_capacity);

    const std::optional<QByteArray> saved = format_records(parsed.rows);
    check(saved.has_value());
    const ParsedRecords reread = parse_records(*saved, RecordsTable::row_capacity);
    check(!reread.damaged);
    check(!reread.rewrite_loses);  // what a save writes, the next save writes again whole
    check(reread.rows.size() == parsed.rows.size());
    for (qsizetype r = 0; r < parsed.rows.size(); ++r) {
        for (int column = 0; column < RecordRow::field_count; ++column)
            check(reread.rows[r].field(column) == as_saved(parsed.rows[r].field(column)));
    }
    // a second save writes the very same bytes
    check(format_records(reread.rows) == saved);
    return 0;
}
