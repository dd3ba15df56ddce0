/*
 * Tests how a skin file becomes the application's style sheet. Temporary files with good and
 * broken contents go through CSkinSheet::Apply, and qApp->styleSheet() shows whether the look
 * changed. The shipped skins are read with CSkinSheet::Load and then set by hand while a message
 * handler gathers Qt's warnings. Since the sheet is global to the application, the fixture clears
 * it before and after each test.
 */
#include "shell/CSkinSheet.h"

#include "support/TempDirTest.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{
const QString kSkinDir = QStringLiteral(SONVIRA_SOURCE_DIR "/res/Skin");

const char* const kSkinFiles[] = {
    "longhorn.she", "pixos.she",  "skinh.she", "itunes.she",
    "wish.she",     "skinhs.she", "vista.she", "science.she",
};

class SkinSheetTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qApp->setStyleSheet(QString());
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

// Qt reports a sheet it cannot parse only as a warning; catch those while a sheet is applied.
QStringList g_warnings;
// Qt takes a plain function pointer as its handler, so the messages have to be gathered in a
// global list.
void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}
} // namespace

TEST_F(SkinSheetTest, AppliesAUtf8SheetAndALaterOneReplacesIt)
{
    const QString first = Write(QStringLiteral("a.she"), "QPushButton { color: #123456; }");
    const QString second =
        Write(QStringLiteral("b.she"), "/* 第二个 */ QLabel { color: \"red\"; }");
    ASSERT_TRUE(CSkinSheet::Apply(first));
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QPushButton { color: #123456; }"));
    ASSERT_TRUE(CSkinSheet::Apply(second));
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("/* 第二个 */ QLabel { color: \"red\"; }"));
}

TEST_F(SkinSheetTest, AFileThatIsNoStyleSheetKeepsTheLook)
{
    const QString good = Write(QStringLiteral("good.she"), "QDialog { background: white; }");
    ASSERT_TRUE(CSkinSheet::Apply(good));
    const QString before = qApp->styleSheet();

    struct BadCase
    {
        const char* name;
        QByteArray bytes;
    };
    // The first case passes its length because of the embedded NUL; without it the array would
    // stop after "SKIN". In the second, the byte 0xb0 cannot start a UTF-8 sequence.
    const BadCase cases[] = {
        {"binary with NUL", QByteArray("SKIN\0\x01\x02\xff", 8)},
        {"not UTF-8", QByteArray("QLabel { color: \xb0\xa1; }")},
        {"unclosed brace", QByteArray("QLabel { color: red; ")},
        {"stray closing brace", QByteArray("QLabel { color: red; } }")},
        {"unclosed string", QByteArray("QLabel { font-family: \"SimSun; }")},
        {"unclosed comment", QByteArray("QLabel { color: red; } /* ")},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CSkinSheet::Apply(Write(QStringLiteral("bad.she"), c.bytes)));
        // Comparing with the earlier sheet catches a refusal that has nevertheless cleared or
        // replaced the look.
        EXPECT_EQ(qApp->styleSheet(), before);
    }
    EXPECT_FALSE(CSkinSheet::Apply(QDir(Dir()).filePath(QStringLiteral("missing.she"))));
    EXPECT_FALSE(CSkinSheet::Apply(QStringLiteral("/nonexistent/Skin/science.she")));
    EXPECT_EQ(qApp->styleSheet(), before);
}

TEST_F(SkinSheetTest, EveryShippedSkinLoadsAndQtParsesIt)
{
    for (const char* name : kSkinFiles) {
        SCOPED_TRACE(name);
        const QString path = QDir(kSkinDir).filePath(QString::fromLatin1(name));
        const std::optional<QString> sheet = CSkinSheet::Load(path);
        ASSERT_TRUE(sheet.has_value());

        g_warnings.clear();
        // The handler serves the whole process, so the previous one is put back before the result
        // is checked.
        const QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
        qApp->setStyleSheet(*sheet);
        QDialog probe;
        auto* button = new QPushButton(QStringLiteral("播放"), &probe);
        // The name lets a rule written for #pauseButton match this button, if the sheet has one.
        button->setObjectName(QStringLiteral("pauseButton"));
        // Setting the sheet is not enough: Qt parses it when it works out the style of a widget,
        // which polishing forces here without showing a window.
        probe.ensurePolished();
        button->ensurePolished();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
    }
}
