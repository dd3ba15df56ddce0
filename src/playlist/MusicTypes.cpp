#include "playlist/MusicTypes.h"

#include <QStringList>

#include <cstring>
#include <iterator>

namespace
{
// The first three are the player's old endings, matched without a dot; names merely ending in
// the letters of the newer ones ("grape", "blog") are too common to take.
constexpr const char* kEndings[] = {"mp3", "wma",  "wav", "flac", "ape",
                                    "ogg", "opus", "m4a", "aac"};
constexpr int kDotlessEndings = 3;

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
    for (int i = 0; i < int(std::size(kEndings)); ++i) {
        const QLatin1StringView ending(kEndings[i]);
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
    for (const char* ending : kEndings) {
        if (name.size() - dot - 1 == qsizetype(std::strlen(ending)) &&
            EndsWith(name, QLatin1StringView(ending)))
            return true;
    }
    return false;
}

bool MusicTypes::IsOpenableFile(const QString& path)
{
    return IsMusicFile(path) || path.endsWith(QLatin1StringView(".cue"), Qt::CaseInsensitive);
}

QString MusicTypes::DialogFilter()
{
    QStringList patterns;
    for (const char* ending : kEndings) {
        QString pattern = QStringLiteral("*.");
        for (const char* c = ending; *c; ++c) {
            const QChar letter = QLatin1Char(*c);
            if (letter.isLetter())
                pattern += u'[' + letter + letter.toUpper() + u']';
            else
                pattern += letter;
        }
        patterns.append(pattern);
    }
    // A sheet opens as the album's tracks.
    patterns.append(QStringLiteral("*.[cC][uU][eE]"));
    // Qt separates the patterns of one file type with spaces.
    return QStringLiteral("音乐文件(%1)").arg(patterns.join(u' '));
}
