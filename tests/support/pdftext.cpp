/*
 * Pulls the drawn text and the page count out of a PDF with regular expressions over its bytes.
 * objects_of splits the file into numbered objects and inflates Flate streams. font_maps follows
 * each font resource to its ToUnicode stream, which code_map turns into a code-to-text table.
 * pdf_text sorts the objects by number and runs shown_text over every stream that selects a font
 * and is not itself a CMap. shown_text reads hex strings through the font chosen last.
 */
#include "support/pdftext.h"

#include <QHash>
#include <QRegularExpression>
#include <QtEndian>

namespace {

struct PdfObject
{
    QByteArray dictionary;  // up to "stream", or the whole object
    QByteArray stream;      // decompressed where it was
};

using CodeMap = QHash<quint32, QString>;  // a font's codes to their text

QByteArray inflate(const QByteArray &deflated)
{
    // qUncompress wants the size up front: a hint is enough, it grows the buffer as needed
    QByteArray sized(4, '\0');
    // qUncompress expects a 4-byte big-endian length before zlib data. For 100 deflated bytes the
    // header says 800.
    qToBigEndian<quint32>(static_cast<quint32>(deflated.size() * 8), sized.data());
    return qUncompress(sized + deflated);
}

QHash<int, PdfObject> objects_of(const QByteArray &pdf)
{
    // Latin-1 keeps every byte as one character, so offsets are the file's own
    const QString text = QString::fromLatin1(pdf);
    // The lookbehind keeps a match from starting inside a longer number. Only objects of
    // generation 0 are found.
    static const QRegularExpression start(QStringLiteral("(?<![0-9])(\\d+) 0 obj\\b"));
    QHash<int, PdfObject> objects;
    for (const QRegularExpressionMatch &match : start.globalMatch(text)) {
        const qsizetype body = match.capturedEnd();
        const qsizetype end = pdf.indexOf("endobj", body);
        // An object without endobj ends the scan, and the objects found before it are kept.
        if (end < 0)
            break;
        const QByteArray whole = pdf.mid(body, end - body);
        PdfObject object{whole, {}};
        if (const qsizetype stream = whole.indexOf("stream"); stream >= 0) {
            object.dictionary = whole.left(stream);
            qsizetype data = stream + 6;
            // This skips the one end-of-line that follows the keyword, CRLF or LF, so the data
            // starts at its first byte.
            data += whole.mid(data, 2) == "\r\n" ? 2 : whole.mid(data, 1) == "\n" ? 1 : 0;
            const QByteArray raw = whole.mid(data, whole.lastIndexOf("endstream") - data);
            // Only Flate streams are inflated; a stream under any other filter is kept as it
            // stands.
            object.stream = object.dictionary.contains("/FlateDecode") ? inflate(raw) : raw;
        }
        // An object number seen twice keeps the later object, because insert replaces the earlier
        // one.
        objects.insert(match.captured(1).toInt(), object);
    }
    return objects;
}

quint32 hex_value(const QByteArray &hex)
{
    // Digits that are not hex give 0.
    return hex.toUInt(nullptr, 16);
}

QString utf16_of(const QByteArray &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    QString text;
    // The bytes are read as big-endian UTF-16 pairs, and an odd last byte is dropped: "0041" gives
    // "A".
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1]))));
    return text;
}

// "<0003> <0041>" pairs and "<0004> <0006> <0042>" or "<0004> <0006> [<0042> <0043> <0044>]" ranges.
CodeMap code_map(const QByteArray &cmap)
{
    CodeMap map;
    // The lookahead stops a pair that begins a range, followed by a third < or a [, from being
    // read as a single mapping.
    static const QRegularExpression single(QStringLiteral("<([0-9a-fA-F]+)>\\s*<([0-9a-fA-F]+)>(?!\\s*[<\\[])"));
    static const QRegularExpression range(
        QStringLiteral("<([0-9a-fA-F]+)>\\s*<([0-9a-fA-F]+)>\\s*(<[0-9a-fA-F]+>|\\[[^\\]]*\\])"));
    const QString text = QString::fromLatin1(cmap);
    // Splitting on "beginbf" leaves each block starting with "char" or "range". Text before the
    // first block matches neither and is passed over.
    for (const QString &block : text.split(QStringLiteral("beginbf"))) {
        const bool ranges = block.startsWith(QLatin1String("range"));
        if (!ranges && !block.startsWith(QLatin1String("char")))
            continue;
        // Without "endbf" the index is -1, and left then keeps the whole block.
        const QString body = block.left(block.indexOf(QStringLiteral("endbf")));
        if (!ranges) {
            for (const QRegularExpressionMatch &m : single.globalMatch(body))
                map.insert(hex_value(m.captured(1).toLatin1()), utf16_of(m.captured(2).toLatin1()));
            continue;
        }
        for (const QRegularExpressionMatch &m : range.globalMatch(body)) {
            const quint32 low = hex_value(m.captured(1).toLatin1()), high = hex_value(m.captured(2).toLatin1());
            const QString target = m.captured(3);
            static const QRegularExpression each(QStringLiteral("<([0-9a-fA-F]+)>"));
            QStringList targets;
            for (const QRegularExpressionMatch &t : each.globalMatch(target))
                targets << utf16_of(t.captured(1).toLatin1());
            // An array gives each code its own entry, and codes past the array's end map to an
            // empty string. Otherwise the last UTF-16 unit counts up: <0004> <0006> <0042> maps 4,
            // 5 and 6 to B, C and D.
            for (quint32 code = low; code <= high && !targets.isEmpty(); ++code) {
                if (target.startsWith(QLatin1Char('[')))
                    map.insert(code, targets.value(code - low));
                else  // consecutive codes map to consecutive characters
                    map.insert(code, targets[0].left(targets[0].size() - 1)
                                         + QChar(char16_t(targets[0].back().unicode() + (code - low))));
            }
        }
    }
    return map;
}

// Resource names ("/F3") to the code maps of their fonts.
QHash<QByteArray, CodeMap> font_maps(const QHash<int, PdfObject> &objects)
{
    static const QRegularExpression to_unicode(QStringLiteral("/ToUnicode\\s+(\\d+) 0 R"));
    // Only font dictionaries written inline are matched. Each entry inside them names a resource
    // and the number of its font object.
    static const QRegularExpression font_dict(QStringLiteral("/Font\\s*<<([^>]*)>>"));
    static const QRegularExpression entry(QStringLiteral("/([^\\s/<>\\[\\]()]+)\\s+(\\d+) 0 R"));
    QHash<QByteArray, CodeMap> maps;
    for (const PdfObject &object : objects)
        for (const QRegularExpressionMatch &dict : font_dict.globalMatch(QString::fromLatin1(object.dictionary)))
            for (const QRegularExpressionMatch &m : entry.globalMatch(dict.captured(1))) {
                const PdfObject font = objects.value(m.captured(2).toInt());
                const QRegularExpressionMatch cmap = to_unicode.match(QString::fromLatin1(font.dictionary));
                // A font without ToUnicode gets no map, so the text it shows is left out.
                if (cmap.hasMatch())
                    maps.insert(m.captured(1).toLatin1(), code_map(objects.value(cmap.captured(1).toInt()).stream));
            }
    return maps;
}

// The text shown by one content stream: hex strings inside BT … ET, read through the font last chosen with Tf.
QString shown_text(const QByteArray &content, const QHash<QByteArray, CodeMap> &maps)
{
    // There are two alternatives: a font name with a size before Tf, or a hex string. Literal
    // strings in parentheses are not read.
    static const QRegularExpression token(QStringLiteral("/([^\\s/<>\\[\\]()]+)\\s+[-\\d.]+\\s+Tf|<([0-9a-fA-F\\s]*)>"));
    QString text;
    const CodeMap *font = nullptr;
    for (const QRegularExpressionMatch &m : token.globalMatch(QString::fromLatin1(content))) {
        if (!m.captured(1).isEmpty()) {
            const auto found = maps.constFind(m.captured(1).toLatin1());
            // A font with no map turns off reading until the next Tf, so its strings add nothing.
            font = found == maps.constEnd() ? nullptr : &*found;
            continue;
        }
        QByteArray hex = m.captured(2).toLatin1();
        // Whitespace is allowed inside hex strings; removing it keeps every code at four digits.
        hex.replace(' ', "").replace('\n', "").replace('\r', "");
        if (!font)
            continue;
        // Each code is two bytes. Digits left over after the last full group of four are dropped,
        // and a code missing from the map adds nothing.
        for (qsizetype i = 0; i + 3 < hex.size(); i += 4)
            text += font->value(hex_value(hex.mid(i, 4)));
    }
    return text;
}

} // namespace

QString pdf_text(const QByteArray &pdf)
{
    const QHash<int, PdfObject> objects = objects_of(pdf);
    const QHash<QByteArray, CodeMap> maps = font_maps(objects);
    QList<int> numbers = objects.keys();
    // QHash gives no order, so sorting by object number makes the output repeat from run to run.
    std::sort(numbers.begin(), numbers.end());
    QString text;
    for (const int number : std::as_const(numbers)) {
        const QByteArray &stream = objects[number].stream;
        // A CMap stream is skipped even if it contains " Tf", so its mappings are never read as
        // shown text.
        if (stream.contains(" Tf") && !stream.contains("begincmap"))
            text += shown_text(stream, maps);
    }
    return text;
}

int pdf_page_count(const QByteArray &pdf)
{
    // The lookahead leaves out "/Type /Pages", the node of the page tree.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int pages = 0;
    // Only the matches are counted; none of them is read.
    for (QRegularExpressionMatchIterator it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++pages;
    return pages;
}
