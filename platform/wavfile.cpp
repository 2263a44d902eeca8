#include "platform/wavfile.h"

#include <QFile>

namespace {

constexpr int pcm_tag = 1;
constexpr int highest_rate = 384000;  // above any sound card; larger values are garbage
// The cues are a fraction of a second; anything this large is not a cue and is not read in whole.
constexpr qint64 largest_file = 64 * 1024 * 1024;

quint16 le16(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return quint32(le16(bytes, at)) | quint32(le16(bytes, at + 2)) << 16;
}

struct Chunk
{
    qsizetype at = -1;  // first byte of the body; -1: not found
    qsizetype size = 0;
};

std::optional<WavSound> sound_from(const QByteArray &bytes, Chunk fmt, Chunk data)
{
    if (fmt.at < 0 || data.at < 0 || fmt.size < 16)
        return std::nullopt;
    WavSound sound;
    const int tag = le16(bytes, fmt.at);
    sound.channels = le16(bytes, fmt.at + 2);
    const quint32 rate = le32(bytes, fmt.at + 4);
    sound.bits = le16(bytes, fmt.at + 14);
    if (tag != pcm_tag || (sound.channels != 1 && sound.channels != 2) || (sound.bits != 8 && sound.bits != 16) ||
        rate == 0 || rate > highest_rate)
        return std::nullopt;
    sound.sample_rate = int(rate);
    // a partial last frame cannot be played
    const qsizetype whole = data.size - data.size % sound.bytes_per_frame();
    if (whole == 0)
        return std::nullopt;
    sound.samples = bytes.mid(data.at, whole);
    return sound;
}

} // namespace

qint64 WavSound::duration_usecs() const
{
    const int frame = bytes_per_frame();
    if (frame == 0 || sample_rate == 0)
        return 0;
    return samples.size() / frame * 1000000 / sample_rate;
}

std::optional<WavSound> parse_wav(const QByteArray &bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    // The RIFF size field is often wrong in the wild; the bytes actually present bound every chunk.
    Chunk fmt, data;
    qsizetype at = 12;
    while (bytes.size() - at >= 8) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 size = le32(bytes, at + 4);
        const qsizetype body = at + 8;
        if (size > bytes.size() - body)
            return std::nullopt;  // truncated, or a size no file of this length can hold
        if (id == "fmt " && fmt.at < 0)
            fmt = {body, qsizetype(size)};
        else if (id == "data" && data.at < 0)
            data = {body, qsizetype(size)};
        at = body + size + (size & 1);
    }
    return sound_from(bytes, fmt, data);
}

std::optional<WavSound> read_wav(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largest_file)
        return std::nullopt;
    return parse_wav(file.readAll());
}
