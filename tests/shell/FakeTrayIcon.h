#pragma once

#include "shell/ITrayIcon.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

#include <functional>
#include <vector>

// Records what the player asks of its tray icon and lets a test click it and answer its menu.
class FakeTrayIcon : public ITrayIcon
{
public:
    struct Call
    {
        Request request;
        int iconId;
        QString tip;
    };

    struct MenuSeen
    {
        QStringList texts; // "" for a separator
        QString defaultText;
        bool defaultBold = false;
    };

    void Notify(Request request, int iconId, const QString& tip) override
    {
        calls.push_back({request, iconId, tip});
    }
    void SetHandler(Handler h) override { handler = std::move(h); }
    QAction* TrackPopupMenu(QMenu& menu) override
    {
        MenuSeen seen;
        for (QAction* action : menu.actions())
            seen.texts << (action->isSeparator() ? QString() : action->text());
        if (QAction* def = menu.defaultAction()) {
            seen.defaultText = def->text();
            seen.defaultBold = def->font().bold();
        }
        menus.push_back(seen);
        // Chosen as QMenu::exec chooses: the action is triggered before it is returned.
        for (QAction* action : menu.actions())
            if (!action->isSeparator() && action->text() == choose) {
                action->trigger();
                return action;
            }
        return nullptr;
    }
    void SetContextMenu(QMenu* menu) override { contextMenu = menu; }
    bool IsAvailable() const override { return available; }

    // What the user does with the icon; the handler is copied as the real tray does.
    void Click(Mouse mouse)
    {
        const Handler h = handler;
        if (h)
            h(mouse);
    }

    std::vector<Call> calls;
    std::vector<MenuSeen> menus;
    Handler handler;
    // The menu item to choose; empty dismisses the menu.
    QString choose;
    QMenu* contextMenu = nullptr;
    bool available = true;
};
