/*
 * Turns a cause into the Chinese sentence shown to the user, filling in the caller's file name
 * and, for three causes, the detail.
 */
#include "audio/CAudioError.h"

QString CAudioError::Message(Cause cause, const QString& name, const QString& detail)
{
    switch (cause) {
    case Cause::None:
        return QString();
    case Cause::NoPath:
        return QStringLiteral("没有指定要打开的文件。");
    case Cause::Missing:
        return QStringLiteral("文件“%1”不存在。").arg(name);
    case Cause::Folder:
        return QStringLiteral("“%1”是一个文件夹，不是音频文件。").arg(name);
    case Cause::NotRegularFile:
        return QStringLiteral("“%1”不是普通文件，无法播放。").arg(name);
    case Cause::AccessDenied:
        return QStringLiteral("没有权限读取文件“%1”。").arg(name);
    case Cause::Unreadable:
        // Both values go in with one call: chained calls would also replace a "%2" that happens to
        // be part of the file name.
        return QStringLiteral("无法读取文件“%1”：%2。").arg(name, detail);
    case Cause::Empty:
        return QStringLiteral("文件“%1”是空文件。").arg(name);
    case Cause::UnknownFormat:
    case Cause::DecoderFailed:
        return QStringLiteral("无法识别文件“%1”的格式，或者文件已损坏。").arg(name);
    case Cause::UnsupportedCoding:
        return QStringLiteral("无法播放“%1”：它是 %2 文件，但所用的编码方式不受解码器支持。")
            .arg(name, detail);
    case Cause::NoDecoderPlugin:
        return QStringLiteral("无法播放“%1”：找不到这种格式所需的解码插件 %2。").arg(name, detail);
    case Cause::ReadTimedOut:
        return QStringLiteral("读取文件“%1”超时：它所在的磁盘或网络位置没有响应。").arg(name);
    case Cause::NoSoundOutput:
        return QStringLiteral("没有可用的声音输出，无法播放“%1”。").arg(name);
    }
    // Reached only by a value outside the enumerators; with no default label above, the compiler
    // can warn when a new cause has no sentence.
    return QString();
}
