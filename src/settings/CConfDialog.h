#pragma once

#include "settings/CAutoRun.h"

#include <QDialog>

class CSpinButton;
class IPrompts;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The player window's members that the configuration dialog shows and, on Apply, changes.
struct CConfTarget
{
    int& m_bAutoRun;
    int& m_bLastSongFunctional;
    int& m_bAnimated;
    quint32& m_nDelays;
};

// The configuration dialog: start with the session, resume the last song, the tray animation
// and its interval. Nothing reaches the player until "应用" is pressed.
class CConfDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr quint32 kMinDelays = 100;
    static constexpr quint32 kMaxDelays = 10000;

    CConfDialog(const CConfTarget& target, IPrompts& prompts, const CAutoRun& autoRun,
                QWidget* parent = nullptr);

    // Members to controls (false) or controls to members with validation (true); false when a
    // value was refused, after the message and with the edit's text selected.
    bool UpdateData(bool saveAndValidate);
    void OnApply();
    void OnCloseButton();
    // Writes or deletes the autostart entry; on success the check state and the player's
    // flag follow. Returns 1 either way.
    int SetAutoRun(bool run);

    int m_nAutoRunCheck = 0;
    int m_nLastSongCheck = 0;
    quint32 m_dwDelays = 0;

    QCheckBox* AutoRunCheck() const { return m_autoRunCheck; }
    QCheckBox* LastSongCheck() const { return m_lastSongCheck; }
    QCheckBox* AnimatedCheck() const { return m_animatedCheck; }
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

    CConfTarget m_target;
    IPrompts& m_prompts;
    CAutoRun m_autoRun;

    QCheckBox* m_autoRunCheck = nullptr;  // 1044
    QCheckBox* m_lastSongCheck = nullptr; // 1047
    QCheckBox* m_animatedCheck = nullptr; // 1048
    QLineEdit* m_delaysEdit = nullptr;    // 1041
    CSpinButton* m_spinDelays = nullptr;  // 1050
    QPushButton* m_applyButton = nullptr; // 1045
    QPushButton* m_closeButton = nullptr; // 1046
};
