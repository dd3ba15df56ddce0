#include "playlist/CFolderWalker.h"

#include "platform/FileName.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

struct CFolderWalker::Entry
{
    QString name;
    bool isFolder;
};

namespace
{
struct Frame
{
    QString folder;
    QByteArray native;
};
} // namespace

CFolderWalker::CFolderWalker(CPathIndex skip, const std::atomic<bool>& stop)
    : m_skip(std::move(skip)), m_stop(stop)
{
}

bool CFolderWalker::IsMusicName(const QString& name)
{
    // The endings are ASCII, so the last three UTF-16 units are the last three bytes.
    for (const char* ending : {"mp3", "wma", "wav"}) {
        if (name.endsWith(QLatin1String(ending), Qt::CaseSensitive))
            return true;
    }
    return false;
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
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder.toStdString()), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (m_stop.load(std::memory_order_relaxed))
            return {};
        // filename() is a temporary: keep the path, not a reference into it.
        const fs::path raw = it->path().filename();
        const QByteArray bytes = QByteArray::fromStdString(raw.native());
        QString name = FileName::Decode(bytes);
        if (QFile::encodeName(name) != bytes)
            continue;
        // A link to a folder is an entry, never a folder to enter. Both tests use the type the
        // directory listing gave, so a file costs no stat.
        std::error_code typeError;
        const bool isFolder =
            !it->is_symlink(typeError) && !typeError && it->is_directory(typeError) && !typeError;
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
    };
    std::vector<Open> stack;
    auto enter = [&](Frame frame) {
        sink({ScanEvent::Kind::EnterFolder, frame.folder});
        std::vector<Entry> entries = List(frame.native);
        stack.push_back({std::move(frame), std::move(entries), 0});
    };

    enter({folder, QFile::encodeName(folder)});
    while (!stack.empty()) {
        Open& top = stack.back();
        if (m_stop.load(std::memory_order_relaxed) || top.next == top.entries.size()) {
            sink({ScanEvent::Kind::LeaveFolder, top.frame.folder});
            stack.pop_back();
            continue;
        }
        const Entry& entry = top.entries[top.next++];
        const QString path = Join(top.frame.folder, entry.name);
        if (entry.isFolder && m_skip.Contains(path))
            continue;
        if (IsMusicName(entry.name))
            sink({ScanEvent::Kind::Found, path});
        if (entry.isFolder) {
            QByteArray native = top.frame.native;
            if (!native.endsWith('/'))
                native += '/';
            native += QFile::encodeName(entry.name);
            enter({path, std::move(native)}); // invalidates top
        }
    }
}
