// The MIME types the player claims: every kind of file it takes is claimed under the name the
// desktop's MIME database gives it, so that a file manager offers the player for it; the AppStream
// metadata the build makes says exactly the same (the desktop entry: test_MusicTypes).
#include "playlist/MusicTypes.h"

#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace
{
QString ReadBuilt(const char* name)
{
    QFile file(QStringLiteral(SONVIRA_BUILD_DIR "/res/") + QLatin1StringView(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}
} // namespace

TEST(MimeTypes, EveryEndingsSoundTypeIsClaimedUnderTheDatabasesName)
{
    const QMimeDatabase database;
    const QStringList claimed = MusicTypes::MimeTypes();
    ASSERT_FALSE(MusicTypes::Endings().isEmpty());
    int sound = 0;
    for (const QString& ending : MusicTypes::Endings()) {
        EXPECT_TRUE(MusicTypes::IsMusicFile(QStringLiteral("/music/song.") + ending.toUpper()));
        // An ending the database gives no type, or one of video, is not the player's to claim.
        const QMimeType type = database.mimeTypeForFile(QStringLiteral("song.") + ending,
                                                        QMimeDatabase::MatchExtension);
        if (!type.name().startsWith(QLatin1String("audio/")))
            continue;
        ++sound;
        EXPECT_TRUE(claimed.contains(type.name()))
            << ending.toStdString() << " is " << type.name().toStdString();
    }
    EXPECT_GT(sound, 0) << "the MIME database knows none of the endings";
    // A cue sheet opens as its album, from a file manager too.
    const QMimeType sheet =
        database.mimeTypeForFile(QStringLiteral("album.cue"), QMimeDatabase::MatchExtension);
    EXPECT_TRUE(MusicTypes::IsOpenableFile(QStringLiteral("/music/album.CUE")));
    EXPECT_TRUE(claimed.contains(sheet.name())) << "a cue sheet is " << sheet.name().toStdString();
    EXPECT_EQ(QSet<QString>(claimed.begin(), claimed.end()).size(), claimed.size())
        << "a MIME type is listed twice";
}

TEST(MimeTypes, TheMetadataProvidesTheTypesOfTheTable)
{
    QStringList provided;
    const QRegularExpression mediaType(QStringLiteral("<mediatype>([^<]*)</mediatype>"));
    for (const QRegularExpressionMatch& match :
         mediaType.globalMatch(ReadBuilt("org.example.sonvira.metainfo.xml")))
        provided.append(match.captured(1));
    EXPECT_EQ(provided, MusicTypes::MimeTypes());
}
