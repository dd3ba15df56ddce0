#pragma once

#include "app/CSonviraDlg.h"

// The one way tests reach into the player window: its controls, timers and the state of the
// window itself, under the names the window gives them. What the player core holds is asked of
// the core (CSonviraDlg::Player()).
class CSonviraDlgTestSeam
{
public:
    explicit CSonviraDlgTestSeam(CSonviraDlg& dlg)
        : m_settings(dlg.m_settings), m_bVisible(dlg.m_bVisible), m_bIconToggle(dlg.m_bIconToggle),
          m_titleLabel(dlg.m_titleLabel), m_modeBar(dlg.m_modeBar), m_skinLabel(dlg.m_skinLabel),
          m_topmostLabel(dlg.m_topmostLabel), m_progress(dlg.m_progress),
          m_listSongs(dlg.m_listSongs), m_listModel(dlg.m_listModel), m_volume(dlg.m_volume),
          m_pauseButton(dlg.m_pauseButton), m_stopButton(dlg.m_stopButton),
          m_muteButton(dlg.m_muteButton), m_volumeLabel(dlg.m_volumeLabel),
          m_timeLabel(dlg.m_timeLabel), m_addButton(dlg.m_addButton),
          m_modeButton(dlg.m_modeButton), m_filterEdit(dlg.m_filterEdit),
          m_deleteButton(dlg.m_deleteButton), m_clearButton(dlg.m_clearButton),
          m_modeLabel(dlg.m_modeLabel), m_prevButton(dlg.m_prevButton),
          m_nextButton(dlg.m_nextButton), m_lyrics(dlg.m_lyrics),
          m_playbackTick(dlg.m_playbackTick), m_traySwing(dlg.m_traySwing)
    {
    }

    // The shell's settings; the core's fields are asked of the core.
    CSettings& m_settings;
    int& m_bVisible;
    int& m_bIconToggle;
    CScrollStatic* const& m_titleLabel;
    QScrollBar* const& m_modeBar;
    CShyStatic* const& m_skinLabel;
    CShyStatic* const& m_topmostLabel;
    CAdjustProgress* const& m_progress;
    QTableView* const& m_listSongs;
    CPlaylistModel* const& m_listModel;
    QSlider* const& m_volume;
    QPushButton* const& m_pauseButton;
    QPushButton* const& m_stopButton;
    QPushButton* const& m_muteButton;
    QLabel* const& m_volumeLabel;
    QLabel* const& m_timeLabel;
    QPushButton* const& m_addButton;
    QPushButton* const& m_modeButton;
    QLineEdit* const& m_filterEdit;
    QPushButton* const& m_deleteButton;
    QPushButton* const& m_clearButton;
    QLabel* const& m_modeLabel;
    QPushButton* const& m_prevButton;
    QPushButton* const& m_nextButton;
    CDesktopLyrics* const& m_lyrics;
    QTimer& m_playbackTick;
    QTimer& m_traySwing;
};

// Seam(w).m_pauseButton reads as w.m_pauseButton did.
inline CSonviraDlgTestSeam Seam(CSonviraDlg& dlg)
{
    return CSonviraDlgTestSeam(dlg);
}
