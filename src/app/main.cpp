#include "app/CSonviraDlg.h"
#include "platform/AppInfo.h"
#include "platform/CQtPrompts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The window may hide in the tray; only the player's own exit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    CQtPrompts prompts;
    CSonviraOptions options;
    options.prompts = &prompts;
    options.output = AudioOutputKind::Pulse;
    options.programDir = AppInfo::ProgramDir();

    CSonviraDlg dialog(options);
    QObject::connect(&dialog, &QDialog::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    dialog.show();
    return QApplication::exec();
}
