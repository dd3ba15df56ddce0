// Every place that offers music files takes its kinds from one table: a kind the folder scan
// finds is one the add-file dialog shows, the command line takes and the desktop entry claims.

#include "playlist/MusicTypes.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace
{
// The endings of files the engine plays, each as one real file of that kind is named.
const char* const kEndings[] = {"mp3", "wma", "wav", "flac", "ape", "ogg",  "opus", "m4a", "aac",
                                "wv",  "tta", "tak", "mpc",  "aif", "aiff", "aifc", "dsf", "dff",
                                "mp2", "spx", "oga", "mp4",  "m4b", "w64",  "caf",  "au"};

TEST(MusicTypes, EveryEndingIsOfferedByTheScanTheOpenerAndTheDialog)
{
    const QString filter = MusicTypes::DialogFilter();
    for (const char* ending : kEndings) {
        const QString lower = QString::fromLatin1(ending);
        for (const QString& name :
             {QStringLiteral("歌.") + lower, QStringLiteral("歌.") + lower.toUpper()}) {
            EXPECT_TRUE(MusicTypes::IsMusicName(name)) << name.toStdString();
            EXPECT_TRUE(MusicTypes::IsMusicFile(QStringLiteral("/music/") + name))
                << name.toStdString();
        }
        // One plain pattern per ending, as the user reads it: "*.wv"; the dialog matches the
        // letter case.
        const QString pattern = QStringLiteral("*.") + lower;
        EXPECT_TRUE(filter.split(QRegularExpression(QStringLiteral("[ ()]"))).contains(pattern))
            << pattern.toStdString() << " missing from " << filter.toStdString();
    }
}

TEST(MusicTypes, NamesThatOnlyResembleAnEndingAreNotMusic)
{
    for (const char* path : {"/music/a.wvx", "/music/a.caff", "/music/bureau", "/music/a.au.txt",
                             "/music/x.mp4/notes", "/music/tak"})
        EXPECT_FALSE(MusicTypes::IsMusicFile(QString::fromLatin1(path))) << path;
}

TEST(MusicTypes, TheDesktopEntryClaimsExactlyTheTypesOfTheTable)
{
    // As the build fills it in from the table.
    QFile entry(QStringLiteral(SONVIRA_BUILD_DIR "/res/sonvira.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    QString claimed;
    for (const QByteArray& line : entry.readAll().split('\n')) {
        if (line.startsWith("MimeType="))
            claimed = QString::fromUtf8(line.mid(9));
    }
    const QStringList types = MusicTypes::MimeTypes();
    EXPECT_EQ(claimed.toStdString(), (types.join(u';') + u';').toStdString());
    for (const char* type : {"audio/x-wavpack", "audio/x-musepack", "audio/x-dsf", "audio/x-aiff",
                             "audio/x-flac+ogg", "audio/x-m4b", "audio/basic", "audio/x-tta"})
        EXPECT_TRUE(types.contains(QString::fromLatin1(type))) << type;
    QStringList unique = types;
    EXPECT_EQ(unique.removeDuplicates(), 0);
}
} // namespace
