#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// A PCM sound as a RIFF/WAVE file holds it.
struct WavSound
{
    int sample_rate = 0;  // frames per second, > 0
    int channels = 0;     // 1 or 2
    int bits = 0;         // 8 (unsigned) or 16 (signed, little-endian)
    QByteArray samples;   // interleaved frames, whole frames only, never empty

    int bytes_per_frame() const { return channels * bits / 8; }
    qint64 duration_usecs() const;
};

// The sound in a RIFF/WAVE file of 8- or 16-bit PCM, mono or stereo, at any rate.
// nullopt for anything else: missing, empty, truncated, not RIFF/WAVE, not PCM, no fmt or data chunk.
// Unknown chunks are skipped; an odd-sized chunk is followed by one pad byte.
std::optional<WavSound> parse_wav(const QByteArray &bytes);
std::optional<WavSound> read_wav(const QString &path);
