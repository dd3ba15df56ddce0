#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading a lyrics file. Paths turn into the file system's bytes through FileName, as
// everywhere in the player, so a song whose name is not UTF-8 finds its lyrics too.
namespace LyricsFiles
{
// The whole file, when it is a regular file of at most maxBytes; nothing when it is missing,
// unreadable or larger.
std::optional<QByteArray> ReadAtMost(const QString& path, qint64 maxBytes);
} // namespace LyricsFiles
