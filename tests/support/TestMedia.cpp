#include "TestMedia.h"

#include "ChildProcess.h"

#include "base/CGb18030Codec.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

namespace TestMedia
{
QString TempDir()
{
    static QTemporaryDir dir;
    return dir.path();
}

QString CutInHalf(const QString& path)
{
    const QFileInfo source(path);
    const QString cut = QDir(TempDir()).filePath(QStringLiteral("cut_") + source.fileName());
    QFile::remove(cut);
    if (path.isEmpty() || !QFile::copy(path, cut))
        return QString();
    QFile file(cut);
    return file.resize(file.size() / 2) ? cut : QString();
}

QString Tone(const QString& suffix, double seconds, int frequency, int sampleRate, int channels)
{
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
    if (suffix == QLatin1String("wma"))
        args << QStringLiteral("-c:a") << QStringLiteral("wmav2") << QStringLiteral("-b:a")
             << QStringLiteral("128k");
    else if (suffix == QLatin1String("mp3"))
        args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-b:a")
             << QStringLiteral("192k");
    args << path;

    if (!ChildProcess::Run(QStringLiteral("ffmpeg"), args))
        return QString();
    return path;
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

bool Retitle(const QString& path, const QString& from, const QString& to, bool keepTime)
{
    const QByteArray name = QFile::encodeName(path);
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
    if (!file.seek(0) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    const timespec moved{before.st_mtim.tv_sec + 10, before.st_mtim.tv_nsec};
    const timespec times[2] = {{0, UTIME_OMIT}, keepTime ? before.st_mtim : moved};
    return ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0;
}
} // namespace TestMedia
