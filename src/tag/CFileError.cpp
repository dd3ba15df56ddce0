/*
 * Sorts errno values into broader causes, and turns a cause and a path into the sentence shown to
 * the user. The two steps share no state, so Message also accepts causes that no errno value leads
 * to.
 */
#include "tag/CFileError.h"

#include <cerrno>

CFileError::Cause CFileError::FromErrno(int error)
{
    switch (error) {
    case 0:
        return Cause::None;
    case ENOENT:
        return Cause::NotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return Cause::BadPath;
    case EMFILE:
    case ENFILE:
        return Cause::TooManyOpen;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return Cause::AccessDenied;
    case EIO:
        return Cause::HardIo;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Cause::DiskFull;
    // An unlisted code still counts as a failure, never as None, so Message has a sentence for it.
    default:
        return Cause::Generic;
    }
}

QString CFileError::Message(Cause cause, const QString& path)
{
    QString text;
    switch (cause) {
    // Success gives an empty string, even when the path is empty too.
    case Cause::None:
        return QString();
    case Cause::NotFound:
        text = QStringLiteral("未找到 %1。");
        break;
    case Cause::BadPath:
        text = QStringLiteral("%1 包含无效路径。");
        break;
    case Cause::TooManyOpen:
        text = QStringLiteral("由于打开的文件太多，无法打开 %1。");
        break;
    case Cause::AccessDenied:
        text = QStringLiteral("拒绝访问 %1。");
        break;
    // FromErrno never returns this cause or EndOfFile; they reach Message only when named
    // directly.
    case Cause::BadSeek:
        text = QStringLiteral("在 %1 上查找失败。");
        break;
    case Cause::HardIo:
        text = QStringLiteral("访问 %1 时报告了硬件 I/O 错误。");
        break;
    case Cause::DiskFull:
        text = QStringLiteral("访问 %1 时磁盘已满。");
        break;
    case Cause::EndOfFile:
        text = QStringLiteral("试图越过 %1 的结尾进行访问。");
        break;
    case Cause::Generic:
        text = QStringLiteral("访问 %1 时发生意外错误。");
        break;
    }
    // A file without a name is called so, as the framework always did.
    return text.arg(path.isEmpty() ? QStringLiteral("未命名文件") : path);
}
