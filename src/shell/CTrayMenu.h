#pragma once

#include <QMenu>

// The tray icon's menu: skins, configuration, desktop lyrics, a separator, About and exit.
class CTrayMenu : public QMenu
{
    Q_OBJECT

public:
    explicit CTrayMenu(QWidget* parent = nullptr);

    QAction* SkinAction() const { return m_skin; }
    QAction* ConfigAction() const { return m_config; }
    // Checkable; the window ticks it to match the desktop lyrics before showing the menu.
    QAction* LyricsAction() const { return m_lyrics; }
    QAction* AboutAction() const { return m_about; }
    QAction* ExitAction() const { return m_exit; }

    // Makes the item at position 0 the default one, drawn bold.
    void SetDefaultItemFirst();

private:
    QAction* m_skin = nullptr;
    QAction* m_config = nullptr;
    QAction* m_lyrics = nullptr;
    QAction* m_about = nullptr;
    QAction* m_exit = nullptr;
};
