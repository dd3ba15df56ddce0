#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Short real audio files for tests, made on demand with ffmpeg and cached per run.
namespace TestMedia
{
// A sine tone of the given length; suffix picks the container and codec ("mp3", "wav", "wma").
// Files land in a per-process temporary folder and are reused within one test binary.
QString Tone(const QString& suffix, double seconds, int frequency = 440, int sampleRate = 44100,
             int channels = 2);

// A folder of one-second 440 Hz songs with ReplayGain in each kind of tag, written by
// make_replaygain.py (mutagen): track -6.02 dB, peak 0.5, album -3.5 dB, peak 0.8, album name
// "Album" where the tag has one; "none.flac" is the same song without tags. Empty on failure.
QString ReplayGainSongs();

// A copy of a one-second tone of the given suffix ("mp3", "flac", "ogg", "m4a") tagged as one of
// the cases of tests/support/tag_song.py; empty when the tagging failed.
QString Tagged(const QString& tagCase, const QString& suffix);

// Replaces one text of a tagged file, in GBK, by another of as many bytes (the size stays);
// with keepTime the file's modification time is put back, otherwise moved on by ten seconds.
bool Retitle(const QString& path, const QString& from, const QString& to, bool keepTime);

// Samples [first, first + count) of one endless sine, 0.5 loud, in both channels, encoded as
// suffix says: "mp3" (LAME), "flac", "ogg" (Vorbis), "opus", "m4a" (AAC), "wav". Pieces cut
// from one tone at neighbouring places join into the tone itself. `muxing` adds ffmpeg output
// options (no LAME header, no edit list ...).
QString TonePiece(const QString& suffix, qint64 first, qint64 count, int frequency = 997,
                  int sampleRate = 44100, const QStringList& muxing = {});
// The value of that sine at sample n.
double ToneSample(qint64 n, int frequency = 997, int sampleRate = 44100);
// A copy of path cut off at its middle, as a broken download leaves a file: its header still
// promises the whole length. Null on failure.
QString CutInHalf(const QString& path);

// An album image as a listener keeps it: a WAV tone of `seconds` as folder/专辑.wav and the cue
// sheet `sheet` beside it as folder/专辑.cue. False when either could not be written.
struct AlbumImage
{
    QString image;
    QString sheet;
};
bool WriteAlbum(const QString& folder, double seconds, const QByteArray& sheet, AlbumImage* album);

// The per-process temporary folder that Tone writes into.
QString TempDir();
} // namespace TestMedia
