/*
 * Reads folders and asks about paths through the POSIX calls, turning names to bytes and back with
 * FileName. Read and KindOf wrap the blocking work in CBoundedCall and turn a missing answer into
 * NoAnswer or Missing, while Join and Parent work on the text alone.
 */
#include "platform/CFolderListing.h"

#include "base/CBoundedCall.h"
#include "base/FileName.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace
{
struct DirCloser
{
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// stat follows links, so a link to a folder counts as a folder. A link that leads nowhere fails
// and is listed as a file.
bool IsFolderAt(const QByteArray& path)
{
    struct stat info;
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

CFolderListing::Result CFolderListing::ReadNow(const QString& folder)
{
    Result result;
    const QByteArray bytes = FileName::Encode(folder);
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(bytes.constData()));
    if (!dir)
        return result;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArrayView name(entry->d_name);
        if (name.startsWith('.'))
            continue;
        FolderEntry found{FileName::Decode(name), entry->d_type == DT_DIR};
        // A link, or a file system that does not tell the type, is asked what it leads to.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            found.isFolder = IsFolderAt(bytes + '/' + name.toByteArray());
        result.entries.push_back(std::move(found));
    }
    result.outcome = Outcome::Listed;
    return result;
}

CFolderListing::Result CFolderListing::Read(const QString& folder, std::chrono::milliseconds bound)
{
    // The lambda holds its own copy of folder, so the work does not lean on the caller's string.
    return CBoundedCall::Run<Result>([folder] { return ReadNow(folder); }, bound)
        .value_or(Result{Outcome::NoAnswer, {}});
}

CFolderListing::Kind CFolderListing::KindOf(const QString& path, std::chrono::milliseconds bound)
{
    const auto ask = [path] {
        struct stat info;
        if (::stat(FileName::Encode(path).constData(), &info) != 0)
            return Kind::Missing;
        // Whatever exists and is not a folder counts as a File, devices and pipes included.
        return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::File;
    };
    return CBoundedCall::Run<Kind>(ask, bound).value_or(Kind::Missing);
}

QString CFolderListing::Join(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString CFolderListing::Parent(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    // "/music/rock" cuts at 6 and gives "/music"; "/music" cuts at 0 and would give an empty path,
    // so the root is returned. A path without a slash gives the root too.
    if (cut <= 0)
        return QStringLiteral("/");
    return path.left(cut);
}
