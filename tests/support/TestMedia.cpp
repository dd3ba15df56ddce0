#include "TestMedia.h"

#include "ChildProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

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
QString ReplayGainSongs()
{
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
} // namespace TestMedia
