#pragma once

#include <QString>

// Texts the player window shows from more than one of its files.
namespace WindowTexts
{
// The title while no song is open.
inline const QString kTitlePrompt = QStringLiteral("单击此处打开文件...");
// The pause button's two faces; its text is also how the window knows which one it shows.
inline const QString kPauseText = QStringLiteral("暂停");
inline const QString kResumeText = QStringLiteral("恢复");
} // namespace WindowTexts
