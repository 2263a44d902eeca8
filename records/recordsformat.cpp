#include "records/recordsformat.h"

#include "records/cp932.h"

#include <algorithm>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(char c) { return c == '\r' || c == '\n'; }

bool holds_text(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return !is_blank(c) && !is_line_end(c); });
}

// The file's fields in order. Blanks, commas, quotes and line ends are ASCII, and CP932 never uses
// those bytes inside a two-byte character, so the fields can be cut before they are decoded.
class FieldReader
{
public:
    explicit FieldReader(const QByteArray &bytes) : bytes_(bytes) {}

    // nothing when the file ends before the field does
    std::optional<QByteArray> next()
    {
        while (pos_ < bytes_.size() && is_blank(bytes_[pos_]))
            ++pos_;
        if (pos_ >= bytes_.size())
            return std::nullopt;
        if (bytes_[pos_] == '"') {
            const qsizetype close = bytes_.indexOf('"', pos_ + 1);
            if (close < 0)
                return std::nullopt;
            QByteArray text = bytes_.mid(pos_ + 1, close - pos_ - 1);
            pos_ = close + 1;
            const qsizetype after_quote = pos_;
            skip_to_separator();  // whatever follows the closing quote on its line is not part of the field
            if (holds_text(QByteArrayView(bytes_).sliced(after_quote, pos_ - after_quote)))
                text_dropped_ = true;
            pass_separator();
            return text;
        }
        const qsizetype start = pos_;
        skip_to_separator();
        qsizetype end = pos_;
        while (end > start && is_blank(bytes_[end - 1]))
            --end;
        pass_separator();
        return bytes_.mid(start, end - start);
    }

    qsizetype position() const { return pos_; }
    // text followed a closing quote somewhere
    bool text_dropped() const { return text_dropped_; }

private:
    void skip_to_separator()
    {
        while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !is_line_end(bytes_[pos_]))
            ++pos_;
    }

    // one comma or one line end; a lone CR or LF counts as a line end too
    void pass_separator()
    {
        if (pos_ >= bytes_.size())
            return;
        const bool crlf = bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n';
        pos_ += crlf ? 2 : 1;
    }

    const QByteArray &bytes_;
    qsizetype pos_ = 0;
    bool text_dropped_ = false;
};

// The announced count, saturated well above any table; nothing when the field is not all digits.
std::optional<qint64> count_value(const QByteArray &field)
{
    constexpr qint64 ceiling = 1'000'000;
    if (field.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = std::min(value * 10 + (c - '0'), ceiling);
    }
    return value;
}

// `not_cp932` is set when a field holds bytes that are not CP932 (read as U+FFFD, which CP932 has no code for).
std::optional<RecordRow> read_row(FieldReader &reader, bool &not_cp932)
{
    RecordRow row;
    for (int column = 0; column < RecordRow::field_count; ++column) {
        const std::optional<QByteArray> field = reader.next();
        if (!field)
            return std::nullopt;
        row.field(column) = from_cp932(*field);
        not_cp932 = not_cp932 || row.field(column).contains(QChar::ReplacementCharacter);
    }
    return row;
}

} // namespace

ParsedRecords parse_records(const QByteArray &bytes, int capacity)
{
    Q_ASSERT(capacity >= 0);
    ParsedRecords result;
    FieldReader reader(bytes);
    const std::optional<QByteArray> count_field = reader.next();
    if (!count_field) {
        result.damaged = true;  // not even a count line
        return result;
    }
    const std::optional<qint64> announced = count_value(*count_field);
    // without a readable count, keep every complete row that is there rather than lose them all
    const qint64 wanted = std::min<qint64>(announced.value_or(capacity), capacity);
    result.damaged = !announced || *announced > capacity;
    bool not_cp932 = false;
    qsizetype end_of_rows = reader.position();
    while (result.rows.size() < wanted) {
        std::optional<RecordRow> row = read_row(reader, not_cp932);
        if (!row) {
            result.damaged = true;  // the file ended inside a row or before the rows it announced
            break;
        }
        result.rows.append(std::move(*row));
        end_of_rows = reader.position();
    }
    // an empty count line loses nothing; any other that is no count may be the first field of a row
    result.rewrite_loses = (!announced && !count_field->isEmpty()) || not_cp932 || reader.text_dropped()
        || holds_text(QByteArrayView(bytes).sliced(end_of_rows));
    return result;
}

std::optional<QByteArray> format_records(const QList<RecordRow> &rows)
{
    QByteArray bytes = QByteArray::number(rows.size()) + "\r\n";
    for (const RecordRow &row : rows) {
        for (int column = 0; column < RecordRow::field_count; ++column) {
            QString text = row.field(column);
            text.replace(QLatin1Char('"'), QChar(0xFF02));
            const Cp932Text encoded = to_cp932(text);
            if (!encoded.converter_found)
                return std::nullopt;
            bytes += '"' + encoded.bytes + "\"\r\n";
        }
    }
    return bytes;
}
