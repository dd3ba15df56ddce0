#include "settings/CAutoRun.h"

#include "base/CSafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CAutoRun::CAutoRun(const QString& executablePath)
{
    const QFileInfo info(executablePath);
    // Symbolic links are resolved here. The result is empty when the file does not exist, and then
    // the absolute path is used.
    const QString real = info.canonicalFilePath();
    m_strExecutable = real.isEmpty() ? info.absoluteFilePath() : real;
}

QString CAutoRun::AutostartDir()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one, so the entry's place does not
    // depend on the working directory.
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return QDir(configHome).filePath(QStringLiteral("autostart"));
}

QString CAutoRun::EntryPath() const
{
    return QDir(AutostartDir()).filePath(EntryName() + QStringLiteral(".desktop"));
}

bool CAutoRun::Write() const
{
    if (!QDir().mkpath(AutostartDir()))
        return false;
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(EntryName(), ExecValue(m_strExecutable));
    return bool(CSafeSave::Write(EntryPath(), text.toUtf8()));
}

// Also false when there was no entry to delete.
bool CAutoRun::Remove() const
{
    return QFile::remove(EntryPath());
}

namespace
{
// One argument of the Exec key: quoted when it holds a reserved character, '%' doubled.
QString ExecArgument(const QString& text)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (const QChar c : text) {
        if (reserved.contains(c) || c == u'\r') {
            quote = true;
            break;
        }
    }

    // Quoting rules of the Exec key: inside double quotes, " ` $ and \ take a backslash.
    QString argument;
    for (const QChar c : text) {
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            argument += u'\\';
        argument += c;
    }
    if (quote)
        argument = u'"' + argument + u'"';
    // A literal percent sign would start a field code.
    argument.replace(u'%', QStringLiteral("%%"));
    return argument;
}
} // namespace

QString CAutoRun::ExecValue(const QString& path)
{
    // GLib looks the program up by the first argument as written, "%%" and all, and drops an
    // entry whose program it cannot find; such a path is run through the shell instead.
    QStringList arguments{path};
    if (path.contains(u'%'))
        arguments = {QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("exec \"$0\""),
                     path};
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted.append(ExecArgument(argument));
    const QString command = quoted.join(u' ');

    // The value is also a string of the key file, whose own escapes are undone first.
    QString value;
    for (const QChar c : command) {
        switch (c.unicode()) {
        case '\\':
            value += QStringLiteral("\\\\");
            break;
        case '\n':
            value += QStringLiteral("\\n");
            break;
        case '\t':
            value += QStringLiteral("\\t");
            break;
        case '\r':
            value += QStringLiteral("\\r");
            break;
        default:
            value += c;
        }
    }
    return value;
}
