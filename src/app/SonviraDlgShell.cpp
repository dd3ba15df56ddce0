// The player window's shell: tray icon, compact and topmost modes, skins, configuration.
#include "app/CSonviraDlg.h"

#include "app/CAdjustProgress.h"
#include "app/CPlatformChoice.h"
#include "dialogs/CSoundDlg.h"
#include "lyrics/CDesktopLyrics.h"
#include "platform/AppInfo.h"
#include "settings/CAutoRun.h"
#include "settings/CConfDialog.h"
#include "shell/CShyStatic.h"
#include "shell/CSkinDlg.h"
#include "shell/CSkinSheet.h"
#include "shell/CTrayMenu.h"
#include "shell/SkinTable.h"
#include "shell/TrayTip.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace
{
constexpr int kProgramIcon = 138;
constexpr int kSwungIcon = 159;
const QString kGreeting = QStringLiteral("欢迎使用澜岫播放器");

const QString kCompactText = QStringLiteral("精简模式");
const QString kFullText = QStringLiteral("完整模式");
const QString kTopmostText = QStringLiteral("置顶");
const QString kNotTopmostText = QStringLiteral("取消置顶");

// How far below the progress bar a compact window ends.
constexpr int kCompactMargin = 50;
// How often a hidden window checks that a notification area can still bring it back.
constexpr int kTrayWatchMs = 1000;
} // namespace

void CSonviraDlg::SetUpTrayMenus()
{
    // Kept for the window's life: a StatusNotifierItem panel is handed it once and shows it.
    m_trayMenu = new CTrayMenu(this);
    m_trayMenu->SetDefaultItemFirst();
    ConnectTrayMenu(*m_trayMenu);
    m_trayMenu->insertAction(m_trayMenu->Separator(), m_lyrics->ToggleAction());
    // The same items on the background menu, always: without a notification area (stock
    // GNOME, many Wayland sessions) skins, configuration and exit are still in reach.
    auto* items = new CTrayMenu(m_backgroundMenu);
    ConnectTrayMenu(*items);
    m_lyrics->AttachTo(*this, *items, items->Separator());
    m_backgroundMenu->addSeparator();
    m_backgroundMenu->addActions(items->actions());

    m_trayWatch.setInterval(kTrayWatchMs);
    connect(&m_trayWatch, &QTimer::timeout, this, &CSonviraDlg::OnTrayWatch);
}

void CSonviraDlg::ConnectTrayMenu(const CTrayMenu& menu)
{
    // A panel's menu (QSystemTrayIcon's or one over dbusmenu) is not held back by the box that
    // blocks the window, so each click would open one more box in the loop of the last. One box
    // at a time, as from the window: a command that opens a box shows the open one instead.
    const auto oneBox = [this](void (CSonviraDlg::*command)()) {
        return [this, command] {
            if (!RaiseOpenBox())
                (this->*command)();
        };
    };
    connect(menu.SkinAction(), &QAction::triggered, this, oneBox(&CSonviraDlg::OnTraySkin));
    connect(menu.ConfigAction(), &QAction::triggered, this, oneBox(&CSonviraDlg::OnTrayConfig));
    connect(menu.SoundAction(), &QAction::triggered, this, oneBox(&CSonviraDlg::OnSound));
    connect(menu.AboutAction(), &QAction::triggered, this, oneBox(&CSonviraDlg::OnTrayAbout));
    connect(menu.ExitAction(), &QAction::triggered, this, &CSonviraDlg::OnTrayExit);
}

bool CSonviraDlg::RaiseOpenBox()
{
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr || box == this)
        return false;
    box->raise();
    box->activateWindow();
    return true;
}

void CSonviraDlg::SetTrayIcon()
{
    m_tray = m_options.tray;
    if (m_tray == nullptr)
        return;
    m_tray->SetHandler([this](ITrayIcon::Mouse mouse) { OnTrayNotify(mouse); });
    m_tray->SetContextMenu(m_trayMenu);
    m_tray->Notify(ITrayIcon::Request::Add, kProgramIcon, TrayTip::Cut(kGreeting));
}

void CSonviraDlg::ShowIdleTrayTip()
{
    if (m_tray == nullptr)
        return;
    m_bIconToggle = 1;
    m_tray->Notify(ITrayIcon::Request::Modify, kProgramIcon, TrayTip::Cut(kGreeting));
}

void CSonviraDlg::RemoveTrayIcon()
{
    m_trayWatch.stop();
    if (m_tray == nullptr)
        return;
    m_tray->SetHandler({});
    m_tray->Notify(ITrayIcon::Request::Delete, kProgramIcon, QString());
}

void CSonviraDlg::AnimateTray()
{
    if (!m_settings.bAnimated || !m_player.IsPlaying() || m_tray == nullptr)
        return;
    m_tray->Notify(ITrayIcon::Request::Modify, m_bIconToggle == 1 ? kSwungIcon : kProgramIcon,
                   TrayTip::Cut(SongTitle()));
    m_bIconToggle = m_bIconToggle == 1 ? 0 : 1;
}

void CSonviraDlg::ShowTrayTip()
{
    if (m_tray == nullptr)
        return;
    // The icon shown stays: the swing last showed the swung one when the toggle is 0.
    m_tray->Notify(ITrayIcon::Request::Modify, m_bIconToggle == 1 ? kProgramIcon : kSwungIcon,
                   TrayTip::Cut(SongTitle()));
}

void CSonviraDlg::OnTrayNotify(ITrayIcon::Mouse mouse)
{
    switch (mouse) {
    case ITrayIcon::Mouse::RightButtonUp:
        // Brings a shown player forward; a hidden one stays hidden.
        if (isVisible())
            activateWindow();
        // The chosen item's action is triggered, which runs its command.
        m_tray->TrackPopupMenu(*m_trayMenu);
        break;
    case ITrayIcon::Mouse::LeftButtonUp:
        if (m_bVisible == 0) {
            ShowFromTray();
        } else if (m_tray->IsAvailable()) {
            // A hidden window also leaves the taskbar and paints nothing until shown again.
            // Only an icon in a notification area can bring it back, so without one it stays.
            m_hiddenAt = pos();
            hide();
            m_bVisible = 0;
            UpdateTick();
            m_trayWatch.start();
        }
        break;
    case ITrayIcon::Mouse::Other:
        break;
    }
}

void CSonviraDlg::ShowFromTray()
{
    m_trayWatch.stop();
    showNormal();
    // A window manager may place a window shown again by its client area rather than its
    // frame, which moves it by the frame's size each time.
    if (m_hiddenAt)
        move(*std::exchange(m_hiddenAt, std::nullopt));
    raise();
    activateWindow();
    m_bVisible = 1;
    UpdateTick();
}

void CSonviraDlg::OnTrayWatch()
{
    // The panel went away (restarted, or the session changed) while the window was hidden.
    if (m_bVisible == 0 && (m_tray == nullptr || !m_tray->IsAvailable()))
        ShowFromTray();
}

void CSonviraDlg::OnTraySkin()
{
    OnSkinLabel();
}

void CSonviraDlg::OnTrayConfig()
{
    OnConfig();
}

void CSonviraDlg::OnTrayAbout()
{
    OnSysCommand(kAboutCommand);
}

void CSonviraDlg::OnTrayExit()
{
    // Posted, like a quit message.
    QMetaObject::invokeMethod(this, &CSonviraDlg::Exit, Qt::QueuedConnection);
}

void CSonviraDlg::Exit()
{
    // A box the user left open would hold the exit up in its own event loop: it is cancelled
    // first, and the exit comes once its loop has returned.
    QWidget* box = QApplication::activeModalWidget();
    if (box != nullptr && box != this && box->close()) {
        QTimer::singleShot(0, this, &CSonviraDlg::Exit);
        return;
    }
    // The same way out as the close box: the destruction sequence saves and removes the icon.
    done(0);
}

void CSonviraDlg::SetOuterSize(const QSize& size)
{
    // Qt sizes the client area; the window manager adds its frame. The frame's thickness is
    // known once the window is shown and framed (frameGeometry); until then, or without a
    // window manager, the frame is taken as none and the client gets the whole size.
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QSize margins(frame.width() - client.width(), frame.height() - client.height());
    setFixedSize((size - margins).expandedTo(QSize(1, 1)));
    raise();
}

void CSonviraDlg::OnModeButton()
{
    const QPoint progressTop = m_progress->mapToGlobal(QPoint(0, 0));
    const int progressBottom = progressTop.y() + m_progress->height();
    const QRect window = frameGeometry();
    if (m_modeButton->text() == kCompactText) {
        m_modeButton->setText(kFullText);
        SetOuterSize(QSize(window.width(), progressBottom - window.top() + kCompactMargin));
    } else {
        // The client area the window was made with: a frame size would depend on the window
        // manager's frame and the font's dialog units.
        setFixedSize(FullClientSize());
        raise();
        m_modeButton->setText(kCompactText);
    }
}

void CSonviraDlg::SetStaysOnTop(bool onTop)
{
    // On plain Wayland the flag does nothing, and re-creating the window would only let the
    // compositor place it anew; the label still says which state was asked for.
    if (!CPlatformChoice::CanStayOnTop())
        return;
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Changing a window flag re-creates the native window hidden; put it back where it was.
    const bool wasVisible = isVisible();
    const QPoint place = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    move(place);
    if (wasVisible)
        show();
}

void CSonviraDlg::OnTopmostLabel()
{
    const bool makeTopmost = m_topmostLabel->text() == kTopmostText;
    SetStaysOnTop(makeTopmost);
    const QString next = makeTopmost ? kNotTopmostText : kTopmostText;
    m_topmostLabel->setText(next);
    m_topmostLabel->SetShyText(next);
}

void CSonviraDlg::OnSkinLabel()
{
    CSkinDlg dialog;
    // Queued: the skin is applied once the list has finished handling the click.
    connect(&dialog, &CSkinDlg::skinChosen, this, &CSonviraDlg::OnSkinChosen, Qt::QueuedConnection);
    dialog.exec();
}

void CSonviraDlg::OnSkinChosen(int index)
{
    const QString file = SkinTable::File(index);
    if (!file.isEmpty() && ApplySkin(file))
        m_windowSettings.skin = file;
}

bool CSonviraDlg::ApplySkin(const QString& fileName)
{
    // A missing or unreadable skin keeps the present look; nothing is reported.
    const QString skinDir = m_options.skinDir.isEmpty()
                                ? QDir(m_options.programDir).filePath(QStringLiteral("Skin"))
                                : m_options.skinDir;
    return CSkinSheet::Apply(QDir(skinDir).filePath(fileName));
}

void CSonviraDlg::OnConfig()
{
    CConfDialog dialog(AllSettings(), Prompts(), CAutoRun(AppInfo::ExecutablePath()));
    dialog.exec();
    // Only what the dialog edits comes back: the volume, the play mode and the last song may
    // have moved on while it was open.
    m_player.SetResumesLastSong(dialog.Settings().bLastSongFunctional);
    TakeShellSettings(dialog.Settings());
    // A song in hand (playing or paused) swings, or stops swinging, as just chosen.
    if (m_player.IsInHand())
        StartTrayTimer();
}

void CSonviraDlg::OnSound()
{
    CSoundDlg dialog(m_soundSettings, Prompts(), this);
    connect(&dialog, &CSoundDlg::settingsChanged, this, [this](const CSoundSettings& settings) {
        m_soundSettings = settings;
        m_player.ApplySoundSettings(settings);
    });
    dialog.exec();
}

void CSonviraDlg::mouseMoveEvent(QMouseEvent* event)
{
    // Moves over a child that does not track the mouse come up here too; only the window's
    // own background blanks the two labels.
    if (childAt(event->position().toPoint()) == nullptr) {
        m_topmostLabel->setText(QStringLiteral("    "));
        m_skinLabel->setText(QStringLiteral("      "));
    }
    QDialog::mouseMoveEvent(event);
}
