#include "tag/CFlacCueBlock.h"

#include "base/FileName.h"

#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int kCueSheetType = 5;
constexpr qint64 kSamplesPerFrame = 588;
// Catalogue number, lead-in, flags and the reserved bytes before the track count.
constexpr qsizetype kHeaderBytes = 128 + 8 + 1 + 258;
// Offset, number, ISRC, flags and reserved bytes, then the index count.
constexpr qsizetype kTrackBytes = 8 + 1 + 12 + 1 + 13;
constexpr qsizetype kIndexBytes = 8 + 1 + 3;
// The lead-out track's number on a CD.
constexpr int kLeadOut = 170;
// Larger is no cue sheet block a tool wrote.
constexpr quint32 kMaxBlockBytes = 1024 * 1024;

QByteArray Time(qint64 samples)
{
    const qint64 frames = samples / kSamplesPerFrame;
    return QByteArray::number(frames / 75 / 60).rightJustified(2, '0') + ':' +
           QByteArray::number(frames / 75 % 60).rightJustified(2, '0') + ':' +
           QByteArray::number(frames % 75).rightJustified(2, '0');
}

// Closes the descriptor it holds.
struct CDescriptor
{
    explicit CDescriptor(int descriptor) : fd(descriptor) {}
    ~CDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;

    const int fd;
};

bool ReadAll(int fd, char* out, qsizetype bytes)
{
    while (bytes > 0) {
        const ssize_t got = ::read(fd, out, size_t(bytes));
        if (got <= 0)
            return false;
        out += got;
        bytes -= got;
    }
    return true;
}

} // namespace

QByteArray CFlacCueBlock::SheetOf(const QByteArray& block)
{
    if (block.size() < kHeaderBytes + 1)
        return {};
    const auto* p = reinterpret_cast<const uchar*>(block.constData());
    const int tracks = p[kHeaderBytes];
    qsizetype at = kHeaderBytes + 1;
    QByteArray sheet = "FILE \"image.flac\" WAVE\n";
    for (int t = 0; t < tracks; ++t) {
        if (block.size() - at < kTrackBytes + 1)
            return {};
        const qint64 offset = qint64(qFromBigEndian<quint64>(p + at));
        const int number = p[at + 8];
        const int indices = p[at + kTrackBytes];
        at += kTrackBytes + 1;
        if (block.size() - at < indices * kIndexBytes)
            return {};
        if (number != kLeadOut)
            sheet += "TRACK " + QByteArray::number(number) + " AUDIO\n";
        for (int i = 0; i < indices; ++i) {
            const qint64 index = qint64(qFromBigEndian<quint64>(p + at));
            if (number != kLeadOut)
                sheet +=
                    "INDEX " + QByteArray::number(p[at + 8]) + ' ' + Time(offset + index) + '\n';
            at += kIndexBytes;
        }
    }
    return sheet;
}

QByteArray CFlacCueBlock::ReadAsSheet(const QString& path)
{
    // Opened without waiting, and read only when it is a regular file: a FIFO of that name
    // would hold the reader.
    const CDescriptor fd{
        ::open(FileName::Encode(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat info;
    char magic[4];
    if (fd.fd < 0 || ::fstat(fd.fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !ReadAll(fd.fd, magic, 4) || QByteArrayView(magic, 4) != "fLaC")
        return {};
    // The metadata blocks, each after a header of its type (the high bit marks the last) and
    // its length in three bytes.
    for (bool last = false; !last;) {
        uchar header[4];
        if (!ReadAll(fd.fd, reinterpret_cast<char*>(header), 4))
            return {};
        last = (header[0] & 0x80) != 0;
        const quint32 length = (quint32(header[1]) << 16) | (quint32(header[2]) << 8) | header[3];
        if ((header[0] & 0x7F) == kCueSheetType) {
            if (length > kMaxBlockBytes)
                return {};
            QByteArray block(qsizetype(length), Qt::Uninitialized);
            return ReadAll(fd.fd, block.data(), block.size()) ? SheetOf(block) : QByteArray();
        }
        if (::lseek(fd.fd, off_t(length), SEEK_CUR) < 0)
            return {};
    }
    return {};
}
