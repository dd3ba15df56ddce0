#include "playlist/CTrackEntry.h"

#include "base/FileName.h"

#include <QList>

QString CTrackEntry::ToEntry() const
{
    // One allocation: a scan makes one of these per track of every album.
    const QString digits = QString::number(number);
    QString entry;
    entry.reserve(image.size() + digits.size() + sheet.size() + 2);
    entry.append(image).append(QChar(0)).append(digits).append(QChar(0)).append(sheet);
    return entry;
}

std::optional<CTrackEntry> CTrackEntry::FromEntry(const QString& entry)
{
    const QList<QStringView> parts = QStringView(entry).split(QChar(0));
    if (parts.size() != 3 || parts.at(0).isEmpty() || parts.at(2).isEmpty())
        return std::nullopt;
    bool ok = false;
    const int number = parts.at(1).toInt(&ok);
    // Only the one spelling ToEntry writes, so an entry and its track are one to one.
    if (!ok || number < 0 || QString::number(number) != parts.at(1))
        return std::nullopt;
    return CTrackEntry{parts.at(0).toString(), parts.at(2).toString(), number};
}

QString CTrackEntry::FileOf(const QString& entry)
{
    const qsizetype nul = entry.indexOf(QChar(0));
    return nul < 0 ? entry : entry.first(nul);
}

bool CTrackEntry::FilesExist(const QString& entry)
{
    if (!IsTrack(entry))
        return FileName::Exists(entry);
    const std::optional<CTrackEntry> track = FromEntry(entry);
    return track && FileName::Exists(track->image) && FileName::Exists(track->sheet);
}
