// The player window's secondary dialogs: About and song information.
#include "app/CSonviraDlg.h"

#include "dialogs/CAboutDlg.h"
#include "dialogs/CInfoDlg.h"
#include "platform/IPrompts.h"
#include "platform/IUrlOpener.h"
#include "playlist/CTrackEntry.h"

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
    // An ID3v1 record at the end of an APE or FLAC image would damage it for other players;
    // a track's texts are its sheet's.
    if (CTrackEntry::IsTrack(m_player.Selected())) {
        Prompts().Message(this,
                          AlbumTrackNotice(m_player.Selected(),
                                           QStringLiteral("它的歌曲信息来自 cue 表，不写入文件")),
                          QStringLiteral("歌曲信息"), IPrompts::Icon::Information);
        return;
    }
    m_player.Device().Stop();
    CInfoDlg dlg(m_player.Selected(), Prompts(), this);
    dlg.exec();
}
