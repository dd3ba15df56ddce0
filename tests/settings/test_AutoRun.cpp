/*
 * Tests the autostart entry: how the executable's path is quoted for its Exec line, which folder
 * the entry goes to, and how it is written, rewritten and removed. ReadExec reverses the quoting
 * on its own, so the tests can compare the path a desktop would run with the one given, beyond
 * comparing text. The fixture points XDG_CONFIG_HOME at a temporary folder and puts it back
 * afterwards. Since the environment and the current folder belong to the whole process, tests that
 * change more than that restore it themselves.
 */
#include "settings/CAutoRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace
{
// Undoes what a desktop-entry reader undoes: string escapes, then quoting, then "%%".
// Returns the single argument, or nothing when the value is not exactly one argument.
std::optional<QString> ReadExec(const QString& value)
{
    // String escapes have to go first, because quoting was applied beneath them. The text \\$HOME
    // inside quotes becomes \$HOME here and $HOME in the next pass; in the other order the
    // backslashes would pair up wrongly.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != u'\\') {
            unescaped += value.at(i);
            continue;
        }
        // Steps on to the character after the backslash; a value that ends in a lone backslash is
        // malformed.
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
        default:
            return std::nullopt;
        }
    }
    QString argument;
    if (unescaped.startsWith(u'"')) {
        // The size check catches a single quote mark, which both starts and ends the text but
        // encloses nothing.
        if (unescaped.size() < 2 || !unescaped.endsWith(u'"'))
            return std::nullopt;
        const QString inner = unescaped.mid(1, unescaped.size() - 2);
        for (qsizetype i = 0; i < inner.size(); ++i) {
            QChar c = inner.at(i);
            if (c == u'\\') {
                if (++i >= inner.size())
                    return std::nullopt;
                c = inner.at(i);
                // Inside quotes a backslash may stand before these four characters and no others.
                if (c != u'"' && c != u'`' && c != u'$' && c != u'\\')
                    return std::nullopt;
            } else if (c == u'"' || c == u'`' || c == u'$') {
                // Left bare inside quotes, these characters would end the argument or have a
                // special meaning, so the value is refused.
                return std::nullopt;
            }
            argument += c;
        }
    } else {
        // Without quotes any of these characters makes the value invalid; a space, for one, would
        // split it into two arguments.
        static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
        for (const QChar c : unescaped)
            if (reserved.contains(c))
                return std::nullopt;
        argument = unescaped;
    }
    // Percent signs come last, for quoted and unquoted text alike. A single one would begin a
    // field code, so it has to be doubled: 100%% gives 100%, and 100% alone is refused.
    QString result;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument.at(i) == u'%') {
            if (i + 1 >= argument.size() || argument.at(i + 1) != u'%')
                return std::nullopt;
            ++i;
        }
        result += argument.at(i);
    }
    return result;
}

QString ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // An unreadable file and an empty one both give an empty string, so callers check the
    // contents.
    return QString::fromUtf8(file.readAll());
}

QString ExecLine(const QString& entry)
{
    // Takes the first line that begins with the five characters of the key and returns what
    // follows them, or an empty string if there is none.
    for (const QString& line : entry.split(u'\n'))
        if (line.startsWith(QStringLiteral("Exec=")))
            return line.mid(5);
    return QString();
}

class AutoRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        // An unset variable and an empty one both read as empty bytes, so this flag is needed to
        // restore the right one.
        m_hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        // From here on the entry is written below the temporary folder, not into the autostart
        // folder of whoever runs the tests.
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
    struct Case
    {
        const char* path;
        const char* exec;
    };
    // The expected values carry C++ escapes on top of the file's own. One backslash in the path
    // becomes two by quoting and four by string escaping, which the literal spells with eight. A
    // tab or line break needs the string escape alone, hence a single backslash in the file. An
    // apostrophe calls for quotes but no backslash, and a percent sign is doubled without calling
    // for quotes.
    const Case cases[] = {
        {"/usr/bin/sonvira", "/usr/bin/sonvira"},
        {"/opt/澜岫/sonvira", "/opt/澜岫/sonvira"},
        {"/opt/my player/sonvira", "\"/opt/my player/sonvira\""},
        {"/opt/100%/sonvira", "/opt/100%%/sonvira"},
        {"/opt/a \"b\"/s", "\"/opt/a \\\\\"b\\\\\"/s\""},
        {"/opt/$HOME/s", "\"/opt/\\\\$HOME/s\""},
        {"/opt/back\\slash/s", "\"/opt/back\\\\\\\\slash/s\""},
        {"/opt/it's/s", "\"/opt/it's/s\""},
        {"/opt/tab\there/s", "\"/opt/tab\\there/s\""},
        {"/opt/line\nbreak/s", "\"/opt/line\\nbreak/s\""},
        {"/opt/`x`/s", "\"/opt/\\\\`x\\\\`/s\""},
        {"/opt/50% off & more/s", "\"/opt/50%% off & more/s\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        const QString exec = CAutoRun::ExecValue(path);
        EXPECT_EQ(exec, QString::fromUtf8(c.exec));
        EXPECT_EQ(ReadExec(exec), path);
        // A raw line break would end the Exec line early and turn the rest of the path into a line
        // of its own.
        EXPECT_FALSE(exec.contains(u'\n'));
    }
}

TEST_F(AutoRunTest, EntryLivesInTheAutostartFolderOfXdgConfigHome)
{
    EXPECT_EQ(CAutoRun(QStringLiteral("/usr/bin/sonvira")).EntryPath(), EntryPath());

    // Unset, empty or relative: the home's .config.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // HOME is redirected as well, so the fallback folder is a known one; the fixture does not
    // restore this variable, so the test does so at its end.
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
    const CAutoRun autoRun(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(autoRun.Write());
    const QString entry = ReadFile(EntryPath());
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nType=Application\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nName=澜岫音乐伴侣\n")));
    // The entry holds the canonical path, so the expected value is resolved in the same way.
    EXPECT_EQ(ReadExec(ExecLine(entry)),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());

    // A spoilt entry is written whole again.
    {
        // The inner scope closes the file, so the junk is on disk before Write replaces it.
        QFile file(EntryPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("junk");
    }
    ASSERT_TRUE(autoRun.Write());
    EXPECT_EQ(ReadFile(EntryPath()), entry);

    EXPECT_TRUE(autoRun.Remove());
    EXPECT_FALSE(QFile::exists(EntryPath()));
    // A second removal reports false, since the entry is already gone.
    EXPECT_FALSE(autoRun.Remove()) << "nothing left to delete";
}

TEST_F(AutoRunTest, EntryNamesTheRealExecutableWhateverTheCurrentFolder)
{
    QTemporaryDir place;
    ASSERT_TRUE(place.isValid());
    // The folder name has a space and Chinese characters, so the Exec value has to be quoted and
    // must still read back exactly.
    const QString real = place.path() + QStringLiteral("/播放 器/sonvira");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(real).path()));
    {
        // The target has to exist, even if empty, because canonicalFilePath returns an empty
        // string for a missing file.
        QFile file(real);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString link = place.path() + QStringLiteral("/link-to-sonvira");
    ASSERT_TRUE(QFile::link(real, link));

    const QString oldCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_config.path()));
    const CAutoRun viaLink(link);
    const bool written = viaLink.Write();
    // The old folder is restored before the result is asserted, so a failed write cannot leave the
    // later tests in a temporary folder that is about to be deleted.
    QDir::setCurrent(oldCurrent);
    ASSERT_TRUE(written);

    // The temporary folder may itself lie behind a link, so the real path is resolved too before
    // comparing.
    const QString canonicalReal = QFileInfo(real).canonicalFilePath();
    EXPECT_EQ(viaLink.Executable(), canonicalReal);
    EXPECT_EQ(ReadExec(ExecLine(ReadFile(EntryPath()))), canonicalReal);
}

TEST_F(AutoRunTest, WriteFailsWhenTheAutostartFolderCannotBeMade)
{
    // A plain file where the folder should be.
    QFile blocker(m_config.path() + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const CAutoRun autoRun(QCoreApplication::applicationFilePath());
    EXPECT_FALSE(autoRun.Write());
    // No entry could be written, so there is nothing to remove.
    EXPECT_FALSE(autoRun.Remove());
}
