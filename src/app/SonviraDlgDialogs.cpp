// The player window's secondary dialogs: About and song information.
#include "app/CSonviraDlg.h"

#include "dialogs/CAboutDlg.h"
#include "dialogs/CInfoDlg.h"
#include "platform/IUrlOpener.h"

namespace
{
// Without an opener handed in, the box's links are shown but lead nowhere.
class NoUrlOpener : public IUrlOpener
{
public:
    void OpenUrl(const QUrl&) override {}
};
} // namespace

void CSonviraDlg::OnAbout()
{
    NoUrlOpener none;
    CAboutDlg dlg(m_options.urlOpener != nullptr ? *m_options.urlOpener : none, this);
    dlg.exec();
}

void CSonviraDlg::OnSongInfo()
{
    // The tag is read and written with the song closed; the timers are left running, so the
    // playback tick takes the closed device for a finished song as usual.
    m_player.Device().Stop();
    CInfoDlg dlg(m_player.Selected(), Prompts(), this);
    dlg.exec();
}
