#pragma once

#include <QString>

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

// A copy of path cut off at its middle, as a broken download leaves a file: its header still
// promises the whole length. Null on failure.
QString CutInHalf(const QString& path);

// The per-process temporary folder that Tone writes into.
QString TempDir();
} // namespace TestMedia
