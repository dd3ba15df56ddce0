#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A playlist entry that stands for one track of an album image: the image's path, a NUL, the
// track's number in decimal, a NUL and the cue sheet's path (the image's own path for a sheet
// the image carries inside). No file name can hold a NUL, so
// no path is ever taken for a track, and a reader that stops at the NUL still sees the image.
class CTrackEntry
{
public:
    QString image;
    QString sheet;
    int number = 0;

    QString ToEntry() const;
    // Null for an entry that is a path, or a malformed track.
    static std::optional<CTrackEntry> FromEntry(const QString& entry);
    static bool IsTrack(QStringView entry) { return entry.contains(QChar(0)); }
    // The file an entry plays: the image for a track, the path itself otherwise.
    static QString FileOf(const QString& entry);
    // The files an entry needs are there: for a track its image and its sheet.
    static bool FilesExist(const QString& entry);

    friend bool operator==(const CTrackEntry&, const CTrackEntry&) = default;
};
