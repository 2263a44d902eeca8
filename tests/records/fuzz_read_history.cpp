// libFuzzer target: any bytes at all as an answer history. Reading must never crash, never read more answers than
// the bytes have lines, read alike however the bytes are cut, and what it reads must be written and read again
// unchanged.
#include "records/historyformat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

QByteArray written(const QList<AnswerLine> &lines)
{
    QByteArray bytes = QByteArray(utf8_bom) + history_header();
    for (const AnswerLine &line : lines)
        bytes += history_line(line);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const HistoryRead read = parse_history(bytes);
    check(read.lines.size() + read.skipped <= bytes.count('\n') + 1);
    for (const AnswerLine &line : read.lines) {
        check(line.problem_number >= 1 && line.problem_number <= 10);
        check(std::isfinite(line.seconds) && line.seconds >= 0);
        check(line.time.isValid());
    }

    // cut in two at a place the bytes choose
    HistoryParser parser;
    const qsizetype cut = size == 0 ? 0 : static_cast<qsizetype>(data[0]) % (bytes.size() + 1);
    parser.feed(QByteArrayView(bytes).first(cut));
    parser.feed(QByteArrayView(bytes).sliced(cut));
    const HistoryRead in_two = parser.finish();
    check(in_two.skipped == read.skipped);
    check(written(in_two.lines) == written(read.lines));

    const QByteArray saved = written(read.lines);
    const HistoryRead reread = parse_history(saved);
    check(reread.skipped == 0);
    check(reread.lines.size() == read.lines.size());
    // a second save writes the very same bytes
    check(written(reread.lines) == saved);
    return 0;
}
