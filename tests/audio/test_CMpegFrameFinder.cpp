#include "audio/CMpegFrameFinder.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace
{
struct HeaderCase
{
    unsigned char header[4];
    int bytes;
};

// Frame lengths of each MPEG version and layer, and headers that are no frame.
TEST(CMpegFrameFinder, KnowsTheFrameLengthOfEachVersionAndLayer)
{
    const HeaderCase cases[] = {
        {{0xFF, 0xFB, 0x90, 0x00}, 417}, // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz
        {{0xFF, 0xFB, 0x92, 0x00}, 418}, // the same with padding
        {{0xFF, 0xF3, 0x64, 0x00}, 144}, // MPEG-2 Layer III, 48 kbit/s, 24 kHz
        {{0xFF, 0xE3, 0x18, 0x00}, 72},  // MPEG-2.5 Layer III, 8 kbit/s, 8 kHz
        {{0xFF, 0xFD, 0x80, 0x00}, 417}, // MPEG-1 Layer II, 128 kbit/s, 44.1 kHz
        {{0xFF, 0xFF, 0x90, 0x00}, 312}, // MPEG-1 Layer I, 288 kbit/s, 44.1 kHz
        {{0xFF, 0xFB, 0x00, 0x00}, 0},   // free format: no length to check
        {{0xFF, 0xFB, 0xF0, 0x00}, 0},   // bitrate index 15
        {{0xFF, 0xFB, 0x9C, 0x00}, 0},   // sample rate index 3
        {{0xFF, 0xEB, 0x90, 0x00}, 0},   // reserved version
        {{0xFF, 0xF9, 0x90, 0x00}, 0},   // layer 0: AAC's ADTS
        {{'I', 'D', '3', 0x03}, 0},
    };
    for (const HeaderCase& c : cases)
        EXPECT_EQ(CMpegFrameFinder::FrameBytes(c.header), c.bytes)
            << std::hex << int(c.header[1]) << ' ' << int(c.header[2]);
}

QByteArray Frames(int count)
{
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    return frame.repeated(count);
}

std::int64_t FindIn(const QByteArray& content)
{
    QTemporaryFile file;
    if (!file.open())
        return -2;
    file.write(content);
    file.flush();
    return CMpegFrameFinder::FindFirstFrame(file.handle());
}

TEST(CMpegFrameFinder, FindsTheFirstOfSeveralFramesInARowAfterJunk)
{
    const QByteArray junk(500, 'j');
    EXPECT_EQ(FindIn(junk + Frames(4)), 500);
    // A lone sync word inside the junk is not taken for the start.
    QByteArray falseStart = junk;
    falseStart.replace(100, 4, Frames(1).left(4));
    EXPECT_EQ(FindIn(falseStart + Frames(4)), 500);
    // Two frames are not enough to tell audio from chance.
    EXPECT_EQ(FindIn(junk + Frames(2) + junk), -1);
    EXPECT_EQ(FindIn(QByteArray("These are my notes, not a song.\n")), -1);
    // Beyond the searched head the file is not looked at.
    EXPECT_EQ(FindIn(QByteArray(CMpegFrameFinder::kSearchBytes + 1, 'j') + Frames(4)), -1);
}
} // namespace
