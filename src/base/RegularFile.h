#pragma once

#include <QByteArray>
#include <QString>

// Reading the files the player keeps or is given (settings, playlist, skins, lyrics). Only a
// regular file is read, up to a size that fits its kind: a FIFO or a device in its place (or a
// link to /dev/zero) would hang the reader or fill the memory. Paths turn into the file
// system's bytes through FileName, as everywhere in the player.
namespace RegularFile
{
enum class Status {
    Read,       // bytes holds the whole file
    Missing,    // nothing of that name
    NotRegular, // a FIFO, a device, a folder, or a link to one
    TooLarge,   // larger than allowed
    Failed,     // there, but it could not be opened or read
};

struct Contents
{
    Status status = Status::Missing;
    QByteArray bytes;
};

// The whole file at path when it is a regular file of at most maxBytes. The open cannot block
// (a FIFO is opened without waiting for a writer) and the kind is checked on the descriptor
// opened, so nothing else can be swapped in between.
Contents Read(const QString& path, qint64 maxBytes);

enum class Kind {
    Missing,
    Regular,
    Other,
};
// What path names, following links.
Kind KindOf(const QString& path);
} // namespace RegularFile
