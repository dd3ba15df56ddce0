#include "playlist/CFolderWalker.h"

#include "base/FileName.h"
#include "playlist/CAlbumTracks.h"
#include "playlist/CCueLocator.h"
#include "playlist/MusicTypes.h"
#include "tag/CEmbeddedCueSheet.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

struct CFolderWalker::Entry
{
    QString name;
    bool isFolder;
};

namespace
{
// Smaller files are songs: a CD's image passes this after a quarter of an hour as FLAC or APE.
constexpr off_t kImageBytes = 64 * 1024 * 1024;

// A file that may carry a sheet inside and is as large as an album: only such files are opened
// for one, so a library of single FLAC songs is walked as fast as before.
bool MayBeImage(const QByteArray& folder, const QString& name)
{
    if (!CEmbeddedCueSheet::MayHold(name))
        return false;
    QByteArray native = folder;
    if (!native.endsWith('/'))
        native += '/';
    native += FileName::Encode(name);
    struct stat info;
    return ::stat(native.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_size >= kImageBytes;
}

struct Frame
{
    QString folder;
    QByteArray native;
};
} // namespace

CFolderWalker::CFolderWalker(CPathList listed, CPathIndex index, const std::atomic<bool>& stop)
    : m_listed(std::move(listed)), m_listedIndex(std::move(index)), m_stop(stop)
{
}

QString CFolderWalker::Join(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

std::vector<CFolderWalker::Entry> CFolderWalker::List(const QByteArray& folder) const
{
    std::vector<Entry> entries;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.constData()), &::closedir);
    if (!dir)
        return entries;
    // A read error ends the listing with what was read so far, as the end of the folder would.
    while (const dirent* d = ::readdir(dir.get())) {
        if (m_stop.load(std::memory_order_relaxed))
            return {};
        const QByteArray bytes =
            QByteArray::fromRawData(d->d_name, qsizetype(std::strlen(d->d_name)));
        if (bytes == "." || bytes == "..")
            continue;
        // A link to a folder is an entry, never a folder to enter. The type comes from the
        // listing, so a file costs no stat unless the file system leaves the type out.
        unsigned char type = d->d_type;
        struct stat info;
        if (type == DT_UNKNOWN &&
            ::fstatat(::dirfd(dir.get()), d->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
            type = S_ISDIR(info.st_mode) ? DT_DIR : DT_REG;
        const bool isFolder = type == DT_DIR;
        QString name = FileName::Decode(bytes);
        // Other files are never reported, so they need neither a check nor a place in the order;
        // a sheet is kept only to say which images are albums.
        if (!isFolder && !MusicTypes::IsMusicName(name) && !CCueLocator::IsSheetName(name))
            continue;
        entries.push_back({std::move(name), isFolder});
    }
    m_order.Sort(entries, [](const Entry& e) -> const QString& { return e.name; });
    return entries;
}

void CFolderWalker::Walk(const QString& folder, const Sink& sink)
{
    struct Open
    {
        Frame frame;
        std::vector<Entry> entries;
        size_t next = 0;
        // The images that the folder's sheets describe, with their tracks' entries.
        QHash<QString, QStringList> tracks;
    };
    std::vector<Open> stack;
    auto enter = [&](Frame frame) {
        sink({ScanEvent::Kind::EnterFolder, frame.folder});
        std::vector<Entry> entries = List(frame.native);
        // Only a folder with a sheet pays for reading one.
        QHash<QString, QStringList> tracks;
        if (std::any_of(entries.begin(), entries.end(), [](const Entry& entry) {
                return !entry.isFolder && CCueLocator::IsSheetName(entry.name);
            })) {
            QStringList files;
            QStringList sheets;
            for (const Entry& entry : entries) {
                if (!entry.isFolder)
                    (CCueLocator::IsSheetName(entry.name) ? sheets : files).append(entry.name);
            }
            tracks = CAlbumTracks::TracksInFolder(frame.folder, files, sheets);
        }
        stack.push_back({std::move(frame), std::move(entries), 0, std::move(tracks)});
    };

    enter({folder, FileName::Encode(folder)});
    while (!stack.empty()) {
        Open& top = stack.back();
        if (m_stop.load(std::memory_order_relaxed) || top.next == top.entries.size()) {
            sink({ScanEvent::Kind::LeaveFolder, top.frame.folder});
            stack.pop_back();
            continue;
        }
        const Entry& entry = top.entries[top.next++];
        const QString path = Join(top.frame.folder, entry.name);
        if (entry.isFolder && m_listedIndex.Contains(m_listed, path))
            continue;
        if (const auto album = top.tracks.constFind(entry.name);
            !entry.isFolder && album != top.tracks.cend()) {
            for (const QString& track : album.value())
                sink({ScanEvent::Kind::Found, track});
            continue;
        }
        if (!entry.isFolder && MayBeImage(top.frame.native, entry.name)) {
            const QStringList inside = CAlbumTracks::TracksInside(path);
            for (const QString& track : inside)
                sink({ScanEvent::Kind::Found, track});
            if (!inside.isEmpty())
                continue;
        }
        if (MusicTypes::IsMusicName(entry.name))
            sink({ScanEvent::Kind::Found, path});
        if (entry.isFolder) {
            QByteArray native = top.frame.native;
            if (!native.endsWith('/'))
                native += '/';
            native += FileName::Encode(entry.name);
            enter({path, std::move(native)}); // invalidates top
        }
    }
}
