#include "records/cp932.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

// "？", written for a character that CP932 cannot hold
constexpr char substitute[] = "\x81\x48";
// U+FFFD, read for bytes that are not CP932
constexpr char replacement_utf8[] = "\xEF\xBF\xBD";

class Converter
{
public:
    Converter(const char *to, const char *from) : descriptor_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(descriptor_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    // back to the initial state, whatever the last use left behind
    Converter &reset()
    {
        if (valid())
            iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        return *this;
    }

    enum class Stop { done, bad_sequence, cut_short };

    // Converts until the input ends or a sequence cannot be converted; `in` is left at that sequence.
    Stop convert(const char *&in, size_t &left, QByteArray &out)
    {
        while (left > 0) {
            char buffer[1024];
            char *out_pointer = buffer;
            size_t room = sizeof buffer;
            char *in_pointer = const_cast<char *>(in);  // iconv never writes through it
            const size_t result = iconv(descriptor_, &in_pointer, &left, &out_pointer, &room);
            const int error = errno;  // before append() can allocate and touch errno
            in = in_pointer;
            out.append(buffer, out_pointer - buffer);
            if (result != static_cast<size_t>(-1) || error == E2BIG)
                continue;
            return error == EILSEQ ? Stop::bad_sequence : Stop::cut_short;
        }
        return Stop::done;
    }

private:
    iconv_t descriptor_;
};

// iconv_open finds and sets up its converter anew on every call, which costs more than converting a
// field; so each thread keeps one descriptor per direction (a descriptor must not be shared).
Converter &encoder()
{
    thread_local Converter converter("CP932", "UTF-8");
    return converter.reset();
}

Converter &decoder()
{
    thread_local Converter converter("UTF-8", "CP932");
    return converter.reset();
}

size_t utf8_sequence_length(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    if (byte < 0xC0)
        return 1;
    if (byte < 0xE0)
        return 2;
    return byte < 0xF0 ? 3 : 4;
}

QString ascii_only(const QByteArray &bytes)
{
    QByteArray utf8;
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) < 0x80)
            utf8.append(byte);
        else
            utf8.append(replacement_utf8);
    }
    return QString::fromUtf8(utf8);
}

} // namespace

Cp932Text to_cp932(const QString &text)
{
    Cp932Text result;
    Converter &converter = encoder();
    if (!converter.valid()) {
        result.converter_found = false;
        return result;
    }
    const QByteArray utf8 = text.toUtf8();
    const char *in = utf8.constData();
    size_t left = static_cast<size_t>(utf8.size());
    while (converter.convert(in, left, result.bytes) != Converter::Stop::done) {
        // iconv stops at the first byte of the character it cannot map; step over that whole character
        const size_t length = std::min(utf8_sequence_length(*in), left);
        result.unencodable.append(QString::fromUtf8(in, static_cast<qsizetype>(length)));
        result.bytes.append(substitute);
        in += length;
        left -= length;
    }
    return result;
}

QString from_cp932(const QByteArray &bytes)
{
    Converter &converter = decoder();
    if (!converter.valid())
        return ascii_only(bytes);
    QByteArray utf8;
    const char *in = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    for (;;) {
        const Converter::Stop stop = converter.convert(in, left, utf8);
        if (stop == Converter::Stop::done)
            break;
        utf8.append(replacement_utf8);
        if (stop == Converter::Stop::cut_short)
            break;
        // skip one byte only: the byte after a bad lead byte may start a good character
        ++in;
        --left;
    }
    return QString::fromUtf8(utf8);
}

bool is_cp932_encodable(const QString &text)
{
    const Cp932Text encoded = to_cp932(text);
    return encoded.converter_found && encoded.unencodable.isEmpty();
}
