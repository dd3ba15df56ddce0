// Writes a DSD file (.dsf or .dff by the name's ending) of 64 x 44.1 kHz, stereo, holding the
// test corpus's 3 s signal: 0.3 s of noise, then a 440 Hz tone with a silent gap from 1.75 s to
// 1.85 s. No Debian tool writes DSD from PCM, so a second-order sigma-delta modulator here
// makes the one-bit samples.
//
//     make_dsd OUT.dsf|OUT.dff

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int kRate = 64 * 44100;
constexpr int kChannels = 2;
constexpr double kSeconds = 3.0;
constexpr std::uint64_t kSamples = static_cast<std::uint64_t>(kRate * kSeconds);
constexpr int kDsfBlock = 4096;

double Signal(double t, std::minstd_rand& random)
{
    if (t < 0.3)
        return 0.6 * (std::uniform_real_distribution<double>(-1.0, 1.0)(random));
    if (t >= 1.75 && t <= 1.85)
        return 0.0;
    return 0.5 * std::sin(2 * M_PI * 440 * t);
}

// One bit per sample and channel, 1 for +1; the input is halved, where a second-order
// modulator is stable.
std::vector<std::vector<bool>> Modulate()
{
    std::vector<std::vector<bool>> bits(kChannels, std::vector<bool>(kSamples));
    std::minstd_rand random(1);
    double integrators[kChannels][2] = {};
    double feedback[kChannels] = {};
    for (std::uint64_t n = 0; n < kSamples; ++n) {
        const double x = 0.5 * Signal(static_cast<double>(n) / kRate, random);
        for (int c = 0; c < kChannels; ++c) {
            integrators[c][0] += x - feedback[c];
            integrators[c][1] += integrators[c][0] - feedback[c];
            const bool one = integrators[c][1] >= 0;
            feedback[c] = one ? 1.0 : -1.0;
            bits[static_cast<size_t>(c)][n] = one;
        }
    }
    return bits;
}

void Le(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void Be(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// DSF: little-endian chunks; per channel blocks of 4096 bytes, the first sample in a byte's
// lowest bit.
std::string Dsf(const std::vector<std::vector<bool>>& bits)
{
    const std::uint64_t bytesPerChannel = (kSamples + 7) / 8;
    const std::uint64_t blocks = (bytesPerChannel + kDsfBlock - 1) / kDsfBlock;
    std::string data(blocks * kDsfBlock * kChannels, '\0');
    for (int c = 0; c < kChannels; ++c) {
        for (std::uint64_t n = 0; n < kSamples; ++n) {
            if (!bits[static_cast<size_t>(c)][n])
                continue;
            const std::uint64_t byte = n / 8;
            const std::uint64_t at = (byte / kDsfBlock) * kDsfBlock * kChannels +
                                     static_cast<std::uint64_t>(c) * kDsfBlock + byte % kDsfBlock;
            data[at] = static_cast<char>(data[at] | (1 << (n % 8)));
        }
    }
    std::string out;
    const std::uint64_t total = 28 + 52 + 12 + data.size();
    out += "DSD ";
    Le(out, 28, 8);
    Le(out, total, 8);
    Le(out, 0, 8); // no metadata
    out += "fmt ";
    Le(out, 52, 8);
    Le(out, 1, 4); // format version
    Le(out, 0, 4); // raw DSD
    Le(out, 2, 4); // channel type: stereo
    Le(out, kChannels, 4);
    Le(out, kRate, 4);
    Le(out, 1, 4); // bits per sample: least significant bit first
    Le(out, kSamples, 8);
    Le(out, kDsfBlock, 4);
    Le(out, 0, 4);
    out += "data";
    Le(out, 12 + data.size(), 8);
    return out + data;
}

std::string Chunk(const char* id, const std::string& body)
{
    std::string out(id, 4);
    Be(out, body.size(), 8);
    out += body;
    if (body.size() % 2)
        out += '\0';
    return out;
}

// DSDIFF: big-endian chunks; channels interleaved byte by byte, the first sample in a byte's
// highest bit.
std::string Dff(const std::vector<std::vector<bool>>& bits)
{
    const std::uint64_t bytesPerChannel = (kSamples + 7) / 8;
    std::string data(bytesPerChannel * kChannels, '\0');
    for (int c = 0; c < kChannels; ++c) {
        for (std::uint64_t n = 0; n < kSamples; ++n) {
            if (bits[static_cast<size_t>(c)][n]) {
                const std::uint64_t at = (n / 8) * kChannels + static_cast<std::uint64_t>(c);
                data[at] = static_cast<char>(data[at] | (0x80 >> (n % 8)));
            }
        }
    }
    std::string version;
    Be(version, 0x01050000, 4);
    std::string rate;
    Be(rate, kRate, 4);
    std::string channels;
    Be(channels, kChannels, 2);
    channels += "SLFTSRGT";
    std::string compression = "DSD ";
    const std::string name = "not compressed";
    compression += static_cast<char>(name.size());
    compression += name;
    std::string sound = "SND ";
    sound += Chunk("FS  ", rate) + Chunk("CHNL", channels) + Chunk("CMPR", compression);
    std::string form = "DSD ";
    form += Chunk("FVER", version) + Chunk("PROP", sound) + Chunk("DSD ", data);
    return Chunk("FRM8", form);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_dsd OUT.dsf|OUT.dff\n");
        return 2;
    }
    const std::string path = argv[1];
    const bool dff = path.size() > 4 && path.compare(path.size() - 4, 4, ".dff") == 0;
    const std::string bytes = dff ? Dff(Modulate()) : Dsf(Modulate());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
