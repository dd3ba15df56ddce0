#pragma once

#include "platform/IPrompts.h"

class QMessageBox;

// The real prompts: QMessageBox and QFileDialog.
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
};
