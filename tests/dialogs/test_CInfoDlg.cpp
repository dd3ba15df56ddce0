#include "dialogs/CInfoDlg.h"

#include "support/FakePrompts.h"
#include "support/ReadOnlyScope.h"
#include "support/TempDirTest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
const QByteArray kAudio(400, '\x33');

QByteArray Tag(const CId3v1Codec::Fields& fields, quint8 genre = 0)
{
    CId3v1Codec codec;
    return codec.Build(fields, genre);
}

class InfoDlgTest : public TempDirTest
{
protected:
    static QString Text(CInfoDlg& dlg, const char* name)
    {
        if (auto* edit = dlg.findChild<QLineEdit*>(QString::fromUtf8(name)))
            return edit->text();
        // The label may break lines at the zero-width spaces it puts after separators.
        return dlg.findChild<QLabel*>(QString::fromUtf8(name))->text().remove(QChar(0x200B));
    }

    static void SetText(CInfoDlg& dlg, const char* name, const QString& text)
    {
        dlg.findChild<QLineEdit*>(QString::fromUtf8(name))->setText(text);
    }

    static void Click(CInfoDlg& dlg, const char* name)
    {
        QTest::mouseClick(dlg.findChild<QPushButton*>(QString::fromUtf8(name)), Qt::LeftButton);
    }

    static QStringList Boxes(CInfoDlg& dlg)
    {
        QStringList texts;
        for (const char* name : {"titleEdit", "artistEdit", "yearEdit", "albumEdit", "commentEdit"})
            texts << Text(dlg, name);
        return texts;
    }

    FakePrompts prompts;
};
} // namespace

TEST_F(InfoDlgTest, ALongPathIsShownWhole)
{
    const QString folder = QStringLiteral("很长的文件夹名字/").repeated(2);
    QDir(Dir()).mkpath(folder);
    const QString path = Write(folder + QStringLiteral("七里香.mp3"), kAudio);
    CInfoDlg dlg(path, prompts);
    auto* label = dlg.findChild<QLabel*>(QStringLiteral("pathLabel"));
    ASSERT_NE(label, nullptr);
    const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                        : label->sizeHint().width() <= label->width();
    EXPECT_TRUE(fits) << label->size().width() << "x" << label->size().height();
}

TEST_F(InfoDlgTest, ShowsThePathAndTheTagInTheFiveBoxes)
{
    const QString path =
        Write(QStringLiteral("七里香.mp3"),
              kAudio + Tag({QStringLiteral("七里香"), QStringLiteral("周杰伦"),
                            QStringLiteral("七里香专辑"), "2004", QStringLiteral("好听")}));
    CInfoDlg dlg(path, prompts);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("歌曲信息"));
    EXPECT_EQ(Text(dlg, "pathLabel"), path);
    EXPECT_EQ(dlg.File(), path);
    // Title, artist, year, album, comment.
    EXPECT_EQ(Boxes(dlg), QStringList({QStringLiteral("七里香"), QStringLiteral("周杰伦"), "2004",
                                       QStringLiteral("七里香专辑"), QStringLiteral("好听")}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(InfoDlgTest, SaveWritesTheBoxesAndSaysSoAndStaysOpen)
{
    const QString path = Write(QStringLiteral("a.mp3"), kAudio + Tag({"old", "", "", "", ""}, 9));
    CInfoDlg dlg(path, prompts);
    dlg.show();
    SetText(dlg, "titleEdit", QString(40, 't'));
    SetText(dlg, "artistEdit", QStringLiteral("歌手"));
    SetText(dlg, "yearEdit", "1999");
    SetText(dlg, "albumEdit", QStringLiteral("专辑"));
    SetText(dlg, "commentEdit", "c");
    Click(dlg, "saveButton");

    EXPECT_EQ(Contents(path), kAudio + Tag({QString(30, 't'), QStringLiteral("歌手"),
                                            QStringLiteral("专辑"), "1999", "c"},
                                           9));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("欧科了。。。"));
    EXPECT_EQ(prompts.messages[0].caption, QString());
    EXPECT_EQ(prompts.messages[0].icon, IPrompts::Icon::None);
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(InfoDlgTest, FileWithoutATagGrowsByOneRecordOnlyOnce)
{
    const QString path = Write(QStringLiteral("a.wav"), kAudio);
    CInfoDlg dlg(path, prompts);
    EXPECT_EQ(Boxes(dlg), QStringList({"", "", "", "", ""}));
    Click(dlg, "saveButton");
    Click(dlg, "saveButton");
    EXPECT_EQ(Contents(path), kAudio + Tag({}));
    EXPECT_EQ(prompts.messages.size(), 2u);
}

struct BadFileCase
{
    const char* name;
    int size; // -1: missing; -2: the folder itself; -3: empty path
};

class InfoDlgBadFile : public InfoDlgTest, public ::testing::WithParamInterface<BadFileCase>
{
};

TEST_P(InfoDlgBadFile, OpeningAndSavingReportAFileErrorNamingTheFile)
{
    const BadFileCase& c = GetParam();
    QString path = QDir(Dir()).filePath(QStringLiteral("bad.mp3"));
    if (c.size >= 0)
        Write(QStringLiteral("bad.mp3"), QByteArray(c.size, 'x'));
    else if (c.size == -2)
        path = Dir();
    else if (c.size == -3)
        path.clear();

    CInfoDlg dlg(path, prompts);
    EXPECT_EQ(Text(dlg, "pathLabel"), path);
    EXPECT_EQ(Boxes(dlg), QStringList({"", "", "", "", ""}));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, IPrompts::Icon::Error);
    EXPECT_EQ(prompts.messages[0].caption, QString());
    EXPECT_TRUE(prompts.messages[0].text.contains(path));

    SetText(dlg, "titleEdit", "t");
    Click(dlg, "saveButton");
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].icon, IPrompts::Icon::Error);
    EXPECT_NE(prompts.messages[1].text, QStringLiteral("欧科了。。。"));
    if (c.size >= 0) {
        EXPECT_EQ(Contents(path), QByteArray(c.size, 'x'));
    } else if (c.size == -1) {
        EXPECT_FALSE(QFile::exists(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, InfoDlgBadFile,
                         ::testing::Values(BadFileCase{"Missing", -1}, BadFileCase{"Folder", -2},
                                           BadFileCase{"NoSongChosen", -3}, BadFileCase{"Empty", 0},
                                           BadFileCase{"ShorterThanATag", 127}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(InfoDlgTest, ReadOnlyFileShowsItsTagButCannotBeSaved)
{
    const QByteArray bytes = kAudio + Tag({"locked", "", "", "", ""});
    const QString path = Write(QStringLiteral("ro.mp3"), bytes);
    ReadOnlyScope readOnly(Dir(), path);

    CInfoDlg dlg(path, prompts);
    EXPECT_EQ(Text(dlg, "titleEdit"), QStringLiteral("locked"));
    EXPECT_TRUE(prompts.messages.empty());

    SetText(dlg, "titleEdit", "changed");
    Click(dlg, "saveButton");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, IPrompts::Icon::Error);
    EXPECT_TRUE(prompts.messages[0].text.contains(path));
    EXPECT_EQ(Contents(path), bytes);
}

TEST_F(InfoDlgTest, CloseAndEnterEndTheDialogWithoutSaving)
{
    const QByteArray bytes = kAudio + Tag({"keep", "", "", "", ""});
    const QString path = Write(QStringLiteral("a.mp3"), bytes);
    {
        CInfoDlg dlg(path, prompts);
        dlg.show();
        SetText(dlg, "titleEdit", "changed");
        Click(dlg, "closeButton");
        EXPECT_FALSE(dlg.isVisible());
    }
    {
        CInfoDlg dlg(path, prompts);
        dlg.show();
        SetText(dlg, "titleEdit", "changed");
        QTest::keyClick(dlg.findChild<QLineEdit*>(QStringLiteral("titleEdit")), Qt::Key_Return);
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(Contents(path), bytes);
    EXPECT_TRUE(prompts.messages.empty());
}
