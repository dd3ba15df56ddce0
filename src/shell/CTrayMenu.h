#pragma once

#include <QMenu>

// The tray icon's menu: skins, configuration, sound, (desktop lyrics,) a separator, About and
// exit.
class CTrayMenu : public QMenu
{
    Q_OBJECT

public:
    explicit CTrayMenu(QWidget* parent = nullptr);

    QAction* SkinAction() const { return m_skin; }
    QAction* ConfigAction() const { return m_config; }
    QAction* SoundAction() const { return m_sound; }
    QAction* AboutAction() const { return m_about; }
    QAction* ExitAction() const { return m_exit; }

    // Items owned elsewhere (the desktop lyrics switches) go in before it.
    QAction* Separator() const { return m_separator; }

    // Makes the item at position 0 the default one, drawn bold.
    void SetDefaultItemFirst();

private:
    QAction* m_skin = nullptr;
    QAction* m_config = nullptr;
    QAction* m_sound = nullptr;
    QAction* m_separator = nullptr;
    QAction* m_about = nullptr;
    QAction* m_exit = nullptr;
};
