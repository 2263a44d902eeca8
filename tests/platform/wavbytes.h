#pragma once

// Builds RIFF/WAVE files byte by byte, so a test can write any file, sound or damaged.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace wavbytes {

inline QByteArray le16(int value)
{
    QByteArray bytes;
    bytes.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    return bytes;
}

inline QByteArray le32(quint32 value)
{
    return le16(int(value & 0xFFFF)) + le16(int(value >> 16));
}

// A chunk whose size field may lie; the body is padded to an even length as the format wants.
inline QByteArray chunk(const char *id, const QByteArray &body, qint64 claimed = -1)
{
    QByteArray bytes = QByteArray(id, 4) + le32(quint32(claimed < 0 ? body.size() : claimed)) + body;
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

inline QByteArray fmt_chunk(int tag, int channels, int rate, int bits)
{
    const int block = channels * bits / 8;
    return chunk("fmt ", le16(tag) + le16(channels) + le32(quint32(rate)) + le32(quint32(rate * block)) + le16(block) +
                             le16(bits));
}

inline QByteArray riff(const QByteArray &chunks, const char *kind = "WAVE")
{
    return "RIFF" + le32(quint32(4 + chunks.size())) + QByteArray(kind, 4) + chunks;
}

inline QByteArray pcm_wav(int rate, int channels, int bits, const QByteArray &samples)
{
    return riff(fmt_chunk(1, channels, rate, bits) + chunk("data", samples));
}

} // namespace wavbytes
