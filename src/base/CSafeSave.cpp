#include "base/CSafeSave.h"

#include "base/FilesLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace
{
constexpr qsizetype kTemporaryLetters = 6;

bool IsAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
} // namespace

CSafeSave::Result CSafeSave::Write(const QString& filePath, QByteArrayView bytes)
{
    QSaveFile file(filePath);
    const auto failed = [&file, &filePath](Status status, const QString& reason) {
        qCInfo(lcFiles) << "not saved:" << filePath << reason;
        file.cancelWriting();
        return Result{status};
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed(Status::Refused, file.errorString());
    // A write that fits QSaveFile's buffer fails only when the buffer is flushed, and commit()
    // then renames the empty file over the old one all the same: every step is checked first.
    // The data must also be on the disk before the rename, or a crash leaves an empty file.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError)
        return failed(Status::Failed, file.errorString());
    if (::fsync(file.handle()) != 0)
        return failed(Status::Failed, qt_error_string(errno));
    if (!file.commit())
        return failed(Status::Failed, file.errorString());
    return Result{Status::Saved};
}

void CSafeSave::RemoveLeftovers(const QString& folder, const QStringList& fileNames)
{
    // Regular files only: a folder, a link or a device of that name is not one of ours.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        for (const QString& fileName : fileNames) {
            if (IsLeftoverOf(name, fileName)) {
                qCInfo(lcFiles) << "left over from an interrupted save, removed:"
                                << entry.filePath();
                QFile::remove(entry.filePath());
                break;
            }
        }
    }
}

bool CSafeSave::IsLeftoverOf(const QString& name, const QString& fileName)
{
    if (name.size() != fileName.size() + 1 + kTemporaryLetters || !name.startsWith(fileName) ||
        name.at(fileName.size()) != u'.')
        return false;
    for (qsizetype i = fileName.size() + 1; i < name.size(); ++i)
        if (!IsAsciiLetter(name.at(i)))
            return false;
    return true;
}
