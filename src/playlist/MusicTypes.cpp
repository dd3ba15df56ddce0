#include "playlist/MusicTypes.h"

#include <QStringList>

#include <cstring>
#include <iterator>

namespace
{
struct MusicType
{
    const char* ending;
    // The freedesktop MIME types of files with this ending, separated by ';'; empty where the
    // shared MIME database knows none.
    const char* mimeTypes;
};

// The first three are the player's old endings, matched without a dot; names merely ending in
// the letters of the newer ones ("grape", "blog", "preview") are too common to take.
constexpr MusicType kTypes[] = {
    {"mp3", "audio/mpeg;audio/x-mp3"},
    {"wma", "audio/x-ms-wma"},
    {"wav", "audio/x-wav;audio/wav;audio/vnd.wave"},
    {"flac", "audio/flac;audio/x-flac"},
    {"ape", "audio/x-ape"},
    {"ogg", "audio/ogg;audio/x-vorbis+ogg"},
    {"opus", "audio/opus;audio/x-opus+ogg"},
    {"m4a", "audio/mp4;audio/x-m4a"},
    {"aac", "audio/aac;audio/x-aac"},
    {"wv", "audio/x-wavpack"},
    {"tta", "audio/x-tta;audio/tta"},
    {"tak", ""},
    {"mpc", "audio/x-musepack"},
    {"aif", "audio/x-aiff"},
    {"aiff", "audio/x-aiff"},
    {"aifc", "audio/x-aifc"},
    {"dsf", "audio/x-dsf;audio/dsf"},
    {"dff", "audio/x-dff;audio/dff"},
    {"mp2", "audio/mp2;audio/x-mp2"},
    {"spx", "audio/x-speex;audio/x-speex+ogg"},
    {"oga", "audio/x-flac+ogg"},
    {"mp4", ""},
    {"m4b", "audio/x-m4b"},
    {"w64", ""},
    {"caf", ""},
    {"au", "audio/basic"},
};
constexpr int kDotlessEndings = 3;
// A cue sheet opens as its album's tracks; the scan finds it beside its image, not as music.
constexpr MusicType kSheet = {"cue", "application/x-cue"};

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// Only ASCII letters fold: Unicode folding would let "ſ" (long s) stand for "s".
bool EndsWith(const QString& name, QLatin1StringView ending)
{
    if (name.size() < ending.size())
        return false;
    const qsizetype start = name.size() - ending.size();
    for (qsizetype i = 0; i < ending.size(); ++i) {
        if (AsciiLower(name.at(start + i).unicode()) != char16_t(ending.at(i).unicode()))
            return false;
    }
    return true;
}
} // namespace

bool MusicTypes::IsMusicName(const QString& name)
{
    for (int i = 0; i < int(std::size(kTypes)); ++i) {
        const QLatin1StringView ending(kTypes[i].ending);
        if (!EndsWith(name, ending))
            continue;
        if (i < kDotlessEndings ||
            (name.size() > ending.size() && name.at(name.size() - ending.size() - 1) == u'.'))
            return true;
    }
    return false;
}

bool MusicTypes::IsMusicFile(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    for (const MusicType& type : kTypes) {
        if (name.size() - dot - 1 == qsizetype(std::strlen(type.ending)) &&
            EndsWith(name, QLatin1StringView(type.ending)))
            return true;
    }
    return false;
}

bool MusicTypes::IsOpenableFile(const QString& path)
{
    return IsMusicFile(path) ||
           path.endsWith(u'.' + QLatin1StringView(kSheet.ending), Qt::CaseInsensitive);
}

QString MusicTypes::DialogFilter()
{
    // Plain patterns the user can read; Qt's file dialog matches names in either letter case.
    QStringList patterns;
    for (const MusicType& type : kTypes)
        patterns.append(QStringLiteral("*.") + QLatin1String(type.ending));
    // A sheet opens as the album's tracks.
    patterns.append(QStringLiteral("*.cue"));
    // Qt separates the patterns of one file type with spaces.
    return QStringLiteral("音乐文件(%1)").arg(patterns.join(u' '));
}

QStringList MusicTypes::Endings()
{
    QStringList endings;
    for (const MusicType& type : kTypes)
        endings.append(QLatin1StringView(type.ending));
    return endings;
}

QStringList MusicTypes::MimeTypes()
{
    QStringList types;
    const auto add = [&types](const MusicType& type) {
        for (const QString& mimeType :
             QString::fromLatin1(type.mimeTypes).split(u';', Qt::SkipEmptyParts)) {
            if (!types.contains(mimeType))
                types.append(mimeType);
        }
    };
    for (const MusicType& type : kTypes)
        add(type);
    add(kSheet);
    return types;
}
