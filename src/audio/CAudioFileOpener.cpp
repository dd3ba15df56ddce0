#include "audio/CAudioFileOpener.h"

#include "audio/CDecoderPlugin.h"
#include "audio/CFileDescriptor.h"
#include "audio/CMpegFrameFinder.h"
#include "audio/CMpg123Decoder.h"
#include "audio/CSndfileDecoder.h"
#include "base/FileName.h"

#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Cause = CAudioError::Cause;

void SetError(CAudioError* error, Cause cause, const QString& path, const QString& detail = {})
{
    if (error)
        *error = CAudioError{cause, path, detail};
}

// ID3v2 tags in a row looked past at the start of a file.
constexpr int kMaxTags = 4;

// Bytes of the ID3v2 tag (with its footer) that starts at `at`, or 0 when there is none.
std::int64_t Id3v2Size(int fd, std::int64_t at)
{
    unsigned char header[10] = {};
    if (::pread(fd, header, sizeof header, at) != ssize_t(sizeof header) || header[0] != 'I' ||
        header[1] != 'D' || header[2] != '3' ||
        ((header[6] | header[7] | header[8] | header[9]) & 0x80))
        return 0;
    const std::int64_t body = (std::int64_t(header[6]) << 21) | (std::int64_t(header[7]) << 14) |
                              (std::int64_t(header[8]) << 7) | std::int64_t(header[9]);
    const bool footer = (header[5] & 0x10) != 0;
    return 10 + body + (footer ? 10 : 0);
}

// The first bytes of a format other than MPEG audio that taggers put an ID3v2 tag in front of.
bool IsOtherFormat(const unsigned char* head, int size)
{
    static constexpr const char* kMarks[] = {"MP+",  "MPCK", "fLaC", "MAC ", "wvpk",
                                             "TTA1", "tBaK", "OggS", "RIFF", "RF64",
                                             "FORM", "riff", "caff", ".snd"};
    for (const char* mark : kMarks) {
        const int length = static_cast<int>(std::strlen(mark));
        if (size >= length && std::memcmp(head, mark, static_cast<size_t>(length)) == 0)
            return true;
    }
    return false;
}

void SetReadFailure(CAudioError* error, const QString& path, int code)
{
    SetError(error, code == EACCES || code == EPERM ? Cause::AccessDenied : Cause::Unreadable, path,
             QString::fromLocal8Bit(std::strerror(code)));
}
} // namespace

CAudioFileOpener::CAudioFileOpener(CDecoderPlugin& plugin) : m_plugin(plugin) {}

std::unique_ptr<IAudioDecoder> CAudioFileOpener::Open(const QString& path, CAudioError* error)
{
    if (error)
        *error = CAudioError{};
    if (path.isEmpty()) {
        SetError(error, Cause::NoPath, path);
        return nullptr;
    }
    const QByteArray nativePath = FileName::Encode(path);
    struct stat info
    {
    };
    if (::stat(nativePath.constData(), &info) != 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR)
            SetError(error, Cause::Missing, path, QString::fromLocal8Bit(std::strerror(code)));
        else
            SetReadFailure(error, path, code);
        return nullptr;
    }
    if (S_ISDIR(info.st_mode)) {
        SetError(error, Cause::Folder, path);
        return nullptr;
    }
    // A pipe or device could block the open or the read for ever.
    if (!S_ISREG(info.st_mode)) {
        SetError(error, Cause::NotRegularFile, path);
        return nullptr;
    }
    CFileDescriptor file(::open(nativePath.constData(), O_RDONLY | O_CLOEXEC));
    if (!file.IsValid()) {
        SetReadFailure(error, path, errno);
        return nullptr;
    }
    struct stat opened
    {
    };
    if (::fstat(file.Get(), &opened) != 0) {
        SetReadFailure(error, path, errno);
        return nullptr;
    }
    if (opened.st_size == 0) {
        SetError(error, Cause::Empty, path);
        return nullptr;
    }
    unsigned char head[4] = {};
    ssize_t headSize = 0;
    // The data's own first bytes, after any ID3v2 tags: a tag is put in front of Musepack, FLAC
    // or WavPack as readily as of MP3, so it says nothing about the format.
    std::int64_t at = 0;
    // A few in a row are seen (a tool that added its own before the old one); more would only
    // cost reads.
    for (int tags = 0;; ++tags) {
        headSize = ::pread(file.Get(), head, sizeof head, at);
        if (headSize < 0) {
            SetReadFailure(error, path, errno);
            return nullptr;
        }
        const std::int64_t tag = Id3v2Size(file.Get(), at);
        if (tag <= 0 || at + tag >= opened.st_size || tags == kMaxTags)
            break;
        at += tag;
    }

    std::unique_ptr<IAudioDecoder> decoder;
    // What each decoder said, for a file none of them takes.
    QStringList refusals;
    QString why;
    // MPEG data must not reach libsndfile, whose MP3 path prints to the terminal. A tag followed
    // by neither frames nor another format's mark (padding, junk) is taken for MPEG, as it
    // mostly is.
    const bool otherFormat = at > 0 && IsOtherFormat(head, static_cast<int>(headSize));
    if (CMpg123Decoder::LooksLikeMpeg(head, static_cast<int>(headSize)) || (at > 0 && !otherFormat))
        decoder = CMpg123Decoder::Open(file, 0, &why);
    else
        decoder = CSndfileDecoder::Open(file, &why);
    if (decoder)
        return decoder;
    refusals << why;
    // MPEG frames after some junk: neither libsndfile nor FFmpeg's probe finds them reliably.
    // Not where a tag is followed by another format, whose data may hold what looks like them.
    if (const std::int64_t start = otherFormat ? -1 : CMpegFrameFinder::FindFirstFrame(file.Get());
        start > 0) {
        decoder = CMpg123Decoder::Open(file, start, &why);
        if (decoder)
            return decoder;
        refusals << why;
    }

    file.Reset();
    if (!m_plugin.Load()) {
        SetError(error, Cause::NoDecoderPlugin, path,
                 QString::fromLatin1(DecoderPluginApi::kFileName));
        return nullptr;
    }
    bool codingUnsupported = false;
    decoder = m_plugin.Open(nativePath, &why, &codingUnsupported);
    if (!decoder && codingUnsupported)
        SetError(error, Cause::UnsupportedCoding, path, why);
    else if (!decoder)
        SetError(error, Cause::UnknownFormat, path, (refusals << why).join(QStringLiteral("; ")));
    return decoder;
}
