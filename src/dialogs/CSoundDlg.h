#pragma once

#include "settings/CSoundSettings.h"

#include <QDialog>
#include <QList>

#include <array>

class IPrompts;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;

// The box 音效...: ReplayGain's mode and the preamp for songs without tags, and the equalizer
// (on or off, a preset, Winamp .EQF import, its preamp and ten band sliders). Every change is
// told at once through settingsChanged, so the listener hears it while the box is open.
class CSoundDlg : public QDialog
{
    Q_OBJECT

public:
    // Slider steps per dB.
    static constexpr int kStepsPerDb = 10;

    CSoundDlg(const CSoundSettings& settings, IPrompts& prompts, QWidget* parent = nullptr);

    const CSoundSettings& Settings() const { return m_settings; }

    // Picks an .EQF file and takes its presets; the first becomes the setting.
    void OnImport();

signals:
    void settingsChanged(const CSoundSettings& settings);

private:
    void CreateControls();
    // Shows m_settings in the controls, without telling anyone.
    void ShowSettings();
    void OnPresetChosen(int index);
    void OnSliderMoved();
    void OnReplayGainChanged();
    void Changed();
    // The preset list: the program's presets, then those imported while the box is open.
    void FillPresets();

    IPrompts& m_prompts;
    CSoundSettings m_settings;
    // Imported presets: name, preamp, bands.
    QList<std::pair<QString, std::array<double, CSoundSettings::kBandCount + 1>>> m_imported;
    bool m_showing = false;

    QComboBox* m_modeBox = nullptr;
    QDoubleSpinBox* m_preampBox = nullptr;
    QCheckBox* m_eqCheck = nullptr;
    QComboBox* m_presetBox = nullptr;
    QPushButton* m_importButton = nullptr;
    // The equalizer's preamp first, then the ten bands.
    std::array<QSlider*, CSoundSettings::kBandCount + 1> m_sliders{};
    std::array<QLabel*, CSoundSettings::kBandCount + 1> m_values{};
    QPushButton* m_closeButton = nullptr;
};
