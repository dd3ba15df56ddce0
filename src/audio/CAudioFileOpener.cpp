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
    const ssize_t headSize = ::pread(file.Get(), head, sizeof head, 0);
    if (headSize < 0) {
        SetReadFailure(error, path, errno);
        return nullptr;
    }

    std::unique_ptr<IAudioDecoder> decoder;
    // What each decoder said, for a file none of them takes.
    QStringList refusals;
    QString why;
    // MPEG data must not reach libsndfile, whose MP3 path prints to the terminal.
    if (CMpg123Decoder::LooksLikeMpeg(head, static_cast<int>(headSize)))
        decoder = CMpg123Decoder::Open(file, 0, &why);
    else
        decoder = CSndfileDecoder::Open(file, &why);
    if (decoder)
        return decoder;
    refusals << why;
    // MPEG frames after some junk: neither libsndfile nor FFmpeg's probe finds them reliably.
    if (const std::int64_t start = CMpegFrameFinder::FindFirstFrame(file.Get()); start > 0) {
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
    decoder = m_plugin.Open(nativePath, &why);
    if (!decoder)
        SetError(error, Cause::UnknownFormat, path, (refusals << why).join(QStringLiteral("; ")));
    return decoder;
}
