#include "lyrics/CLrcFinder.h"

#include "base/FileName.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace
{
const QByteArray kSuffix = QByteArrayLiteral(".lrc");

QByteArray Join(const QByteArray& dir, const QByteArray& name)
{
    return dir.endsWith('/') ? dir + name : dir + '/' + name;
}

bool IsFile(const QByteArray& path)
{
    struct stat info
    {
    };
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// stem + ".lrc" in dir, the suffix in any letter case. The two usual spellings are tried
// directly; only a rarer one costs a walk through the folder.
QByteArray FindIn(const QByteArray& dir, const QByteArray& stem)
{
    for (const QByteArray& suffix : {kSuffix, kSuffix.toUpper()}) {
        const QByteArray candidate = Join(dir, stem + suffix);
        if (IsFile(candidate))
            return candidate;
    }
    DIR* folder = ::opendir(dir.constData());
    if (folder == nullptr)
        return {};
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArrayView name(entry->d_name);
        if (name.size() == stem.size() + kSuffix.size() && name.startsWith(stem) &&
            qstrnicmp(name.data() + stem.size(), kSuffix.constData(), kSuffix.size()) == 0)
            names.emplace_back(name.toByteArray());
    }
    ::closedir(folder);
    // The folder's own order is arbitrary; the same song must find the same file every time.
    std::sort(names.begin(), names.end());
    for (const QByteArray& name : names)
        if (IsFile(Join(dir, name)))
            return Join(dir, name);
    return {};
}
} // namespace

CLrcFinder::CLrcFinder(QString ownLyricsDir) : m_strOwnDir(std::move(ownLyricsDir)) {}

QString CLrcFinder::Find(const QString& songPath) const
{
    const QByteArray song = FileName::Encode(songPath);
    const qsizetype slash = song.lastIndexOf('/');
    const QByteArray dir = slash < 0    ? QByteArray(".")
                           : slash == 0 ? QByteArray("/")
                                        : song.left(slash);
    const QByteArray name = song.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf('.');
    // ".mp3" alone is a name without a suffix, as Linux names go.
    const QByteArray stem = dot > 0 ? name.left(dot) : name;
    if (stem.isEmpty())
        return {};

    QList<QByteArray> folders{dir, Join(dir, "Lyrics"), Join(dir, "lyrics")};
    if (!m_strOwnDir.isEmpty())
        folders.append(FileName::Encode(m_strOwnDir));
    for (const QByteArray& folder : folders) {
        const QByteArray found = FindIn(folder, stem);
        if (!found.isEmpty())
            return FileName::Decode(found);
    }
    return {};
}

QString CLrcFinder::OwnLyricsDir(bool installed, const QString& programDir)
{
    if (!installed)
        return QDir(programDir).filePath(QStringLiteral("Lyrics"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("sonvira/lyrics"));
}
