// The player window's secondary dialogs: About and song information.
#include "app/CSonviraDlg.h"

void CSonviraDlg::OnAbout()
{
}

void CSonviraDlg::OnSongInfo()
{
}

