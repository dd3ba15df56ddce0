#pragma once

#include <QString>

// Finds the lyrics file of a song: beside it, the song's base name with ".lrc" in any letter
// case; failing that, the same name in a "Lyrics" or "lyrics" folder beside it; then in the
// player's own lyrics folder ("Lyrics" beside a portable player, $XDG_DATA_HOME/sonvira/lyrics
// for an installed one).
class CLrcFinder
{
public:
    explicit CLrcFinder(QString ownLyricsDir = QString());

    // The lyrics file's path, or empty when there is none.
    QString Find(const QString& songPath) const;

    // Where a player keeps lyrics of its own: Lyrics/ in programDir when portable, else the
    // sonvira/lyrics folder of the user's data folder.
    static QString OwnLyricsDir(bool installed, const QString& programDir);

private:
    QString m_strOwnDir;
};
