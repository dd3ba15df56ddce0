// lanxiu.ini as the player reads it at start-up and rewrites it at exit: any bytes at all.
#include "FuzzCheck.h"

#include "base/FileName.h"
#include "settings/CSettingsFile.h"

#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include <algorithm>
#include <list>
#include <string>

namespace
{
const char* const kOurKeys[] = {"Mod",           "Volume",       "LastSong", "LastSongFunctional",
                                "AutoRun",       "Animated",     "Delays",   "TagTitles",
                                "LastSongSheet", "LastSongTrack"};

bool IsOurs(const char* section, const char* key)
{
    if (qstricmp(section, "configuration") != 0)
        return false;
    for (const char* ours : kOurKeys) {
        if (qstricmp(key, ours) == 0)
            return true;
    }
    return false;
}

// Every section, key and value of an INI text other than the player's own keys, sorted.
QList<QByteArray> OtherEntries(const QByteArray& text)
{
    CSimpleIniA ini;
    ini.LoadData(text.constData(), size_t(text.size()));
    QList<QByteArray> entries;
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto& section : sections) {
        // A save adds our section when it is missing; every other one is kept, even when empty,
        // except the nameless one, which has no header of its own to keep.
        const QByteArray name = QByteArray("[") + section.pItem + "]";
        if (qstricmp(section.pItem, "configuration") != 0 && *section.pItem != '\0')
            entries.append(name);
        CSimpleIniA::TNamesDepend keys;
        ini.GetAllKeys(section.pItem, keys);
        keys.sort(CSimpleIniA::Entry::LoadOrder());
        for (const auto& key : keys) {
            if (!IsOurs(section.pItem, key.pItem))
                entries.append(name + key.pItem + "=" + ini.GetValue(section.pItem, key.pItem));
        }
    }
    // A section of keys before any header ("[]" in the middle of a file) moves to the top.
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// SimpleIni files the keys after a section line that lacks its "]" under a section named by the
// broken line's text, and writes that back in another shape; such files are left out of the
// comparison of what a save keeps and from the check that a second save writes the same bytes
// (the player's own keys are still checked).
bool HasBrokenSectionLine(const QByteArray& text)
{
    QByteArray lines = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
    lines.replace('\r', '\n');
    for (const QByteArray& line : lines.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[') && !trimmed.contains(']'))
            return true;
    }
    return false;
}
// SimpleIni sets a comment above the first section apart from it with blank lines, and
// whether it reads that comment as the file's or the section's depends on those lines: a file
// can take a save or two more before its blank lines settle. Nothing but blank lines moves.
QByteArray WithoutBlankLines(const QByteArray& text)
{
    QByteArray kept;
    for (const QByteArray& line : text.split('\n')) {
        if (!line.isEmpty())
            kept += line + '\n';
    }
    return kept;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = Fuzz::Bytes(data, size);
    const QString path = Fuzz::WorkDir() + QStringLiteral("/lanxiu.ini");
    Fuzz::WriteFile(path, text);

    const CSettings first = CSettingsFile::Load(path);
    // One character of "Mod" and five of "Volume" and "Delays" bound what atoi can make of them.
    FUZZ_CHECK(first.nPlayMode >= 0 && first.nPlayMode <= 9);
    FUZZ_CHECK(first.nVolume >= 0 && first.nVolume <= 1000);
    FUZZ_CHECK(qint32(first.nDelays) >= -9999 && qint32(first.nDelays) <= 99999);
    FUZZ_CHECK(first.strLastSong.size() <= 259);

    // Saving over the file keeps every other section and key as it was.
    FUZZ_CHECK(CSettingsFile::Save(path, first));
    const QByteArray resaved = Fuzz::ReadFile(path);
    const bool wellFormed = !HasBrokenSectionLine(text);
    if (wellFormed)
        FUZZ_CHECK(OtherEntries(resaved) == OtherEntries(text));

    // What was saved loads back: the numbers and flags exactly, "Delays" raised to 100 at least.
    const CSettings second = CSettingsFile::Load(path);
    FUZZ_CHECK(second.nPlayMode == first.nPlayMode);
    FUZZ_CHECK(second.nVolume == first.nVolume);
    FUZZ_CHECK(second.bAutoRun == first.bAutoRun);
    FUZZ_CHECK(second.bLastSongFunctional == first.bLastSongFunctional);
    FUZZ_CHECK(second.bAnimated == first.bAnimated);
    FUZZ_CHECK(second.bTagTitles == first.bTagTitles);
    FUZZ_CHECK(second.nDelays == qMax(first.nDelays, 100u));
    // A path comes back unless it has line breaks, blanks at its ends or exceeds the cut once
    // written out again (it was read as bytes that are not valid UTF-8).
    const QString& song = first.strLastSong;
    const bool keepable = !song.contains(u'\n') && !song.contains(u'\r') && !song.contains(u'\0') &&
                          !(song.size() > 0 && (IsBlank(song.front()) || IsBlank(song.back()))) &&
                          FileName::Encode(song).size() <= 259;
    if (keepable)
        FUZZ_CHECK(second.strLastSong == song);

    // From then on saving and loading changes nothing.
    FUZZ_CHECK(CSettingsFile::Save(path, second));
    const QByteArray settled = Fuzz::ReadFile(path);
    FUZZ_CHECK(CSettingsFile::Load(path) == second);
    FUZZ_CHECK(CSettingsFile::Save(path, second));
    FUZZ_CHECK(WithoutBlankLines(Fuzz::ReadFile(path)) == WithoutBlankLines(settled) ||
               !wellFormed);
    return 0;
}
