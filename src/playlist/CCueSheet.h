#pragma once

#include "audio/TrackSpan.h"
#include "tag/CTextGuess.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// A cue sheet: the files of an album image and the tracks within them. Positions are kept in
// CD frames (75 a second) as the sheet writes them and turned into samples only by integer
// arithmetic, so a track starts on the very sample the sheet names at any rate.
class CCueSheet
{
public:
    // Larger sheets are no cue sheet a ripper wrote.
    static constexpr qsizetype kMaxBytes = 1024 * 1024;
    static constexpr int kFramesPerSecond = 75;

    struct File
    {
        // The name as the sheet's bytes give it, and as text in the sheet's encoding.
        QByteArray rawName;
        QString name;
    };

    struct ReplayGain
    {
        std::optional<double> gainDb;
        std::optional<double> peak;
    };

    struct Track
    {
        int number = 0;
        QString title;
        QString performer;
        // Into files(): where INDEX 01 lies, and where INDEX 00 lies when there is one.
        int file = 0;
        qint64 index01 = 0;
        int pregapFile = -1;
        qint64 index00 = 0;
        // Silence the sheet asks for that the files do not hold, in CD frames.
        qint64 pregap = 0;
        qint64 postgap = 0;
        ReplayGain replayGain;
    };

    CCueSheet() = default;

    // Null for more than kMaxBytes or for text that holds no track. The encoding is guessed
    // unless given.
    static std::optional<CCueSheet> FromBytes(QByteArrayView bytes,
                                              std::optional<TextEncoding> encoding = {});
    // Lines that do not parse are passed over; so is a track without INDEX 01.
    static CCueSheet Parse(const QString& text);

    const QList<File>& Files() const { return m_files; }
    const QList<Track>& Tracks() const { return m_tracks; }
    // The track of that number, or null.
    const Track* FindTrack(int number) const;
    const QString& Title() const { return m_title; }
    const QString& Performer() const { return m_performer; }
    const QString& Date() const { return m_date; }
    const QString& Genre() const { return m_genre; }
    const ReplayGain& AlbumGain() const { return m_albumGain; }
    // The bytes read and how they were decoded, so another encoding can be chosen later.
    const QByteArray& RawBytes() const { return m_raw; }
    TextEncoding Encoding() const { return m_encoding; }

    // The i-th track's samples: from its INDEX 01 to the next track's INDEX 01 in the same
    // file (so the next track's pregap plays at the end of this one), or to the end of the file.
    TrackSpan SpanOf(qsizetype i, int sampleRate) const;
    static qint64 FramesToSamples(qint64 cdFrames, int sampleRate)
    {
        return cdFrames * sampleRate / kFramesPerSecond;
    }

private:
    QList<File> m_files;
    QList<Track> m_tracks;
    QString m_title;
    QString m_performer;
    QString m_date;
    QString m_genre;
    ReplayGain m_albumGain;
    QByteArray m_raw;
    TextEncoding m_encoding = TextEncoding::Utf8;
};
