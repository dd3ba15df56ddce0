#include "playlist/CAlbumTracks.h"

#include "base/CBoundedCall.h"
#include "playlist/CCueLocator.h"
#include "playlist/CFolderWalker.h"
#include "playlist/CTrackEntry.h"
#include "tag/CEmbeddedCueSheet.h"

#include <QFileInfo>

namespace
{

// The folder part of path and its last name, without Qt's path clean-up (which would touch a
// name's bytes).
void Split(const QString& path, QString* folder, QString* name)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    *folder = slash < 0 ? QStringLiteral(".") : path.first(std::max<qsizetype>(slash, 1));
    *name = path.sliced(slash + 1);
}

// Per image name the entries of one sheet's tracks.
QHash<QString, QStringList> TracksOfSheet(const QString& folder, const QString& sheetName,
                                          const QStringList& names)
{
    QHash<QString, QStringList> tracks;
    const QString sheetPath = CFolderWalker::Join(folder, sheetName);
    const std::optional<CCueSheet> sheet = CCueLocator::Load(sheetPath);
    if (!sheet)
        return tracks;
    QStringList found;
    QStringList images;
    for (const CCueSheet::File& file : sheet->Files()) {
        found.append(CCueLocator::FindAudio(file, names));
        images.append(found.last().isEmpty() ? QString()
                                             : CFolderWalker::Join(folder, found.last()));
    }
    for (const CCueSheet::Track& track : sheet->Tracks()) {
        const QString& name = found.at(track.file);
        if (name.isEmpty())
            continue;
        tracks[name].append(CTrackEntry{images.at(track.file), sheetPath, track.number}.ToEntry());
    }
    return tracks;
}

} // namespace

QHash<QString, QStringList> CAlbumTracks::TracksInFolder(const QString& folder,
                                                         const QStringList& names,
                                                         const QStringList& sheets)
{
    QHash<QString, QStringList> claimed;
    for (const QString& sheet : sheets) {
        const QHash<QString, QStringList> tracks = TracksOfSheet(folder, sheet, names);
        for (auto it = tracks.begin(); it != tracks.end(); ++it) {
            if (!claimed.contains(it.key()))
                claimed.insert(it.key(), it.value());
        }
    }
    return claimed;
}

// The tracks of the sheet the image carries: their entries name the image as their sheet too.
// The sheet's FILE names whatever the image was made from; its first file is the image.
QStringList CAlbumTracks::TracksInside(const QString& image)
{
    QStringList entries;
    const std::optional<CCueSheet> sheet = CCueLocator::Load(image);
    for (const CCueSheet::Track& track : sheet ? sheet->Tracks() : QList<CCueSheet::Track>()) {
        if (track.file == 0)
            entries.append(CTrackEntry{image, image, track.number}.ToEntry());
    }
    return entries;
}

QStringList CAlbumTracks::EntriesFor(const QString& path)
{
    if (CTrackEntry::IsTrack(path))
        return {path};
    QString folder;
    QString name;
    Split(path, &folder, &name);
    const QStringList names = CCueLocator::NamesIn(folder);
    if (CCueLocator::IsSheetName(name)) {
        const QHash<QString, QStringList> tracks = TracksOfSheet(folder, name, names);
        // In the order of the sheet's files, which its track numbers follow.
        QStringList entries;
        const std::optional<CCueSheet> sheet = CCueLocator::Load(path);
        QStringList done;
        for (const CCueSheet::File& file : sheet ? sheet->Files() : QList<CCueSheet::File>()) {
            const QString image = CCueLocator::FindAudio(file, names);
            if (!image.isEmpty() && !done.contains(image)) {
                done.append(image);
                entries += tracks.value(image);
            }
        }
        return entries;
    }
    QStringList sheets;
    for (const QString& entry : names) {
        if (CCueLocator::IsSheetName(entry))
            sheets.append(entry);
    }
    // The sheet of the image's own name first, then the others in a fixed order.
    std::sort(sheets.begin(), sheets.end());
    const QString own = QFileInfo(name).completeBaseName();
    std::stable_partition(sheets.begin(), sheets.end(), [&](const QString& sheet) {
        return sheet.first(sheet.size() - 4).compare(own, Qt::CaseInsensitive) == 0 ||
               sheet.first(sheet.size() - 4).compare(name, Qt::CaseInsensitive) == 0;
    });
    QStringList tracks = TracksInFolder(folder, names, sheets).value(name);
    if (tracks.isEmpty() && CEmbeddedCueSheet::MayHold(path))
        tracks = TracksInside(path);
    return tracks.isEmpty() ? QStringList{path} : tracks;
}

QList<QStringList> CAlbumTracks::EntriesWithin(const QStringList& paths)
{
    QList<QStringList> itself;
    for (const QString& path : paths)
        itself.append({path});
    // A track is already an entry: nothing to look at.
    if (std::all_of(paths.begin(), paths.end(), &CTrackEntry::IsTrack))
        return itself;
    return CBoundedCall::Run<QList<QStringList>>(
               [paths] {
                   QList<QStringList> entries;
                   for (const QString& path : paths)
                       entries.append(EntriesFor(path));
                   return entries;
               },
               kLookBound)
        .value_or(itself);
}
