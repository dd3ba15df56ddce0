// The options of the command line: --help and --version answer and open nothing, any other
// argument starting with "-" is refused rather than taken for a file, and "--" ends the options.
#include "desktop/CCommandLine.h"

#include "support/TempDirTest.h"

#include <QDir>

namespace
{
using Action = CCommandLine::Action;

// One row of the table. inMessage is a fragment the answer must contain, not the whole text, so
// the wording around it may change.
struct OptionCase
{
    QStringList arguments; // after the program's name
    Action action;
    QString inMessage;
};

class CommandLineOptions : public TempDirTest
{
protected:
    // The program's name goes in front because the constructor takes the complete argument list.
    // Relative names are resolved against the test's own folder.
    CCommandLine Parse(const QStringList& arguments) const
    {
        return CCommandLine(QStringList{QStringLiteral("/usr/bin/sonvira")} + arguments, Dir());
    }
};
} // namespace

TEST_F(CommandLineOptions, TheFirstOptionDecidesAndNoPathIsOpened)
{
    // The file exists, so an empty path list in the rows that name it is the work of the option.
    Write(QStringLiteral("song.mp3"), "x");
    const QString song = QStringLiteral("song.mp3");
    // The first option decides: "--version --help" gives Version, and a song before or after an
    // option does not change the answer. "--help=all" is refused, but its message still points to
    // "--help".
    const OptionCase cases[] = {
        {{QStringLiteral("--help")}, Action::Help, QStringLiteral("Usage: sonvira")},
        {{QStringLiteral("-h")}, Action::Help, QStringLiteral("用法：sonvira")},
        {{song, QStringLiteral("--help")}, Action::Help, QStringLiteral("--version")},
        {{QStringLiteral("--version")},
         Action::Version,
         QStringLiteral("sonvira (澜岫音乐伴侣) 1.")},
        {{QStringLiteral("--version"), QStringLiteral("--help")},
         Action::Version,
         QStringLiteral("sonvira")},
        {{QStringLiteral("-x")}, Action::Refuse, QStringLiteral("“-x”")},
        {{song, QStringLiteral("--platform"), song},
         Action::Refuse,
         QStringLiteral("“--platform”")},
        {{QStringLiteral("-")}, Action::Refuse, QStringLiteral("“-”")},
        {{QStringLiteral("--help=all")}, Action::Refuse, QStringLiteral("--help")},
    };
    for (const OptionCase& c : cases) {
        const CCommandLine line = Parse(c.arguments);
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(line.GetAction(), c.action);
        EXPECT_TRUE(line.Paths().isEmpty());
        EXPECT_TRUE(line.Message().contains(c.inMessage)) << line.Message().toStdString();
        EXPECT_TRUE(line.Message().endsWith(u'\n'));
    }
}

TEST_F(CommandLineOptions, AfterTwoDashesEveryArgumentIsAName)
{
    const QString dash = Write(QStringLiteral("-dash.mp3"), "x");
    const QString help = Write(QStringLiteral("--help"), "x");
    // Five arguments leave two paths: the first "--" ends the options, the second is taken as a
    // name, and neither it nor "-missing.mp3" exists.
    const CCommandLine line =
        Parse({QStringLiteral("--"), QStringLiteral("-dash.mp3"), QStringLiteral("--help"),
               QStringLiteral("--"), QStringLiteral("-missing.mp3")});
    EXPECT_EQ(line.GetAction(), Action::Run);
    EXPECT_TRUE(line.Message().isEmpty());
    EXPECT_EQ(line.Paths(), (QStringList{dash, help}));
}

TEST_F(CommandLineOptions, TheSessionManagersRestartRuns)
{
    const QString song = Write(QStringLiteral("song.mp3"), "x");
    // "-session" consumes the argument after it, so "10d2c1a-1" is neither refused nor looked up
    // as a file, and only the song remains.
    const CCommandLine line = Parse(
        {QStringLiteral("-session"), QStringLiteral("10d2c1a-1"), QStringLiteral("song.mp3")});
    EXPECT_EQ(line.GetAction(), Action::Run);
    EXPECT_EQ(line.Paths(), QStringList{song});
    EXPECT_EQ(Parse({QStringLiteral("-session")}).GetAction(), Action::Refuse)
        << "the option without its name is a mistake";
}

TEST_F(CommandLineOptions, PathsAloneRun)
{
    const QString song = Write(QStringLiteral("song.mp3"), "x");
    const CCommandLine line = Parse({QStringLiteral("./song.mp3")});
    EXPECT_EQ(line.GetAction(), Action::Run);
    // The leading "./" is gone: the path is the same string that Write returned.
    EXPECT_EQ(line.Paths(), QStringList{song});
}
