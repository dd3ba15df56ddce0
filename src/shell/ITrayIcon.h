#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;

// The player's icon in the desktop's notification area. The window talks to it only through
// this, so tests can watch the icon and tooltip change and answer its menu.
class ITrayIcon
{
public:
    enum class Request {
        Add,
        Modify,
        Delete,
    };

    // The mouse messages the player tells apart; everything else arrives as Other.
    enum class Mouse {
        LeftButtonUp,
        RightButtonUp,
        Other,
    };

    using Handler = std::function<void(Mouse)>;

    virtual ~ITrayIcon() = default;

    // Adds, changes or removes the icon. iconId names the resource ":/icons/<id>.png"; the tip
    // is shown as given.
    virtual void Notify(Request request, int iconId, const QString& tip) = 0;
    // Where mouse messages over the icon go; an empty handler drops them.
    virtual void SetHandler(Handler handler) = 0;
    // Shows the menu at the pointer, triggers the chosen action and returns it, or nullptr when
    // the menu was dismissed.
    virtual QAction* TrackPopupMenu(QMenu& menu) = 0;
    // The menu for panels that show a program's menu themselves (StatusNotifierItem): there a
    // right click never reaches the player, and the chosen item's action is triggered.
    virtual void SetContextMenu(QMenu* menu) = 0;
    // Whether a notification area holds the icon now; without one the icon cannot be clicked.
    virtual bool IsAvailable() const = 0;
};
