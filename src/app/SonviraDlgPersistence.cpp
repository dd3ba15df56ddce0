// The player window's memory: the settings file and the playlist file.
#include "app/CSonviraDlg.h"

void CSonviraDlg::LoadSettings()
{
}

void CSonviraDlg::SaveSettings()
{
}

void CSonviraDlg::LoadPlaylist()
{
}

void CSonviraDlg::SavePlaylist()
{
}

