/*
 * Checks the desktop entry that starts the player with the session: how its command line is
 * quoted, where it is kept, and how it is written and removed. The helpers decode a command line
 * independently of CAutoRun, so a test can compare the program that would run with the one
 * intended. The fixture points XDG_CONFIG_HOME at a temporary folder before a test body runs,
 * which keeps the user's real autostart folder out of it. The last test hands a written entry to
 * GLib's own launcher where that is installed.
 */
#include "settings/CAutoRun.h"

#include "support/ChildProcess.h"
#include "support/TryWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace
{
// Undoes what a desktop-entry reader undoes: string escapes, then quoting, then "%%".
// Returns the arguments, or nothing when the value breaks a rule.
std::optional<QStringList> ReadExec(const QString& value)
{
    // First pass: the escapes that hold for any string in a desktop entry. For /opt/$HOME/s the
    // file has two backslashes before the dollar sign; this pass leaves one, and the quoting pass
    // below removes that one.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != u'\\') {
            unescaped += value.at(i);
            continue;
        }
        // A backslash as the last character escapes nothing, so the value is refused.
        if (++i >= value.size())
            return std::nullopt;
        switch (value.at(i).unicode()) {
        case 's':
            unescaped += u' ';
            break;
        case 'n':
            unescaped += u'\n';
            break;
        case 't':
            unescaped += u'\t';
            break;
        case 'r':
            unescaped += u'\r';
            break;
        case '\\':
            unescaped += u'\\';
            break;
        // An unknown escape is an error rather than a literal. A dollar sign with a single
        // backslash in the file therefore fails here, which catches a value that was escaped for
        // quoting but not again for the string.
        default:
            return std::nullopt;
        }
    }
    // Characters that may not stand in an unquoted argument. The percent sign is absent because
    // the last pass deals with it.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QStringList arguments;
    // Second pass: split into arguments. The loop header has no step because each branch moves i
    // past what it has read.
    for (qsizetype i = 0; i < unescaped.size();) {
        if (unescaped.at(i) == u' ') {
            ++i;
            continue;
        }
        QString argument;
        if (unescaped.at(i) == u'"') {
            // No end condition here: a quoted argument ends at its closing quote, and running out
            // of text first is an error.
            for (++i;; ++i) {
                if (i >= unescaped.size())
                    return std::nullopt;
                QChar c = unescaped.at(i);
                if (c == u'"')
                    break;
                if (c == u'\\') {
                    if (++i >= unescaped.size())
                        return std::nullopt;
                    c = unescaped.at(i);
                    // Inside quotes a backslash may precede just these four characters, and the
                    // last three of them may not appear there without one.
                    if (c != u'"' && c != u'`' && c != u'$' && c != u'\\')
                        return std::nullopt;
                } else if (c == u'`' || c == u'$') {
                    return std::nullopt;
                }
                argument += c;
            }
            ++i;
            // An argument is quoted whole or not at all, so text directly after the closing quote
            // is refused.
            if (i < unescaped.size() && unescaped.at(i) != u' ')
                return std::nullopt;
        } else {
            for (; i < unescaped.size() && unescaped.at(i) != u' '; ++i) {
                if (reserved.contains(unescaped.at(i)))
                    return std::nullopt;
                argument += unescaped.at(i);
            }
        }
        // Third pass, on the finished argument whether it was quoted or not: 100%% becomes 100%. A
        // single percent sign would start a field code, which these entries do not use, so it is
        // refused.
        QString plain;
        for (qsizetype k = 0; k < argument.size(); ++k) {
            if (argument.at(k) == u'%') {
                if (k + 1 >= argument.size() || argument.at(k + 1) != u'%')
                    return std::nullopt;
                ++k;
            }
            plain += argument.at(k);
        }
        arguments.append(plain);
    }
    return arguments;
}

// The program a command line runs: the path itself, or the one a "sh -c 'exec \"$0\"'" runs.
std::optional<QString> ProgramRun(const QString& value)
{
    const std::optional<QStringList> arguments = ReadExec(value);
    if (!arguments)
        return std::nullopt;
    if (arguments->size() == 1)
        return arguments->at(0);
    // The shell form has four arguments: sh, -c, the script and the path. The shell takes the
    // argument after the script as $0, so the path is what gets executed. Other shapes count as
    // running nothing known.
    if (arguments->size() == 4 && arguments->mid(0, 3) == QStringList{"sh", "-c", "exec \"$0\""})
        return arguments->at(3);
    return std::nullopt;
}

// A file that cannot be opened reads as an empty string, so a missing entry shows up as a failed
// comparison in the caller.
QString ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Gives the value of the first Exec line, without the five characters of the key and equals sign,
// or an empty string if there is none.
QString ExecLine(const QString& entry)
{
    for (const QString& line : entry.split(u'\n'))
        if (line.startsWith(QStringLiteral("Exec=")))
            return line.mid(5);
    return QString();
}

// Gives each test an empty configuration folder and puts the environment back afterwards, since
// the variable is shared by the whole test process.
class AutoRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        // qgetenv gives an empty array both for an unset variable and for an empty one, so whether
        // it was set is kept separately for TearDown.
        m_hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }
    void TearDown() override
    {
        if (m_hadConfigHome)
            qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    QString EntryPath() const
    {
        return m_config.path() + QStringLiteral("/autostart/澜岫音乐伴侣.desktop");
    }

    QTemporaryDir m_config;
    QByteArray m_oldConfigHome;
    bool m_hadConfigHome = false;
};
} // namespace

TEST(AutoRunExecTest, QuotesAndEscapesAsTheDesktopEntryRulesSay)
{
    // A program path and the exact Exec value expected for it, both in UTF-8.
    struct Case
    {
        const char* path;
        const char* exec;
    };
    const Case cases[] = {
        {"/usr/bin/sonvira", "/usr/bin/sonvira"},
        {"/opt/澜岫/sonvira", "/opt/澜岫/sonvira"},
        {"/opt/my player/sonvira", "\"/opt/my player/sonvira\""},
        // A percent sign in the program's own name makes GLib refuse the entry; the shell runs it.
        {"/opt/100%/sonvira", "sh -c \"exec \\\\\"\\\\$0\\\\\"\" /opt/100%%/sonvira"},
        {"/home/听众/100%纯音乐/sonvira",
         "sh -c \"exec \\\\\"\\\\$0\\\\\"\" /home/听众/100%%纯音乐/sonvira"},
        {"/opt/a \"b\"/s", "\"/opt/a \\\\\"b\\\\\"/s\""},
        {"/opt/$HOME/s", "\"/opt/\\\\$HOME/s\""},
        {"/opt/back\\slash/s", "\"/opt/back\\\\\\\\slash/s\""},
        {"/opt/it's/s", "\"/opt/it's/s\""},
        {"/opt/tab\there/s", "\"/opt/tab\\there/s\""},
        {"/opt/line\nbreak/s", "\"/opt/line\\nbreak/s\""},
        {"/opt/`x`/s", "\"/opt/\\\\`x\\\\`/s\""},
        {"/opt/50% off & more/s", "sh -c \"exec \\\\\"\\\\$0\\\\\"\" \"/opt/50%% off & more/s\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        const QString exec = CAutoRun::ExecValue(path);
        EXPECT_EQ(exec, QString::fromUtf8(c.exec));
        // The exact text pins the format; this round trip shows that the format also leads back to
        // the same path.
        EXPECT_EQ(ProgramRun(exec), path);
        // A raw line break would end the Exec line early and leave the rest as a stray line in the
        // entry.
        EXPECT_FALSE(exec.contains(u'\n'));
    }
}

TEST_F(AutoRunTest, EntryLivesInTheAutostartFolderOfXdgConfigHome)
{
    EXPECT_EQ(CAutoRun(QStringLiteral("/usr/bin/sonvira")).EntryPath(), EntryPath());

    // Unset, empty or relative: the home's .config.
    QTemporaryDir home;
    // HOME is not covered by the fixture, so this test saves and restores it. XDG_CONFIG_HOME may
    // be left unset, as TearDown resets it.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    for (const char* value : {"", "relative/config"}) {
        qputenv("XDG_CONFIG_HOME", value);
        EXPECT_EQ(CAutoRun::AutostartDir(), home.path() + QStringLiteral("/.config/autostart"))
            << value;
    }
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(CAutoRun::AutostartDir(), home.path() + QStringLiteral("/.config/autostart"));
    qputenv("HOME", oldHome);
}

TEST_F(AutoRunTest, WriteCreatesTheEntryRewritesItAndRemoveDeletesIt)
{
    // The test program stands in for the player because it is an executable that surely exists.
    const CAutoRun autoRun(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(autoRun.Write());
    const QString entry = ReadFile(EntryPath());
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nType=Application\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nName=澜岫音乐伴侣\n")));
    EXPECT_EQ(ProgramRun(ExecLine(entry)),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());

    // A spoilt entry is written whole again.
    {
        QFile file(EntryPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The block closes the file, so the junk is on disk before Write runs again.
        file.write("junk");
    }
    ASSERT_TRUE(autoRun.Write());
    EXPECT_EQ(ReadFile(EntryPath()), entry);

    EXPECT_TRUE(autoRun.Remove());
    EXPECT_FALSE(QFile::exists(EntryPath()));
    EXPECT_FALSE(autoRun.Remove()) << "nothing left to delete";
}

TEST_F(AutoRunTest, EntryNamesTheRealExecutableWhateverTheCurrentFolder)
{
    QTemporaryDir place;
    ASSERT_TRUE(place.isValid());
    // The space in the folder name makes this path need quoting as well.
    const QString real = place.path() + QStringLiteral("/播放 器/sonvira");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(real).path()));
    {
        QFile file(real);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString link = place.path() + QStringLiteral("/link-to-sonvira");
    ASSERT_TRUE(QFile::link(real, link));

    // The entry is written from another folder. The old one is restored before the result is
    // asserted, so a failure does not leave later tests running in a folder about to be deleted.
    const QString oldCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_config.path()));
    const CAutoRun viaLink(link);
    const bool written = viaLink.Write();
    QDir::setCurrent(oldCurrent);
    ASSERT_TRUE(written);

    const QString canonicalReal = QFileInfo(real).canonicalFilePath();
    EXPECT_EQ(viaLink.Executable(), canonicalReal);
    EXPECT_EQ(ProgramRun(ExecLine(ReadFile(EntryPath()))), canonicalReal);
}

TEST_F(AutoRunTest, WriteFailsWhenTheAutostartFolderCannotBeMade)
{
    // A plain file where the folder should be.
    QFile blocker(m_config.path() + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const CAutoRun autoRun(QCoreApplication::applicationFilePath());
    EXPECT_FALSE(autoRun.Write());
    // Remove fails too, since there is no entry to delete.
    EXPECT_FALSE(autoRun.Remove());
}

TEST_F(AutoRunTest, AGLibDesktopTakesAndRunsTheEntryOfAFolderWithAPercentSign)
{
    // The program: a script that writes down the path it was started by.
    const QString folder = m_config.path() + QStringLiteral("/100% 纯音乐");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/sonvira");
    const QString ran = m_config.path() + QStringLiteral("/ran");
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes to a .part file and then renames it. The file waited for below
        // therefore appears with its text complete. arg() fills in %1 and leaves the %s for
        // printf.
        script.write(
            QStringLiteral("#!/bin/sh\nprintf '%s' \"$0\" > '%1.part' && mv '%1.part' '%1'\n")
                .arg(ran)
                .toUtf8());
        // Without the execute bit the script could not be started as a program.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    const CAutoRun autoRun(program);
    ASSERT_TRUE(autoRun.Write());

    if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        EXPECT_TRUE(ChildProcess::Run(QStringLiteral("desktop-file-validate"), {EntryPath()}));
    }
    if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
        GTEST_SKIP() << "gio (Debian's libglib2.0-bin) is not installed";
    // gio refuses an entry whose program it cannot find before it starts anything.
    ASSERT_TRUE(ChildProcess::Run(QStringLiteral("gio"), {QStringLiteral("launch"), EntryPath()}));
    // The launcher may return before the script has finished, so the result is waited for, up to
    // ten seconds.
    TRY_TRUE_WITHIN(QFile::exists(ran), 10000);
    EXPECT_EQ(ReadFile(ran), QFileInfo(program).canonicalFilePath());
}
