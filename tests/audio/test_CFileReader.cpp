/*
 * Compares a buffered file reader with a copy of the file's bytes held in memory. The reader is
 * built from an open descriptor and a start offset, and its size and positions count from that
 * offset. A long random run mixes seeks and reads, and shorter tests cover cancelling and start
 * offsets that must be refused.
 */
#include "audio/CFileReader.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <vector>

namespace
{
// Reads of every size (one byte to more than the buffer) at random places, with seeks from
// each origin, must give the file's own bytes: the buffer may never shift or repeat data.
TEST(CFileReader, GivesTheFilesBytesWhateverTheReadSizesAndSeeks)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    std::vector<unsigned char> content(300 * 1024);
    // The fixed seed repeats the same content, places and sizes in every run, so a failing round
    // can be reproduced.
    std::mt19937 random(7);
    for (unsigned char& byte : content)
        byte = static_cast<unsigned char>(random());
    file.write(reinterpret_cast<const char*>(content.data()), qint64(content.size()));
    file.flush();

    // With a start other than zero, position p of the reader is byte 1000 + p of the file, and
    // mixing up the two shows as wrong bytes.
    const std::int64_t start = 1000;
    const std::unique_ptr<CFileReader> reader = CFileReader::From(file.handle(), start);
    ASSERT_TRUE(reader);
    const std::int64_t size = std::int64_t(content.size()) - start;
    EXPECT_EQ(reader->Size(), size);

    std::uniform_int_distribution<int> sizes(1, 150 * 1024);
    // Places reach 10 bytes past the end: seeking there succeeds, and the read that follows gives
    // 0.
    std::uniform_int_distribution<std::int64_t> places(0, size + 10);
    std::vector<unsigned char> got;
    for (int round = 0; round < 400; ++round) {
        const int whence = round % 3 == 0 ? SEEK_SET : round % 3 == 1 ? SEEK_CUR : SEEK_END;
        const std::int64_t place = places(random);
        const std::int64_t offset = whence == SEEK_SET   ? place
                                    : whence == SEEK_CUR ? place - reader->Position()
                                                         : place - size;
        ASSERT_EQ(reader->Seek(offset, whence), place);
        // Four rounds in five read 1 to 64 bytes, which can often be served from the buffer; the
        // fifth may ask for up to 150 KB.
        const int want = round % 5 == 0 ? sizes(random) : sizes(random) % 64 + 1;
        got.assign(size_t(want), 0);
        const ssize_t read = reader->Read(got.data(), got.size());
        // The size is 307200 - 1000 = 306200, so 64 bytes wanted at 306190 give 10.
        const std::int64_t expected =
            std::max<std::int64_t>(0, std::min<std::int64_t>(want, size - place));
        ASSERT_EQ(read, expected) << "round " << round;
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + read, content.begin() + start + place))
            << "round " << round;
        EXPECT_EQ(reader->Position(), place + read);
    }
    EXPECT_EQ(reader->Seek(-1, SEEK_SET), -1);
}

TEST(CFileReader, StopsReadingOnceCancelled)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(QByteArray(1000, 'x'));
    file.flush();
    const std::unique_ptr<CFileReader> reader = CFileReader::From(file.handle(), 0);
    ASSERT_TRUE(reader);
    std::atomic<bool> cancel{false};
    reader->SetCancel(&cancel);
    char buffer[10];
    EXPECT_EQ(reader->Read(buffer, sizeof buffer), 10);
    // The reader was given the flag's address, so it sees this later change. 990 bytes are still
    // unread, which means the -1 comes from the cancel and not from the end of the file.
    cancel = true;
    EXPECT_EQ(reader->Read(buffer, sizeof buffer), -1);
}

TEST(CFileReader, RefusesAStartOutsideTheFile)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(QByteArray(10, 'x'));
    file.flush();
    // A start equal to the size leaves nothing to read and is refused too.
    EXPECT_FALSE(CFileReader::From(file.handle(), 10));
    EXPECT_FALSE(CFileReader::From(file.handle(), -1));
    EXPECT_FALSE(CFileReader::From(-1, 0));
}
} // namespace
