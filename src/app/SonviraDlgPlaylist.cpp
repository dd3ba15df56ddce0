// The player window's playlist editing: menus, add, remove, delete, clear, filter, folder scan.
#include "app/CSonviraDlg.h"

void CSonviraDlg::OnAdd()
{
}

void CSonviraDlg::OnAddFile()
{
}

void CSonviraDlg::AddSingleFile(const QString& /*path*/)
{
}

void CSonviraDlg::OnAddFolder()
{
}

void CSonviraDlg::OnDelete()
{
}

void CSonviraDlg::OnRemoveFromList()
{
}

void CSonviraDlg::OnDeleteFile()
{
}

void CSonviraDlg::OnClear()
{
}

void CSonviraDlg::OnRclickSongList()
{
}

void CSonviraDlg::OnOpenFileLocation()
{
}

void CSonviraDlg::OnChangeFilter()
{
}

void CSonviraDlg::RemoveMissingEntries()
{
}

