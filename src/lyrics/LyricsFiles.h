#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The lyrics code's only contact with the file system. Paths are held as QString, as the rest
// of the player holds them, and turned into the file system's bytes here alone, so a song whose
// name is not UTF-8 finds its lyrics as long as the path came in its reversible form.
namespace LyricsFiles
{
// The bytes that name path on disk.
QByteArray NativePath(const QString& path);
// The path that bytes name, as the player holds it.
QString FromNative(const QByteArray& bytes);
// The whole file, when it is a regular file of at most maxBytes; nothing when it is missing,
// unreadable or larger.
std::optional<QByteArray> ReadAtMost(const QString& path, qint64 maxBytes);
} // namespace LyricsFiles
