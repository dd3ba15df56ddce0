// The player window's shell: tray icon, compact and topmost modes, skins, configuration.
#include "app/CSonviraDlg.h"

void CSonviraDlg::SetTrayIcon()
{
}

void CSonviraDlg::RemoveTrayIcon()
{
}

void CSonviraDlg::AnimateTray()
{
}

void CSonviraDlg::OnModeButton()
{
}

void CSonviraDlg::OnTopmostLabel()
{
}

void CSonviraDlg::OnSkinLabel()
{
}

void CSonviraDlg::OnSkinChosen(int /*index*/)
{
}

void CSonviraDlg::ApplySkin(const QString& /*fileName*/)
{
}

void CSonviraDlg::OnConfig()
{
}

void CSonviraDlg::mouseMoveEvent(QMouseEvent* /*event*/)
{
}

