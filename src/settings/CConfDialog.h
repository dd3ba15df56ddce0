#pragma once

#include "settings/CAutoRun.h"
#include "settings/CSettings.h"

#include <QDialog>

class CSpinButton;
class IPrompts;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The configuration dialog: start with the session, resume the last song, the tray animation
// and its interval, the list's titles from tags. It edits a copy of the settings; "应用" changes
// the copy, and the player takes Settings() back once the dialog is closed.
class CConfDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr quint32 kMaxDelays = 10000;

    CConfDialog(const CSettings& settings, IPrompts& prompts, const CAutoRun& autoRun,
                QWidget* parent = nullptr);

    // The settings as given, with every "应用" so far.
    const CSettings& Settings() const { return m_settings; }

    // The interval to its edit (false) or the edit to m_dwDelays with validation (true); false when
    // a value was refused, after the message and with the edit's text selected.
    bool UpdateData(bool saveAndValidate);
    void OnApply();
    void OnCloseButton();
    // Writes or deletes the autostart entry; on success the check state and the settings'
    // flag follow. Returns 1 either way.
    int SetAutoRun(bool run);

    int m_nAutoRunCheck = 0;
    int m_nLastSongCheck = 0;
    quint32 m_dwDelays = 0;

    QCheckBox* AutoRunCheck() const { return m_autoRunCheck; }
    QCheckBox* LastSongCheck() const { return m_lastSongCheck; }
    QCheckBox* AnimatedCheck() const { return m_animatedCheck; }
    QCheckBox* TagTitlesCheck() const { return m_tagTitlesCheck; }
    QLineEdit* DelaysEdit() const { return m_delaysEdit; }
    CSpinButton* DelaysSpin() const { return m_spinDelays; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void OnInitDialog();
    // Enter with no push button focused: validate and close, applying nothing.
    void OnOK();
    bool RefuseDelays(const QString& message, bool warning);

    CSettings m_settings;
    IPrompts& m_prompts;
    CAutoRun m_autoRun;

    QCheckBox* m_autoRunCheck = nullptr;  // 1044
    QCheckBox* m_lastSongCheck = nullptr; // 1047
    QCheckBox* m_animatedCheck = nullptr; // 1048
    QCheckBox* m_tagTitlesCheck = nullptr;
    QLineEdit* m_delaysEdit = nullptr;    // 1041
    CSpinButton* m_spinDelays = nullptr;  // 1050
    QPushButton* m_applyButton = nullptr; // 1045
    QPushButton* m_closeButton = nullptr; // 1046
};
