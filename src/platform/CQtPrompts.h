#pragma once

#include "platform/IPrompts.h"

#include "platform/CFileChooser.h"

class QMessageBox;

// The real prompts: QMessageBox, and for files and folders the program's own chooser, which
// shows and hands back names that are not UTF-8. Where Qt's dialogs go through the desktop
// portal (a sandbox, or the portal theme asked for), that portal's dialog is used: it hands a
// name back as a URL of its bytes.
class CQtPrompts : public IPrompts
{
public:
    void Message(QWidget* owner, const QString& text, const QString& caption,
                 Icon icon = Icon::None) override;
    bool AskYesNo(QWidget* owner, const QString& text, const QString& caption,
                  Icon icon = Icon::None) override;
    QString OpenFile(QWidget* owner, const QString& filter = QString(),
                     const QString& initialName = QString(),
                     const QString& defaultSuffix = QString()) override;
    QString SaveFile(QWidget* owner, const QString& filter, const QString& defaultSuffix) override;
    QString ChooseFolder(QWidget* owner, const QString& title) override;

    // The least width of a box whose title bar shows caption whole.
    static int CaptionWidth(const QString& caption);

private:
    static int RunBox(QMessageBox& box);
    static bool UsesPortal();
    // Runs chooser from the folder last shown (the working folder at first); the chosen path,
    // or an empty one when cancelled.
    QString Run(CFileChooser& chooser);

    // Held as FileName holds it, so a folder named in GBK bytes is found again.
    QString m_lastFolder;
};
