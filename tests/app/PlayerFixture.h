#pragma once

#include "app/CSonviraDlg.h"
#include "settings/CSettings.h"
#include "support/FakePrompts.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// A player window on the null audio output (or the one a test picks), with its program folder in a
// fresh temporary directory and every question answered by FakePrompts.
class PlayerFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    CSonviraDlg& Start()
    {
        CSonviraOptions options;
        options.prompts = &prompts;
        options.output = output;
        options.makeOutput = makeOutput;
        options.tray = tray;
        options.programDir = programDirOverride.isEmpty() ? m_dir.path() : programDirOverride;
        options.loadPlaylistLater = loadPlaylistLater;
        options.saveFiles = saveFiles;
        options.filesNotice = filesNotice;
        dlg = std::make_unique<CSonviraDlg>(options);
        return *dlg;
    }

    // Destroys the window (running its destruction sequence) and builds a new one on the same
    // folder.
    CSonviraDlg& Restart()
    {
        dlg.reset();
        return Start();
    }

    // What the player took from the settings file, changed as a previous run could have left
    // it (a last song, a stored play mode out of the range).
    static void ChangeSettings(CPlayer& player, const std::function<void(CSettings&)>& change)
    {
        CSettings settings;
        player.StoreSettings(settings);
        change(settings);
        player.ApplySettings(settings);
    }

    QString ProgramFile(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QString ProgramDir() const { return m_dir.path(); }

    FakePrompts prompts;
    // Another program folder than the temporary one, for folders that cannot be written.
    QString programDirOverride;
    // The playlist read on a worker, as the program does.
    bool loadPlaylistLater = false;
    // As the program sets them when another player holds the folder.
    bool saveFiles = true;
    QString filesNotice;
    AudioOutputKind output = AudioOutputKind::Null;
    // In place of `output` where set.
    std::function<std::unique_ptr<IAudioOutput>()> makeOutput;
    // Outlives dlg, which talks to it until it is gone.
    ITrayIcon* tray = nullptr;
    std::unique_ptr<CSonviraDlg> dlg;

private:
    QTemporaryDir m_dir;
};
