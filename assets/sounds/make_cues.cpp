// Writes the program's two cues as 16-bit mono PCM WAV files into the folder named on the command line:
// seikai.wav, a bright rising three-note chime, and matigai.wav, a short low buzz. Both begin and end in silence.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int rate = 22050;
constexpr double pi = 3.14159265358979323846;
constexpr double fade_seconds = 0.05;

void put16(std::ofstream &out, std::uint16_t v) { out.put(char(v & 0xFF)).put(char(v >> 8)); }
void put32(std::ofstream &out, std::uint32_t v) { put16(out, std::uint16_t(v & 0xFFFF)); put16(out, std::uint16_t(v >> 16)); }

bool write_wav(const std::string &path, const std::vector<double> &samples)
{
    std::ofstream out(path, std::ios::binary);
    const auto data_bytes = std::uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + data_bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, data_bytes);
    for (double s : samples) {
        const double clipped = s > 1 ? 1 : s < -1 ? -1 : s;
        put16(out, std::uint16_t(std::int16_t(std::lround(clipped * 32000))));
    }
    return bool(out);
}

// Fades the last `seconds` out to silence (a raised cosine), so that a cue never stops on a click.
void fade_out(std::vector<double> &samples, double seconds)
{
    const std::size_t length = std::min(samples.size(), std::size_t(seconds * rate));
    for (std::size_t k = 1; k <= length; ++k) {  // k: samples from the end, the last one silent
        const double gain = std::sin(pi / 2 * double(k - 1) / double(length));
        samples[samples.size() - k] *= gain * gain;
    }
}

// Three bell-like notes, C6 E6 G6, each ringing on under the next.
std::vector<double> chime()
{
    const double notes[] = {1046.5, 1318.5, 1568.0};
    const double gap = 0.12, ring = 0.30;
    std::vector<double> samples(std::size_t((2 * gap + ring) * rate), 0.0);
    for (int n = 0; n < 3; ++n) {
        const std::size_t start = std::size_t(n * gap * rate);
        for (std::size_t i = 0; i < std::size_t(ring * rate) && start + i < samples.size(); ++i) {
            const double t = double(i) / rate;
            const double attack = std::min(1.0, t / 0.005);
            const double envelope = attack * std::exp(-t * 9.0);
            const double tone = std::sin(2 * pi * notes[n] * t) + 0.35 * std::sin(2 * pi * 2 * notes[n] * t) +
                                0.12 * std::sin(2 * pi * 3 * notes[n] * t);
            samples[start + i] += 0.32 * envelope * tone;
        }
    }
    fade_out(samples, fade_seconds);
    return samples;
}

// Two detuned low square-ish tones beating against each other.
std::vector<double> buzz()
{
    const double length = 0.5;
    std::vector<double> samples(std::size_t(length * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / rate;
        const double envelope = std::min(1.0, t / 0.01);
        double tone = 0;
        for (int k = 1; k <= 9; k += 2)  // odd harmonics: a soft square wave
            tone += (std::sin(2 * pi * k * 110.0 * t) + std::sin(2 * pi * k * 116.5 * t)) / k;
        samples[i] = 0.22 * envelope * tone;
    }
    fade_out(samples, fade_seconds);
    return samples;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cues FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = write_wav(folder + "/seikai.wav", chime()) && write_wav(folder + "/matigai.wav", buzz());
    if (!ok)
        std::fprintf(stderr, "make_cues: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
