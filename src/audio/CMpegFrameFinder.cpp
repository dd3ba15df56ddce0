#include "audio/CMpegFrameFinder.h"

#include <unistd.h>

#include <vector>

namespace
{
// Frames in a row that must agree before the data counts as MPEG audio.
constexpr int kFramesInARow = 3;

// Kilobits per second by [MPEG-1 or not][layer - 1][bitrate index].
constexpr int kBitrates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
// Hertz by version bits (0 = MPEG-2.5, 2 = MPEG-2, 3 = MPEG-1) and rate index.
constexpr int kRates[4][3] = {
    {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

// The header bits that stay the same from frame to frame of one stream.
unsigned StreamBits(const unsigned char* header)
{
    return (static_cast<unsigned>(header[1]) << 8 | (header[2] & 0x0C)) & 0xFE0C;
}
} // namespace

int CMpegFrameFinder::FrameBytes(const unsigned char* header)
{
    if (header[0] != 0xFF || (header[1] & 0xE0) != 0xE0)
        return 0;
    const int version = (header[1] >> 3) & 3;
    const int layerBits = (header[1] >> 1) & 3;
    const int bitrateIndex = header[2] >> 4;
    const int rateIndex = (header[2] >> 2) & 3;
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    const int layer = 4 - layerBits;
    const bool mpeg1 = version == 3;
    const int bitrate = kBitrates[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000;
    const int rate = kRates[version][rateIndex];
    const int padding = (header[2] >> 1) & 1;
    if (layer == 1)
        return (12 * bitrate / rate + padding) * 4;
    if (layer == 3 && !mpeg1)
        return 72 * bitrate / rate + padding;
    return 144 * bitrate / rate + padding;
}

std::int64_t CMpegFrameFinder::FindFirstFrame(int fd)
{
    // Room for the last candidate's run of frames (a frame is at most 2881 bytes).
    std::vector<unsigned char> data(kSearchBytes + kFramesInARow * 2881 + 4);
    const ssize_t got = ::pread(fd, data.data(), data.size(), 0);
    if (got <= 0)
        return -1;
    const size_t size = static_cast<size_t>(got);
    for (size_t at = 0; at + 4 <= size && at < kSearchBytes; ++at) {
        if (FrameBytes(&data[at]) == 0)
            continue;
        const unsigned stream = StreamBits(&data[at]);
        size_t next = at;
        int frames = 0;
        while (frames < kFramesInARow && next + 4 <= size) {
            const int bytes = FrameBytes(&data[next]);
            if (bytes == 0 || StreamBits(&data[next]) != stream)
                break;
            ++frames;
            next += static_cast<size_t>(bytes);
        }
        if (frames == kFramesInARow)
            return static_cast<std::int64_t>(at);
    }
    return -1;
}
