#include "app/CSonviraDlg.h"

#include "app/CAdjustProgress.h"
#include "app/WindowTexts.h"
#include "audio/CAudioEngine.h"
#include "audio/IAudioOutput.h"
#include "controls/CFocusRing.h"
#include "controls/CScrollStatic.h"
#include "controls/CSongListView.h"
#include "controls/CVolumeSlider.h"
#include "lyrics/CDesktopLyrics.h"
#include "lyrics/CLrcFinder.h"
#include "platform/AppInfo.h"
#include "platform/CFontConfigLoader.h"
#include "platform/DialogLayout.h"
#include "platform/IPrompts.h"
#include "platform/OwnIcon.h"
#include "playlist/CPlaylistModel.h"
#include "playlist/CTagTitles.h"
#include "settings/CWindowSettingsFile.h"
#include "shell/CShyStatic.h"
#include "shell/CTrayMenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QTableView>

namespace
{
using DialogLayout::Place;
using WindowTexts::kTitlePrompt;

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text,
                        const QRect& rect)
{
    return Place(new QPushButton(text, parent), name, rect);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& rect)
{
    return Place(new QLabel(text, parent), name, rect);
}
} // namespace

CSonviraDlg::CSonviraDlg(const CSonviraOptions& options, QWidget* parent)
    : QDialog(parent), m_options(options),
      m_player(options.makeOutput ? options.makeOutput() : CAudioEngine::MakeOutput(options.output))
{
    setWindowTitle(AppInfo::ProductName());
    setWindowIcon(OwnIcon::Load(138));
    // A caption and a close box only: no minimise or maximise box, as the player always looked.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // The skin before the controls: each is then polished once, in the skin, and none is
    // restyled. Polishing the window parses the skin's rules, while the fonts may still load.
    m_windowSettings = CWindowSettingsFile::Load(SettingsReadPath());
    if (m_windowSettings.skin.isEmpty() || !ApplySkin(m_windowSettings.skin)) {
        m_windowSettings.skin.clear();
        ApplySkin(QStringLiteral("science.she"));
    }
    ensurePolished();
    if (m_options.fontConfig != nullptr)
        m_options.fontConfig->Wait();
    setFont(DialogLayout::Font());
    // Every window speaks the dialog font. A control that meets the skin before it is polished
    // resolves its rules against the application's font, which would load a second font.
    QApplication::setFont(font());
    setMouseTracking(true);
    // Before the last song may be opened at start-up.
    if (!m_options.pluginDirs.isEmpty())
        m_player.Device().SetDecoderPluginDirs(m_options.pluginDirs);

    CreateControls();
    ConnectControls();
    ConnectPlayer();
    SetUpPlaylistEditing();
    OnInitDialog();
}

CSonviraDlg::~CSonviraDlg()
{
    OnDestroy();
}

void CSonviraDlg::CreateControls()
{
    setFixedSize(FullClientSize());

    m_titleLabel = Place(new CScrollStatic(this), QStringLiteral("titleLabel"),
                         DialogLayout::Rect(4, 8, 76, 12));
    m_titleLabel->SetText(kTitlePrompt);
    // The playback tick moves the title too, so a tick paints one frame, not two.
    m_titleLabel->SetOwnerTicks(true);
    m_pauseButton = MakeButton(this, QStringLiteral("pauseButton"), WindowTexts::kPauseText,
                               DialogLayout::Rect(6, 39, 18, 14));
    m_pauseButton->setEnabled(false);
    m_stopButton = MakeButton(this, QStringLiteral("stopButton"), QStringLiteral("停止"),
                              DialogLayout::Rect(26, 39, 18, 14));
    m_volume = Place(new CVolumeSlider(Qt::Horizontal, this), QStringLiteral("volumeSlider"),
                     DialogLayout::Rect(103, 38, 77, 15));
    m_volume->setTickPosition(QSlider::NoTicks);
    m_muteButton = MakeButton(this, QStringLiteral("muteButton"), QStringLiteral("静音"),
                              DialogLayout::Rect(85, 39, 20, 14));
    m_volumeLabel = MakeLabel(this, QStringLiteral("volumeLabel"), QString(),
                              DialogLayout::Rect(185, 43, 23, 8));
    m_timeLabel = MakeLabel(this, QStringLiteral("timeLabel"), QStringLiteral("00:00/00:00"),
                            DialogLayout::Rect(207, 27, 44, 8));

    m_listModel = new CPlaylistModel(this);
    m_listSongs = Place(new CSongListView(this), QStringLiteral("songList"),
                        DialogLayout::Rect(0, 76, 257, 160));
    m_listSongs->setModel(m_listModel);
    m_listSongs->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listSongs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listSongs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listSongs->setShowGrid(true);
    m_listSongs->setSortingEnabled(false);
    m_listSongs->setWordWrap(false);
    m_listSongs->setContextMenuPolicy(Qt::CustomContextMenu);
    m_listSongs->verticalHeader()->hide();
    // Uniform rows keep a refill of a hundred thousand paths cheap: no per-row measuring.
    m_listSongs->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_listSongs->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_listSongs->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_listSongs->horizontalHeader()->setSectionsClickable(false);

    m_addButton = MakeButton(this, QStringLiteral("addButton"), QStringLiteral("添加"),
                             DialogLayout::Rect(4, 60, 19, 14));
    m_progress = Place(new CAdjustProgress(this), QStringLiteral("progressBar"),
                       DialogLayout::Rect(3, 28, 199, 7));
    m_modeButton = MakeButton(this, QStringLiteral("modeButton"), QStringLiteral("精简模式"),
                              DialogLayout::Rect(207, 41, 50, 14));
    m_topmostLabel = Place(new CShyStatic(QStringLiteral("      "), this),
                           QStringLiteral("topmostLabel"), DialogLayout::Rect(176, 4, 39, 8));
    m_topmostLabel->setAlignment(Qt::AlignCenter);
    m_skinLabel = Place(new CShyStatic(QStringLiteral("          "), this),
                        QStringLiteral("skinLabel"), DialogLayout::Rect(219, 4, 28, 8));
    m_filterEdit = Place(new QLineEdit(this), QStringLiteral("filterEdit"),
                         DialogLayout::Rect(59, 61, 107, 12));
    m_deleteButton = MakeButton(this, QStringLiteral("deleteButton"), QStringLiteral("删除"),
                                DialogLayout::Rect(21, 60, 19, 14));
    m_clearButton = MakeButton(this, QStringLiteral("clearButton"), QStringLiteral("清空"),
                               DialogLayout::Rect(38, 60, 19, 14));
    m_modeBar = Place(new QScrollBar(Qt::Horizontal, this), QStringLiteral("modeBar"),
                      DialogLayout::Rect(172, 61, 51, 11));
    m_modeLabel = MakeLabel(this, QStringLiteral("modeLabel"), QStringLiteral("手动模式"),
                            DialogLayout::Rect(223, 62, 33, 8));
    m_prevButton = MakeButton(this, QStringLiteral("prevButton"), QStringLiteral("<"),
                              DialogLayout::Rect(45, 39, 11, 14));
    m_nextButton = MakeButton(this, QStringLiteral("nextButton"), QStringLiteral(">"),
                              DialogLayout::Rect(54, 39, 11, 14));

    // Tab order follows the order of the controls in the window.
    const QList<QWidget*> order{m_titleLabel, m_pauseButton,  m_stopButton,  m_volume,
                                m_muteButton, m_listSongs,    m_addButton,   m_modeButton,
                                m_filterEdit, m_deleteButton, m_clearButton, m_modeBar,
                                m_prevButton, m_nextButton};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    // Every skin shows where the keyboard's focus is: the ring follows it around the window.
    auto* focusRing = new CFocusRing(this);
    focusRing->setObjectName(QStringLiteral("focusRing"));
    connect(qApp, &QApplication::focusChanged, focusRing,
            [this, focusRing](QWidget*, QWidget* now) {
                focusRing->SetWidget(now != nullptr && isAncestorOf(now) ? now : nullptr);
            });

    m_backgroundMenu = new QMenu(this);
    m_backgroundMenu->setObjectName(QStringLiteral("backgroundMenu"));
    QAction* about =
        m_backgroundMenu->addAction(QStringLiteral("关于%1(&A)...").arg(AppInfo::ProductName()));
    about->setObjectName(QStringLiteral("aboutAction"));
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(kAboutCommand); });
    m_lyrics = new CDesktopLyrics(m_player.Device(),
                                  m_options.lyricsDir.isEmpty()
                                      ? CLrcFinder::OwnLyricsDir(false, m_options.programDir)
                                      : m_options.lyricsDir,
                                  this);
    m_lyrics->FollowSkinOf(*m_titleLabel, *m_timeLabel);
    m_lyrics->SetTrackTitles(&m_player.Titles());
    SetUpTrayMenus();
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { OnSysCommand(kAboutCommand); });
    AddShortcuts();

    connect(this, &CSonviraDlg::stateChanged, m_lyrics, &CDesktopLyrics::Follow);
}

void CSonviraDlg::ConnectControls()
{
    connect(m_titleLabel, &CScrollStatic::clicked, this, &CSonviraDlg::OnTitleClicked);
    connect(m_pauseButton, &QPushButton::clicked, this, &CSonviraDlg::OnPause);
    connect(m_stopButton, &QPushButton::clicked, this, &CSonviraDlg::OnStop);
    connect(m_prevButton, &QPushButton::clicked, this, &CSonviraDlg::OnPrev);
    connect(m_nextButton, &QPushButton::clicked, this, &CSonviraDlg::OnNext);
    connect(m_muteButton, &QPushButton::clicked, this, &CSonviraDlg::OnMute);
    connect(m_volume, &QSlider::valueChanged, this, &CSonviraDlg::OnVolumeScroll);
    connect(m_modeBar, &QScrollBar::actionTriggered, this, [this](int action) {
        QMetaObject::invokeMethod(
            this, [this, action] { OnModeBarAction(action); }, Qt::QueuedConnection);
    });
    connect(m_progress, &CAdjustProgress::seekRequested, this, &CSonviraDlg::OnSeekRequest,
            Qt::QueuedConnection);
    connect(m_listSongs, &QTableView::clicked, this, &CSonviraDlg::OnClickSongList);
    connect(m_listSongs, &QTableView::doubleClicked, this, &CSonviraDlg::OnDblclkSongList);
    connect(m_listSongs, &QTableView::customContextMenuRequested, this,
            &CSonviraDlg::OnRclickSongList);
    connect(m_addButton, &QPushButton::clicked, this, &CSonviraDlg::OnAdd);
    connect(m_deleteButton, &QPushButton::clicked, this, &CSonviraDlg::OnDelete);
    connect(m_clearButton, &QPushButton::clicked, this, &CSonviraDlg::OnClear);
    connect(m_filterEdit, &QLineEdit::textChanged, this, &CSonviraDlg::OnChangeFilter);
    connect(m_modeButton, &QPushButton::clicked, this, &CSonviraDlg::OnModeButton);
    connect(m_topmostLabel, &CShyStatic::clicked, this, &CSonviraDlg::OnTopmostLabel);
    connect(m_skinLabel, &CShyStatic::clicked, this, &CSonviraDlg::OnSkinLabel);
    connect(&m_playbackTick, &QTimer::timeout, this, &CSonviraDlg::OnPlaybackTick);
    connect(&m_traySwing, &QTimer::timeout, this, &CSonviraDlg::AnimateTray);
}

void CSonviraDlg::OnInitDialog()
{
    m_bVisible = 1;
    // The range comes first: reading the settings sets the slider's position.
    m_volume->setRange(0, 1000);
    // A click in the groove moves 10 on the label, a wheel notch or an arrow 5.
    m_volume->setPageStep(100);
    m_volume->setSingleStep(50);
    RemoveSaveLeftovers();
    LoadSettings();
    m_bIconToggle = 1;
    m_topmostLabel->SetShyText(QStringLiteral("置顶"));
    m_skinLabel->SetShyText(QStringLiteral("皮肤"));
    m_volumeLabel->setText(QString::number(m_volume->value() / 10));
    // Back where it was, unless no screen shows that place any more.
    if (const QPoint place(m_windowSettings.nX, m_windowSettings.nY);
        m_windowSettings.bPlaced != 0 && QGuiApplication::screenAt(place) != nullptr)
        move(place);

    m_listSongs->setColumnWidth(CPlaylistModel::ColumnNumber, 40);
    m_listSongs->setColumnWidth(CPlaylistModel::ColumnName, 100);
    m_listSongs->setColumnWidth(CPlaylistModel::ColumnPath, 240);
    m_listSongs->setColumnWidth(CPlaylistModel::ColumnLength, 50);
    m_progress->setRange(0, 10000);
    m_progress->setValue(0);
    m_modeBar->setRange(0, 100);
    // One band per step, whether by arrow, trough click or wheel (bounded by the page step).
    m_modeBar->setSingleStep(25);
    m_modeBar->setPageStep(25);
    // A scroll bar reverses its controls by default (made for scrolling a view), which sends
    // the right arrow to the left; here right is the next mode, and so is the wheel turned up,
    // as on the volume slider beside it. It takes the focus, or the arrows would never reach it.
    m_modeBar->setInvertedControls(false);
    m_modeBar->setFocusPolicy(Qt::StrongFocus);
    m_modeBar->setValue(0);

    // Whatever the user does first must meet the whole list, not the empty one.
    if (m_options.loadPlaylistLater)
        qApp->installEventFilter(this);
    m_player.LoadPlaylist(PlaylistReadPath(), m_options.loadPlaylistLater);
    SetTrayIcon();
    ShowPlayMode(m_player.PlayMode());
    m_titleLabel->SetText(kTitlePrompt);

    if (!m_player.IsPlaylistPending())
        m_player.ResumeLastSong();
    // Once the window is up, over it.
    if (!m_options.filesNotice.isEmpty())
        QMetaObject::invokeMethod(
            this,
            [this] {
                Prompts().Message(this, m_options.filesNotice, QString(),
                                  IPrompts::Icon::Information);
            },
            Qt::QueuedConnection);
}

bool CSonviraDlg::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::Close:
        m_player.AwaitPlaylist();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void CSonviraDlg::done(int result)
{
    OnDestroy();
    QDialog::done(result);
}

void CSonviraDlg::OnDestroy()
{
    // No step of the scan may reach the list once it is written; a walk stuck in a folder that
    // does not answer is left to end alone.
    m_player.StopScan();
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    // Where the song in hand stands and where the window is, before either goes.
    m_windowSettings.nPosition =
        m_player.IsInHand() ? m_player.Device().GetStatus(CMci::MCI_STATUS_POSITION) : 0;
    if (isVisible() || m_bVisible == 0) {
        m_windowSettings.bPlaced = 1;
        m_windowSettings.nX = pos().x();
        m_windowSettings.nY = pos().y();
    }
    m_player.Close();
    StopTick();
    m_traySwing.stop();
    RemoveTrayIcon();
    SaveAll();
    m_lyrics->Close();
}

void CSonviraDlg::OnSysCommand(int command)
{
    if ((command & ~0xF) == kAboutCommand)
        OnAbout();
}

void CSonviraDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // The window manager's own menu cannot take the About item, so the window's background
    // offers it instead.
    if (childAt(event->pos()) == nullptr) {
        m_backgroundMenu->exec(event->globalPos());
        return;
    }
    QDialog::contextMenuEvent(event);
}

void CSonviraDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter in the filter box only filters, in the list it plays the row; elsewhere it ends
    // the player like Escape does.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (focusWidget() == m_listSongs)
                OnPlaySelected();
            else if (focusWidget() != m_filterEdit)
                accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

QSize CSonviraDlg::FullClientSize()
{
    return DialogLayout::Rect(0, 0, 260, 237).size();
}

void CSonviraDlg::AddShortcuts()
{
    // The filter box takes Space, Delete and Ctrl+arrows as editing keys before a shortcut
    // sees them.
    const auto add = [this](const QKeySequence& keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    add(QKeySequence(Qt::Key_Space), [this] {
        // A button with the focus is pressed by Space, as everywhere on the desktop.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) {
            button->click();
            return;
        }
        if (m_pauseButton->isEnabled())
            OnPause();
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_Right), &CSonviraDlg::OnNext);
    add(QKeySequence(Qt::CTRL | Qt::Key_Left), &CSonviraDlg::OnPrev);
    add(QKeySequence(Qt::CTRL | Qt::Key_Up),
        [this] { m_volume->triggerAction(QAbstractSlider::SliderSingleStepAdd); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Down),
        [this] { m_volume->triggerAction(QAbstractSlider::SliderSingleStepSub); });
    add(QKeySequence(Qt::Key_Delete), &CSonviraDlg::OnRemoveFromList);
}

void CSonviraDlg::FillList(const CPathList& paths)
{
    m_listModel->SetPaths(paths);
    if (m_tagTitles != nullptr)
        m_tagTitles->ReadAll(m_player.Paths());
}

void CSonviraDlg::OnClickSongList()
{
    const int row = m_listSongs->currentIndex().row();
    if (row < 0)
        return;
    m_player.SetSelected(m_listModel->PathAt(row));
}

QString CSonviraDlg::LyricsText() const
{
    return m_lyrics->Text();
}

QString CSonviraDlg::TitleText() const
{
    return m_player.Title().isEmpty() ? kTitlePrompt : m_player.Title();
}
