#pragma once

#include "playlist/CCueSheet.h"
#include "playlist/CTrackEntry.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// What a track's sheet says of it, for the row, the title, the tray tip and the media controls.
struct CTrackTexts
{
    int number = 0;
    QString title;
    // The track's performer, or the album's.
    QString performer;
    QString album;
};

// The texts of track entries, each sheet read once (a long list of tracks shows many rows of
// few sheets). Not thread-safe: one per owner.
class CTrackTitles
{
public:
    // Null for an entry that is no track, or whose sheet no longer tells it.
    std::optional<CTrackTexts> TextsOf(const QString& entry) const;
    // "NN 标题" for a track: its number in two digits at least, then its title (the image's
    // name where the sheet gives none); empty for an entry that is no track.
    QString RowName(const QString& entry) const;
    // "标题 - 演唱者" for a track, or the readable path for any other entry.
    QString SongName(const QString& entry) const;
    // The sheet at path (a .cue, or an image carrying one), read once and within the sheet
    // reader's bound; null where it cannot be read, or not within the bound.
    std::shared_ptr<const CCueSheet> SheetAt(const QString& path) const;
    // The sheet at path is read again when next asked for (a track about to play).
    void Forget(const QString& path) { m_sheets.remove(path); }
    // The encoding the user chose for the sheet at path, null where its encoding is guessed.
    std::optional<TextEncoding> EncodingOf(const QString& path) const;
    // Reads the sheet at path in encoding from now on, or in the guessed one for null.
    void SetEncoding(const QString& path, std::optional<TextEncoding> encoding);
    const QHash<QString, TextEncoding>& Encodings() const { return m_encodings; }

private:
    // Null where the sheet could not be read, so it is not read again for every row: a sheet
    // on a dead share costs the bound once, not once per row.
    mutable QHash<QString, std::shared_ptr<const CCueSheet>> m_sheets;
    QHash<QString, TextEncoding> m_encodings;
};
