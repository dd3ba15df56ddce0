#include "app/CFilesNotice.h"
#include "app/CPlatformChoice.h"
#include "app/CQtTranslations.h"
#include "app/CSonviraDlg.h"
#include "base/FileName.h"
#include "desktop/CCommandLine.h"
#include "desktop/CDesktopIntegration.h"
#include "desktop/COpenableFiles.h"
#include "lyrics/CLrcFinder.h"
#include "platform/CDBusFileManager.h"
#include "platform/CFolderLock.h"
#include "platform/CFontConfigLoader.h"
#include "platform/CProgramLocation.h"
#include "platform/CQtPrompts.h"
#include "platform/CQtUrlOpener.h"
#include "platform/CSingleInstance.h"
#include "platform/CTerminationSignals.h"
#include "shell/CSystemTrayIcon.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <memory>

int main(int argc, char** argv)
{
    // Qt's own argument list and working folder lose the bytes of names that are not UTF-8.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(FileName::Decode(argv[i]));
    std::error_code error;
    const QString working =
        FileName::Decode(QByteArray::fromStdString(std::filesystem::current_path(error).native()));
    const CCommandLine commandLine(arguments, working);
    // --help, --version and a mistake are answered before anything opens a window or a file.
    if (commandLine.GetAction() != CCommandLine::Action::Run) {
        const bool refused = commandLine.GetAction() == CCommandLine::Action::Refuse;
        std::fputs(commandLine.Message().toUtf8().constData(), refused ? stderr : stdout);
        return refused ? 2 : 0;
    }

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (const QByteArray platform = CPlatformChoice::Preferred(environment); !platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    const bool framesOverSocket = CPlatformChoice::FramesOverSocket(environment);
    if (framesOverSocket)
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    // Read when the X11 connection opened; programs the player starts choose for themselves.
    if (framesOverSocket)
        qunsetenv("QT_XCB_NO_MITSHM");
    // The environment is settled from here on (Qt's own start-up changes it too).
    CFontConfigLoader fontConfig;
    CQtTranslations::Install(app,
                             CQtTranslations::SearchDirs(QCoreApplication::applicationDirPath()));
    // The window may hide in the tray; only the player's own exit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("sonvira"));

    const QStringList paths = commandLine.Paths();
    const QDBusConnection bus = QDBusConnection::sessionBus();
    CSingleInstance instance(bus, std::make_shared<COpenableFiles>());
    if (instance.Claim() == CSingleInstance::Role::Second)
        return instance.HandOver(paths) ? 0 : 1;

    const CProgramLocation location = CProgramLocation::Detect();
    // Without a session bus a second player starts beside the first; it plays, but saves
    // nothing over the first one's files.
    const CFolderLock folderLock(location.DataDir());
    // The desktop services the window works through; they outlive it.
    CQtPrompts prompts;
    CDBusFileManager fileManager;
    CQtUrlOpener urlOpener;
    CSystemTrayIcon tray;
    CSonviraOptions options;
    options.prompts = &prompts;
    options.fileManager = &fileManager;
    options.urlOpener = &urlOpener;
    options.tray = &tray;
    options.output = AudioOutputKind::Pulse;
    options.programDir = location.DataDir();
    options.originDir = location.OriginDir();
    options.saveFiles =
        location.GetStorage() != CProgramLocation::Storage::Nowhere && !folderLock.IsBusy();
    options.filesNotice = CFilesNotice::Text(location, folderLock.IsBusy());
    options.skinDir = location.SkinDir();
    options.pluginDirs = location.PluginDirs();
    options.loadPlaylistLater = true;
    options.fontConfig = &fontConfig;
    options.lyricsDir =
        CLrcFinder::OwnLyricsDir(location.IsInstalled(), QCoreApplication::applicationDirPath());

    CSonviraDlg dialog(options);
    CDesktopIntegration desktop(dialog, bus);
    instance.SetReceiver([&desktop](const QStringList& handed) { desktop.Activate(handed); });
    QObject::connect(&dialog, &QDialog::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // The end of a session closes the player as its own exit does, saving what it holds; from
    // before any box can open, so that one left open does not hold the end up.
    CTerminationSignals termination;
    QObject::connect(&termination, &CTerminationSignals::requested, &desktop,
                     &CDesktopIntegration::Quit);
    dialog.show();
    // The files named on the command line once the window is up: a song that cannot be played
    // says so over the window, not before it.
    QTimer::singleShot(0, &desktop, [&desktop, paths] { desktop.Open(paths); });
    return QApplication::exec();
}
