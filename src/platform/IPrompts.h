#pragma once

#include <QString>

class QWidget;

// Every question, message box and file picker the player shows goes through this, so tests
// can answer without a human.
class IPrompts
{
public:
    enum class Icon {
        None,
        Information,
        Warning,
        Error,
        Question,
    };

    virtual ~IPrompts() = default;

    // A box with a single OK button.
    virtual void Message(QWidget* owner, const QString& text, const QString& caption,
                         Icon icon = Icon::None) = 0;
    // A box with Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget* owner, const QString& text, const QString& caption,
                          Icon icon = Icon::None) = 0;
    // Full path of the chosen file, or an empty string when cancelled. An empty filter lists
    // every file; otherwise a Qt name filter such as "音乐文件(*.mp3 *.wav *.wma)". The name
    // box starts with initialName; defaultSuffix is added to a name typed without a suffix.
    virtual QString OpenFile(QWidget* owner, const QString& filter = QString(),
                             const QString& initialName = QString(),
                             const QString& defaultSuffix = QString()) = 0;
    // Full path of the file to write, or an empty string when cancelled; an existing file is
    // replaced only after the user agreed. filter and defaultSuffix as for OpenFile.
    virtual QString SaveFile(QWidget* owner, const QString& filter,
                             const QString& defaultSuffix) = 0;
    // Full path of the chosen folder, or an empty string when cancelled.
    virtual QString ChooseFolder(QWidget* owner, const QString& title) = 0;
};
