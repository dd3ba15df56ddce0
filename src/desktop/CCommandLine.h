#pragma once

#include <QString>
#include <QStringList>

// The command line as a launcher's "Open with" or a shell gives it: files and folders, plain
// paths relative to the working folder or absolute, or file URLs, and the two options --help and
// --version. Names of nothing that exists are left out; the order is kept. Any other argument
// that starts with "-" is a mistake, not a file name, but for Qt's "-session NAME" with which a
// session manager restarts the program: "--" before a name that starts with "-" (or "./-name")
// takes it as a file.
class CCommandLine
{
public:
    enum class Action {
        Run,     // open the paths in the player
        Help,    // print Message() and end
        Version, // print Message() and end
        Refuse,  // print Message() on the error output and end with status 2
    };

    // arguments as the program holds file names (FileName), the program first.
    CCommandLine(const QStringList& arguments, const QString& workingDir);

    Action GetAction() const { return m_action; }
    // The text Help, Version and Refuse print, one or more whole lines.
    QString Message() const { return m_message; }
    // Absolute, cleaned paths.
    QStringList Paths() const { return m_paths; }

private:
    // The first option decides what the program does; no paths are opened then.
    void TakeOption(const QString& argument);

    Action m_action = Action::Run;
    QString m_message;
    QStringList m_paths;
};
