#include "audio/CAudioFileOpener.h"

#include "audio/CDecoderPlugin.h"
#include "audio/CFileDescriptor.h"
#include "audio/CMpegFrameFinder.h"
#include "audio/CMpg123Decoder.h"
#include "audio/CSndfileDecoder.h"
#include "base/FileName.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
void SetReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

QString ReadFailure(const QString& path, int error)
{
    if (error == EACCES || error == EPERM)
        return QStringLiteral("没有权限读取文件“%1”。").arg(path);
    return QStringLiteral("无法读取文件“%1”：%2。")
        .arg(path, QString::fromLocal8Bit(std::strerror(error)));
}
} // namespace

CAudioFileOpener::CAudioFileOpener(CDecoderPlugin& plugin) : m_plugin(plugin) {}

QString CAudioFileOpener::UnplayableReason(const QString& path)
{
    return QStringLiteral("无法识别文件“%1”的格式，或者文件已损坏。").arg(path);
}

std::unique_ptr<IAudioDecoder> CAudioFileOpener::Open(const QString& path, QString* reason)
{
    if (path.isEmpty()) {
        SetReason(reason, QStringLiteral("没有指定要打开的文件。"));
        return nullptr;
    }
    const QByteArray nativePath = FileName::Encode(path);
    struct stat info
    {
    };
    if (::stat(nativePath.constData(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            SetReason(reason, QStringLiteral("文件“%1”不存在。").arg(path));
        else
            SetReason(reason, ReadFailure(path, error));
        return nullptr;
    }
    if (S_ISDIR(info.st_mode)) {
        SetReason(reason, QStringLiteral("“%1”是一个文件夹，不是音频文件。").arg(path));
        return nullptr;
    }
    // A pipe or device could block the open or the read for ever.
    if (!S_ISREG(info.st_mode)) {
        SetReason(reason, QStringLiteral("“%1”不是普通文件，无法播放。").arg(path));
        return nullptr;
    }
    CFileDescriptor file(::open(nativePath.constData(), O_RDONLY | O_CLOEXEC));
    if (!file.IsValid()) {
        SetReason(reason, ReadFailure(path, errno));
        return nullptr;
    }
    struct stat opened
    {
    };
    if (::fstat(file.Get(), &opened) != 0) {
        SetReason(reason, ReadFailure(path, errno));
        return nullptr;
    }
    if (opened.st_size == 0) {
        SetReason(reason, QStringLiteral("文件“%1”是空文件。").arg(path));
        return nullptr;
    }
    unsigned char head[4] = {};
    const ssize_t headSize = ::pread(file.Get(), head, sizeof head, 0);
    if (headSize < 0) {
        SetReason(reason, ReadFailure(path, errno));
        return nullptr;
    }

    std::unique_ptr<IAudioDecoder> decoder;
    // MPEG data must not reach libsndfile, whose MP3 path prints to the terminal.
    if (CMpg123Decoder::LooksLikeMpeg(head, static_cast<int>(headSize)))
        decoder = CMpg123Decoder::Open(file);
    else
        decoder = CSndfileDecoder::Open(file);
    if (decoder)
        return decoder;
    // MPEG frames after some junk: neither libsndfile nor FFmpeg's probe finds them reliably.
    if (const std::int64_t start = CMpegFrameFinder::FindFirstFrame(file.Get()); start > 0)
        decoder = CMpg123Decoder::Open(file, start);
    if (decoder)
        return decoder;

    file.Reset();
    if (!m_plugin.Load()) {
        SetReason(reason, QStringLiteral("无法播放“%1”：找不到这种格式所需的解码插件 %2。")
                              .arg(path, QString::fromLatin1(DecoderPluginApi::kFileName)));
        return nullptr;
    }
    decoder = m_plugin.Open(nativePath);
    if (!decoder)
        SetReason(reason, UnplayableReason(path));
    return decoder;
}
