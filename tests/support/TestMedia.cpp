/*
 * Makes the audio files the tests play, mostly by running ffmpeg or a Python script. Generated
 * tones, pieces and tagged songs lie in one temporary folder for the whole process, under names
 * built from their parameters, so a second request returns the existing file. Callers share those
 * files, and a change made to one is seen by later callers. A function that fails returns an empty
 * string or false, and the helpers that build on it pass the failure on.
 */
#include "TestMedia.h"

#include "ChildProcess.h"

#include "base/CGb18030Codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <fcntl.h>
#include <numbers>
#include <sys/stat.h>

namespace TestMedia
{
// Created on the first call and removed when the process ends.
QString TempDir()
{
    static QTemporaryDir dir;
    return dir.path();
}

// QFile::copy does not overwrite, so a folder can take the album only once; a tone that could not
// be made fails here too. The paths in album are set even when false is returned. The sheet is
// written byte for byte, so the caller chooses its encoding.
bool WriteAlbum(const QString& folder, double seconds, const QByteArray& sheet, AlbumImage* album)
{
    const QDir dir(folder);
    album->image = dir.filePath(QStringLiteral("专辑.wav"));
    album->sheet = dir.filePath(QStringLiteral("专辑.cue"));
    if (!QFile::copy(Tone(QStringLiteral("wav"), seconds), album->image))
        return false;
    QFile file(album->sheet);
    return file.open(QIODevice::WriteOnly) && file.write(sheet) == sheet.size();
}

QString CutInHalf(const QString& path)
{
    const QFileInfo source(path);
    const QString cut = QDir(TempDir()).filePath(QStringLiteral("cut_") + source.fileName());
    // An earlier cut of the same name would make the copy fail.
    QFile::remove(cut);
    if (path.isEmpty() || !QFile::copy(path, cut))
        return QString();
    QFile file(cut);
    // Integer division: 1001 bytes are cut to 500. The source stays whole.
    return file.resize(file.size() / 2) ? cut : QString();
}

QString Tone(const QString& suffix, double seconds, int frequency, int sampleRate, int channels)
{
    // Every parameter is in the name, or two different tones would share a file. 440 Hz for 1.0 s
    // at 44100 Hz in 2 channels as wav gives tone_440hz_1s_44100_2ch.wav.
    const QString name = QStringLiteral("tone_%1hz_%2s_%3_%4ch.%5")
                             .arg(frequency)
                             .arg(seconds)
                             .arg(sampleRate)
                             .arg(channels)
                             .arg(suffix);
    const QString path = QDir(TempDir()).filePath(name);
    if (QFileInfo::exists(path))
        return path;

    QStringList args{QStringLiteral("-nostdin"),
                     QStringLiteral("-loglevel"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=%1:sample_rate=%2:duration=%3")
                         .arg(frequency)
                         .arg(sampleRate)
                         .arg(seconds),
                     QStringLiteral("-ac"),
                     QString::number(channels)};
    // For other suffixes ffmpeg picks the codec from the file name.
    if (suffix == QLatin1String("wma"))
        args << QStringLiteral("-c:a") << QStringLiteral("wmav2") << QStringLiteral("-b:a")
             << QStringLiteral("128k");
    else if (suffix == QLatin1String("mp3"))
        args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-b:a")
             << QStringLiteral("192k");
    // ffmpeg applies output options to the file named after them, so the path comes last.
    args << path;

    if (!ChildProcess::Run(QStringLiteral("ffmpeg"), args))
        return QString();
    return path;
}
QString ReplayGainSongs()
{
    // The script runs once per process. A failure is kept as well: later calls return the empty
    // string without trying again.
    static const QString folder = [] {
        const QString dir = QDir(TempDir()).filePath(QStringLiteral("replaygain"));
        QDir().mkpath(dir);
        const bool made = ChildProcess::Run(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(SONVIRA_SOURCE_DIR "/tests/support/make_replaygain.py"), dir});
        return made ? dir : QString();
    }();
    return folder;
}

QString Tagged(const QString& tagCase, const QString& suffix)
{
    const QString tone = Tone(suffix, 1.0);
    if (tone.isEmpty())
        return QString();
    const QString path =
        QDir(TempDir()).filePath(QStringLiteral("tagged_%1.%2").arg(tagCase, suffix));
    if (QFileInfo::exists(path))
        return path;
    if (!ChildProcess::Run(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(SONVIRA_SOURCE_DIR "/tests/support/tag_song.py"), tagCase, tone, path}))
        return QString();
    return path;
}

// Changes a text inside the file without changing the file's size, so that with keepTime neither
// size nor modification time gives the change away. Both texts must encode to the same number of
// bytes, and each occurrence is replaced. When from is not found, the file is not written.
bool Retitle(const QString& path, const QString& from, const QString& to, bool keepTime)
{
    const QByteArray name = QFile::encodeName(path);
    // Read before writing, which would itself move the modification time.
    struct stat before = {};
    if (::stat(name.constData(), &before) != 0)
        return false;
    CGb18030Codec codec;
    const QByteArray old = codec.Encode(from);
    const QByteArray now = codec.Encode(to);
    QFile file(path);
    if (old.size() != now.size() || !file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.indexOf(old) < 0)
        return false;
    bytes.replace(old, now);
    // readAll left the position at the end.
    if (!file.seek(0) || file.write(bytes) != bytes.size())
        return false;
    // Closed before the times are set, because a later flush of buffered bytes would move the
    // modification time again.
    file.close();
    // Ten seconds ahead, so the change shows even where times are compared in whole seconds.
    const timespec moved{before.st_mtim.tv_sec + 10, before.st_mtim.tv_nsec};
    // The first entry is the access time, which is left alone.
    const timespec times[2] = {{0, UTIME_OMIT}, keepTime ? before.st_mtim : moved};
    return ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0;
}
// At 441 Hz and 44100 samples per second, sample 25 has phase 11025, a quarter period, and gives
// 0.5. Sample 125 reaches 55125, which reduces to 11025 and gives the same value.
double ToneSample(qint64 n, int frequency, int sampleRate)
{
    // Reduced to one period first, so that a late sample keeps its precision.
    const qint64 phase = n * frequency % sampleRate;
    return 0.5 * std::sin(2.0 * std::numbers::pi * static_cast<double>(phase) / sampleRate);
}

// Before encoding, sample k of the piece equals ToneSample(first + k), so a piece from 0 with 1000
// samples runs on into one from 1000 without a jump. The muxing options become part of the file
// name and so must not contain a slash.
QString TonePiece(const QString& suffix, qint64 first, qint64 count, int frequency, int sampleRate,
                  const QStringList& muxing)
{
    const QString name = QStringLiteral("piece_%1hz_%2_%3_%4%5.%6")
                             .arg(frequency)
                             .arg(first)
                             .arg(count)
                             .arg(sampleRate)
                             .arg(muxing.join(QString()))
                             .arg(suffix);
    const QString path = QDir(TempDir()).filePath(name);
    if (QFileInfo::exists(path))
        return path;
    // The phase is taken modulo one period, as ToneSample does, so both compute the same values.
    const QString expression = QStringLiteral("0.5*sin(2*PI*mod((n+%1)*%2\\,%3)/%3)")
                                   .arg(first)
                                   .arg(frequency)
                                   .arg(sampleRate);
    // aevalsrc has no duration here and would run on for ever; atrim ends it after exactly count
    // samples. The single expression serves both stereo channels.
    QStringList args{QStringLiteral("-nostdin"),
                     QStringLiteral("-loglevel"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     QStringLiteral("aevalsrc=%1:s=%2:c=stereo").arg(expression).arg(sampleRate),
                     QStringLiteral("-af"),
                     QStringLiteral("atrim=end_sample=%1").arg(count)};
    // The expression yields floating-point samples, so wav and flac are set to 16 bits, while the
    // lossy formats get a fixed bit rate or quality.
    if (suffix == QLatin1String("mp3"))
        args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-b:a")
             << QStringLiteral("256k");
    else if (suffix == QLatin1String("ogg"))
        args << QStringLiteral("-c:a") << QStringLiteral("libvorbis") << QStringLiteral("-q:a")
             << QStringLiteral("8");
    else if (suffix == QLatin1String("opus"))
        args << QStringLiteral("-c:a") << QStringLiteral("libopus") << QStringLiteral("-b:a")
             << QStringLiteral("192k");
    else if (suffix == QLatin1String("m4a"))
        // The edit list counted in samples, not ffmpeg's default milliseconds, so that it can
        // name the song's exact end.
        args << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a")
             << QStringLiteral("256k") << QStringLiteral("-movie_timescale")
             << QString::number(sampleRate);
    else if (suffix == QLatin1String("wav") || suffix == QLatin1String("flac"))
        args << QStringLiteral("-sample_fmt") << QStringLiteral("s16");
    args << muxing << path;
    if (!ChildProcess::Run(QStringLiteral("ffmpeg"), args))
        return QString();
    return path;
}
} // namespace TestMedia
