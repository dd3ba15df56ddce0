/*
 * Fills the tray menu in its constructor, top to bottom in the order of the calls, and keeps each
 * action for the header's accessors. Nothing is connected here, so choosing an item does only what
 * the holder of its action attaches.
 */
#include "shell/CTrayMenu.h"

namespace
{
QAction* AddNamed(QMenu& menu, const QString& text, const QString& name)
{
    QAction* action = menu.addAction(text);
    action->setObjectName(name);
    return action;
}
} // namespace

CTrayMenu::CTrayMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("trayMenu"));
    m_skin = AddNamed(*this, QStringLiteral("皮肤"), QStringLiteral("traySkinAction"));
    m_config = AddNamed(*this, QStringLiteral("配置..."), QStringLiteral("trayConfigAction"));
    m_sound = AddNamed(*this, QStringLiteral("音效..."), QStringLiteral("traySoundAction"));
    m_separator = addSeparator();
    m_about = AddNamed(*this, QStringLiteral("关于"), QStringLiteral("trayAboutAction"));
    m_exit = AddNamed(*this, QStringLiteral("退出"), QStringLiteral("trayExitAction"));
}

void CTrayMenu::SetDefaultItemFirst()
{
    // On an empty list value(0) gives nullptr, where at(0) would be out of range.
    QAction* first = actions().value(0);
    if (first == nullptr)
        return;
    setDefaultAction(first);
    // Not every style (nor a skin's style sheet) marks the default item, so say it in the font.
    QFont bold = first->font();
    bold.setBold(true);
    first->setFont(bold);
}
