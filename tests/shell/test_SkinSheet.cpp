/*
 * Tests how a skin file is read, made harmless and applied to the application. Apply must replace
 * the whole sheet or, when the file is bad, leave the old one as it was. Load must return text
 * that Qt parses without a warning, with the urls already passed through SafeUrls. The sheet
 * belongs to qApp and outlives a test, so the fixture clears it before and after each one.
 */
#include "shell/CSkinSheet.h"

#include "support/TempDirTest.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
const QString kSkinDir = QStringLiteral(SONVIRA_SOURCE_DIR "/res/Skin");

// The readability tests keep the same list, so a new skin has to be added in both places.
const char* const kSkinFiles[] = {
    "longhorn.she", "pixos.she",  "skinh.she", "itunes.she",
    "wish.she",     "skinhs.she", "vista.she", "science.she",
};

class SkinSheetTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        // The base checks that the temporary folder exists, and Write depends on it.
        TempDirTest::SetUp();
        qApp->setStyleSheet(QString());
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

// Qt reports a sheet it cannot parse only as a warning; catch those while a sheet is applied.
QStringList g_warnings;
// Qt takes a plain function as its handler, which is why the list is a global. Messages of other
// types are dropped while this is installed.
void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}
} // namespace

TEST_F(SkinSheetTest, AppliesAUtf8SheetAndALaterOneReplacesIt)
{
    const QString first = Write(QStringLiteral("a.she"), "QPushButton { color: #123456; }");
    // The Chinese comment makes the sheet hold multi-byte UTF-8, so a wrong decoding shows up in
    // the comparison.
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
    // This is a sheet with content, so a failed Apply that cleared the look would be noticed as
    // well.
    const QString before = qApp->styleSheet();

    struct BadCase
    {
        const char* name;
        QByteArray bytes;
    };
    // Each case breaks one thing. The first passes its length of 8, because the text would
    // otherwise end at the NUL after SKIN. In the second, 0xb0 cannot start a UTF-8 character.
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
        // Write truncates the file, so nothing of the previous case is left in bad.she.
        EXPECT_FALSE(CSkinSheet::Apply(Write(QStringLiteral("bad.she"), c.bytes)));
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
        // Must stay ahead of installing the handler: a failed ASSERT returns from the test and
        // would leave the handler in place.
        ASSERT_TRUE(sheet.has_value());

        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
        qApp->setStyleSheet(*sheet);
        QDialog probe;
        auto* button = new QPushButton(QStringLiteral("播放"), &probe);
        // Named before polishing, so that rules written for #pauseButton are matched too.
        button->setObjectName(QStringLiteral("pauseButton"));
        // Polishing makes Qt work out the rules for the widgets now, without showing them, while
        // the warnings are still being collected.
        probe.ensurePolished();
        button->ensurePolished();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
    }
}

TEST_F(SkinSheetTest, UrlsNamingAFifoOrADeviceAreEmptiedAndTheOthersKept)
{
    const QString image = Write(QStringLiteral("image.png"), "not really a picture");
    const QString fifo = QDir(Dir()).filePath(QStringLiteral("fifo.png"));
    // Opening a FIFO to read blocks until somebody writes to it, and nobody does here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString zero = QDir(Dir()).filePath(QStringLiteral("zero.png"));
    // A symbolic link to a device that never ends: the name looks like a picture, so the target
    // has to be judged.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString missing = QDir(Dir()).filePath(QStringLiteral("missing.png"));

    struct Case
    {
        const char* name;
        QString sheet;
        // The expected text; empty means that the sheet must come back unchanged.
        QString safe;
    };
    const auto sheet = [](const QString& body) {
        return QStringLiteral("QLabel { %1 }").arg(body);
    };
    // Only the argument is replaced, along with its quotes and blanks: url( '/tmp/x/fifo.png' );
    // becomes url(""); while URL keeps its capitals and the 4 after a border image stays. A
    // missing file, a resource and text that is no url at all are left alone. The Load check below
    // uses the first case, so that one must keep a non-empty safe text.
    const Case cases[] = {
        {"a FIFO, unquoted", sheet(QStringLiteral("image: url(%1);").arg(fifo)),
         sheet(QStringLiteral("image: url(\"\");"))},
        {"a FIFO, quoted with blanks",
         sheet(QStringLiteral("background-image: url( '%1' );").arg(fifo)),
         sheet(QStringLiteral("background-image: url(\"\");"))},
        {"a link to /dev/zero, upper case", sheet(QStringLiteral("image: URL(\"%1\");").arg(zero)),
         sheet(QStringLiteral("image: URL(\"\");"))},
        {"a folder", sheet(QStringLiteral("border-image: url(%1) 4;").arg(Dir())),
         sheet(QStringLiteral("border-image: url(\"\") 4;"))},
        {"two in one rule, the regular file kept",
         sheet(QStringLiteral("image: url(%1); background: url(%2);").arg(image, fifo)),
         sheet(QStringLiteral("image: url(%1); background: url(\"\");").arg(image))},
        {"a regular file", sheet(QStringLiteral("image: url(%1);").arg(image)), QString()},
        {"nothing of that name", sheet(QStringLiteral("image: url(%1);").arg(missing)), QString()},
        {"a resource", sheet(QStringLiteral("image: url(:/icons/check-dark.png);")), QString()},
        {"in a comment", QStringLiteral("/* url(%1) */ QLabel { color: red; }").arg(fifo),
         QString()},
        {"in a string", sheet(QStringLiteral("font-family: \"url(%1)\";").arg(fifo)), QString()},
        {"part of another word", sheet(QStringLiteral("x-url(%1);").arg(fifo)), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString expected = c.safe.isEmpty() ? c.sheet : c.safe;
        EXPECT_EQ(CSkinSheet::SafeUrls(c.sheet), expected);
    }

    // Load hands on the safe text.
    const QString skin = Write(QStringLiteral("fifo.she"), cases[0].sheet.toUtf8());
    EXPECT_EQ(CSkinSheet::Load(skin), std::optional<QString>(cases[0].safe));
}
