#pragma once

#include <QString>
#include <QStringList>

// The files and folders named on the command line, as a launcher's "Open with" or a shell
// gives them: plain paths, relative to the working folder or absolute, or file URLs. Names of
// nothing that exists are left out; the order is kept.
class CCommandLine
{
public:
    // arguments as the program holds file names (FileName), the program first.
    CCommandLine(const QStringList& arguments, const QString& workingDir);

    // Absolute, cleaned paths.
    QStringList Paths() const { return m_paths; }

private:
    QStringList m_paths;
};
