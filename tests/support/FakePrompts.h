/*
 * Stands in for the dialogs so that a test runs without a user. The test fills the queues and
 * yesNoAnswer before it triggers an action, then reads the recorded boxes and the last arguments.
 * Nothing is reset between calls.
 */
#pragma once

#include "platform/IPrompts.h"

#include <QStringList>
#include <deque>

// Answers the player's questions from a script and records every box it was shown.
class FakePrompts : public IPrompts
{
public:
    struct Shown
    {
        QString text;
        QString caption;
        Icon icon;
    };

    void Message(QWidget*, const QString& text, const QString& caption, Icon icon) override
    {
        messages.push_back({text, caption, icon});
    }
    // The same answer goes to each question until the test changes it; it starts as no.
    bool AskYesNo(QWidget*, const QString& text, const QString& caption, Icon icon) override
    {
        questions.push_back({text, caption, icon});
        return yesNoAnswer;
    }
    QString OpenFile(QWidget*, const QString& filter, const QString& initialName,
                     const QString& defaultSuffix) override
    {
        lastFilter = filter;
        lastInitialName = initialName;
        lastDefaultSuffix = defaultSuffix;
        return Next(filesToOpen);
    }
    // Leaves lastInitialName and lastDefaultSuffix as the last OpenFile call set them.
    QString SaveFile(QWidget*, const QString& filter, const QString&) override
    {
        lastFilter = filter;
        return Next(filesToSave);
    }
    QString ChooseFolder(QWidget*, const QString&) override { return Next(foldersToChoose); }

    std::vector<Shown> messages;
    std::vector<Shown> questions;
    bool yesNoAnswer = false;
    std::deque<QString> filesToOpen;
    std::deque<QString> foldersToChoose;
    std::deque<QString> filesToSave;
    QString lastFilter;
    QString lastInitialName;
    QString lastDefaultSuffix;

private:
    // With "a" and "b" queued, the calls return "a", "b" and from then on an empty string, so an
    // unscripted dialog yields no path.
    static QString Next(std::deque<QString>& queue)
    {
        if (queue.empty())
            return QString();
        QString value = queue.front();
        queue.pop_front();
        return value;
    }
};
