/*
 * Sorts the program's arguments into either a list of existing absolute paths or one action with a
 * text to print. The constructor walks the arguments once and hands the first option it does not
 * handle itself to TakeOption, which ends the walk. The result is either Action::Run with the
 * paths found, possibly none, or another action with no paths.
 */
#include "desktop/CCommandLine.h"

#include "base/FileName.h"

#include <QDir>
#include <QUrl>

namespace
{
QString HelpText()
{
    return QStringLiteral(
        "用法：sonvira [选项] [文件或文件夹...]\n"
        "澜岫音乐伴侣：播放 MP3、FLAC、APE、WavPack、WMA、Ogg、Opus、M4A/AAC、DSD 等音乐。\n"
        "命令行上的文件和文件夹加入播放列表，第一首开始播放；播放器已在运行时，交给它。\n"
        "\n"
        "  -h, --help     显示本帮助并退出\n"
        "  --version      显示版本并退出\n"
        "  --             其后的参数都是文件名（可以以 “-” 开头）\n"
        "\n"
        "Usage: sonvira [OPTION] [FILE|FOLDER...]\n"
        "Adds the files and folders to the playlist and plays the first; a running player\n"
        "is handed them instead. Options: -h, --help; --version; -- ends the options.\n"
        "\n"
        "详见 / See: man sonvira\n");
}
} // namespace

CCommandLine::CCommandLine(const QStringList& arguments, const QString& workingDir)
{
    const QDir working(workingDir);
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (options && argument == QLatin1String("--")) {
            // Only the options end here: a second "--" is a file name, while a file: URL is still
            // converted.
            options = false;
            continue;
        }
        // A desktop's session manager starts the program again at login the way Qt told it
        // to: with Qt's own option, which the application object takes.
        if (options && argument == QLatin1String("-session") && i + 1 < arguments.size()) {
            // The name after -session is skipped too, or it would be tried as a file.
            ++i;
            continue;
        }
        if (options && argument.startsWith(u'-')) {
            TakeOption(argument);
            return;
        }
        QString path = argument;
        if (argument.startsWith(QLatin1String("file:")))
            path = FileName::FromUrl(QUrl(argument));
        // An empty name would resolve to the working folder itself and add that.
        if (path.isEmpty())
            continue;
        // From /music, "../a/./b.mp3" becomes "/a/b.mp3"; an absolute name does not use the
        // working folder.
        path = QDir::cleanPath(working.absoluteFilePath(path));
        if (FileName::Exists(path))
            m_paths.append(path);
    }
}

void CCommandLine::TakeOption(const QString& argument)
{
    // Paths read before the option are dropped, so "song.mp3 --help" only prints the help.
    m_paths.clear();
    if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
        m_action = Action::Help;
        m_message = HelpText();
    } else if (argument == QLatin1String("--version")) {
        m_action = Action::Version;
        m_message = QStringLiteral("sonvira (澜岫音乐伴侣) " SONVIRA_VERSION "\n");
    } else {
        m_action = Action::Refuse;
        m_message = QStringLiteral("sonvira：不认识的选项 “%1” (unknown option)\n"
                                   "用法见 / Usage: sonvira --help\n")
                        .arg(argument);
    }
}
