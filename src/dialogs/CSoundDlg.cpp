/*
 * Builds the sound box in code and keeps its controls and m_settings in step. Data runs two ways:
 * ShowSettings writes m_settings into the controls, and the slots write a user's change back and
 * pass it on through Changed. Setting a control from code fires the same signals as a user's hand,
 * so m_showing mutes those slots while ShowSettings runs. An import adds to m_imported, refills
 * the preset list and then goes through OnPresetChosen like a choice from the list. Sliders count
 * whole steps while the settings hold dB, with StepsOf and kStepsPerDb converting between them.
 */
#include "dialogs/CSoundDlg.h"

#include "audio/CEqfFile.h"
#include "audio/CEqualizerPresets.h"
#include "platform/IPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
const QString kCustomText = QStringLiteral("自定义");
// Indexed like m_sliders: entry 0 labels the preamp and entry i labels arrEqBands[i - 1], so there
// must be a text for every slider.
const QStringList kBandTexts = {
    QStringLiteral("预放"), QStringLiteral("31"),  QStringLiteral("62"), QStringLiteral("125"),
    QStringLiteral("250"),  QStringLiteral("500"), QStringLiteral("1k"), QStringLiteral("2k"),
    QStringLiteral("4k"),   QStringLiteral("8k"),  QStringLiteral("16k")};

// Rounds instead of cutting off, since a product such as db * 10 can land just under a whole
// number and would lose a step. 3.26 dB gives 33 steps.
int StepsOf(double db)
{
    return static_cast<int>(std::lround(db * CSoundDlg::kStepsPerDb));
}

// Divides as double to keep the tenths: 33 steps read "3.3", and -5 read "-0.5".
QString DbText(int steps)
{
    return QString::number(static_cast<double>(steps) / CSoundDlg::kStepsPerDb, 'f', 1);
}
} // namespace

CSoundDlg::CSoundDlg(const CSoundSettings& settings, IPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_settings(settings)
{
    setObjectName(QStringLiteral("soundDialog"));
    setWindowTitle(QStringLiteral("音效"));
    // The controls must exist before ShowSettings, which uses their pointers unchecked.
    CreateControls();
    ShowSettings();
}

void CSoundDlg::CreateControls()
{
    auto* layout = new QVBoxLayout(this);

    auto* gainGroup = new QGroupBox(QStringLiteral("回放增益"), this);
    auto* gainLayout = new QHBoxLayout(gainGroup);
    gainLayout->addWidget(new QLabel(QStringLiteral("模式:"), gainGroup));
    m_modeBox = new QComboBox(gainGroup);
    m_modeBox->setObjectName(QStringLiteral("soundReplayGainMode"));
    // In the order of the settings' numbers.
    m_modeBox->addItems({QStringLiteral("关闭"), QStringLiteral("音轨"), QStringLiteral("专辑"),
                         QStringLiteral("自动")});
    gainLayout->addWidget(m_modeBox);
    gainLayout->addSpacing(12);
    gainLayout->addWidget(new QLabel(QStringLiteral("无标签歌曲预增益:"), gainGroup));
    m_preampBox = new QDoubleSpinBox(gainGroup);
    m_preampBox->setObjectName(QStringLiteral("soundPreamp"));
    m_preampBox->setRange(-CSoundSettings::kMaxDb, CSoundSettings::kMaxDb);
    m_preampBox->setSingleStep(0.5);
    m_preampBox->setDecimals(1);
    m_preampBox->setSuffix(QStringLiteral(" dB"));
    gainLayout->addWidget(m_preampBox);
    gainLayout->addStretch();
    layout->addWidget(gainGroup);

    auto* eqGroup = new QGroupBox(QStringLiteral("均衡器"), this);
    auto* eqLayout = new QVBoxLayout(eqGroup);
    auto* top = new QHBoxLayout;
    m_eqCheck = new QCheckBox(QStringLiteral("启用"), eqGroup);
    m_eqCheck->setObjectName(QStringLiteral("soundEqEnabled"));
    top->addWidget(m_eqCheck);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("预设:"), eqGroup));
    m_presetBox = new QComboBox(eqGroup);
    m_presetBox->setObjectName(QStringLiteral("soundEqPreset"));
    top->addWidget(m_presetBox);
    m_importButton = new QPushButton(QStringLiteral("导入..."), eqGroup);
    m_importButton->setObjectName(QStringLiteral("soundEqImport"));
    // Push buttons in a dialog are auto-default, so Enter could open the file picker while this
    // one has the focus; Enter is left to the close button.
    m_importButton->setAutoDefault(false);
    top->addWidget(m_importButton);
    top->addStretch();
    eqLayout->addLayout(top);

    auto* bands = new QGridLayout;
    for (int i = 0; i < static_cast<int>(m_sliders.size()); ++i) {
        m_values[i] = new QLabel(eqGroup);
        m_values[i]->setAlignment(Qt::AlignCenter);
        m_values[i]->setMinimumWidth(34);
        bands->addWidget(m_values[i], 0, i, Qt::AlignHCenter);
        QSlider* slider = new QSlider(Qt::Vertical, eqGroup);
        slider->setObjectName(QStringLiteral("soundEqSlider%1").arg(i));
        slider->setRange(StepsOf(-CSoundSettings::kMaxDb), StepsOf(CSoundSettings::kMaxDb));
        // With 10 steps per dB, a page step moves 1 dB and an arrow key, at Qt's single step of 1,
        // moves 0.1 dB.
        slider->setPageStep(StepsOf(1.0));
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setTickInterval(StepsOf(6.0));
        slider->setMinimumHeight(120);
        // A drag is taken when the slider is let go: each change plays the sound again.
        slider->setTracking(false);
        bands->addWidget(slider, 1, i, Qt::AlignHCenter);
        auto* name = new QLabel(kBandTexts[i], eqGroup);
        bands->addWidget(name, 2, i, Qt::AlignHCenter);
        m_sliders[i] = slider;
        connect(slider, &QSlider::valueChanged, this, &CSoundDlg::OnSliderMoved);
        // Without tracking, valueChanged stays silent during a drag, so sliderMoved keeps the
        // number above the slider current. It changes only the label; m_settings waits for the
        // release.
        connect(slider, &QSlider::sliderMoved, m_values[i],
                [label = m_values[i]](int value) { label->setText(DbText(value)); });
    }
    bands->setColumnMinimumWidth(0, 40);
    eqLayout->addLayout(bands);
    layout->addWidget(eqGroup);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_closeButton = new QPushButton(QStringLiteral("关闭"), this);
    m_closeButton->setObjectName(QStringLiteral("soundClose"));
    m_closeButton->setDefault(true);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);

    // Connected only after the boxes are filled: adding the first items moves the mode box from -1
    // to 0, and OnReplayGainChanged would then overwrite m_settings with the controls' starting
    // values.
    connect(m_modeBox, &QComboBox::currentIndexChanged, this, &CSoundDlg::OnReplayGainChanged);
    connect(m_preampBox, &QDoubleSpinBox::valueChanged, this, &CSoundDlg::OnReplayGainChanged);
    connect(m_eqCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (m_showing)
            return;
        m_settings.bEqualizer = on ? 1 : 0;
        Changed();
    });
    // activated fires only for a user's choice, unlike currentIndexChanged, so refilling the list
    // or setting its index from code applies no preset.
    connect(m_presetBox, &QComboBox::activated, this, &CSoundDlg::OnPresetChosen);
    connect(m_importButton, &QPushButton::clicked, this, &CSoundDlg::OnImport);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Item 0 is the custom entry, which OnPresetChosen and OnSliderMoved rely on. Clearing also drops
// a name that ShowSettings added for itself.
void CSoundDlg::FillPresets()
{
    m_presetBox->clear();
    m_presetBox->addItem(kCustomText);
    for (const EqualizerPreset& preset : CEqualizerPresets::All())
        m_presetBox->addItem(preset.name);
    for (const auto& [name, values] : m_imported)
        m_presetBox->addItem(name);
}

void CSoundDlg::ShowSettings()
{
    m_showing = true;
    // A number outside the list is shown as the nearest mode; m_settings keeps it until a
    // ReplayGain control is changed.
    m_modeBox->setCurrentIndex(std::clamp(m_settings.nReplayGain, 0, CSoundSettings::kLastMode));
    m_preampBox->setValue(m_settings.dPreamp);
    m_eqCheck->setChecked(m_settings.bEqualizer != 0);
    FillPresets();
    // A preset of an earlier import is not known any more, but its name still tells the bands.
    int index = m_presetBox->findText(m_settings.strEqPreset);
    if (!m_settings.strEqPreset.isEmpty() && index < 0) {
        m_presetBox->addItem(m_settings.strEqPreset);
        index = m_presetBox->count() - 1;
    }
    m_presetBox->setCurrentIndex(m_settings.strEqPreset.isEmpty() ? 0 : index);
    for (int i = 0; i < static_cast<int>(m_sliders.size()); ++i) {
        const double db = i == 0 ? m_settings.dEqPreamp : m_settings.arrEqBands[i - 1];
        m_sliders[i]->setValue(StepsOf(db));
        // Read back from the slider, which holds its value within its range, so the text matches
        // where the handle stands.
        m_values[i]->setText(DbText(m_sliders[i]->value()));
    }
    m_showing = false;
}

void CSoundDlg::OnReplayGainChanged()
{
    if (m_showing)
        return;
    // Serves both ReplayGain controls, so it stores both values whichever one changed. The list
    // index is the mode's number.
    m_settings.nReplayGain = m_modeBox->currentIndex();
    m_settings.dPreamp = m_preampBox->value();
    Changed();
}

void CSoundDlg::OnSliderMoved()
{
    if (m_showing)
        return;
    // Every slider is read, not just the one moved, so all bands take on whole steps: a preset's
    // 3.26 dB, shown as 33 steps, is stored as 3.3 once any slider moves.
    for (int i = 0; i < static_cast<int>(m_sliders.size()); ++i) {
        const double db = static_cast<double>(m_sliders[i]->value()) / kStepsPerDb;
        (i == 0 ? m_settings.dEqPreamp : m_settings.arrEqBands[i - 1]) = db;
        m_values[i]->setText(DbText(m_sliders[i]->value()));
    }
    // Bands of the user's own are no preset any more.
    m_settings.strEqPreset.clear();
    m_presetBox->setCurrentIndex(0);
    Changed();
}

void CSoundDlg::OnPresetChosen(int index)
{
    const QString name = m_presetBox->itemText(index);
    // Item 0 has no bands to apply, and findText gives -1 for a name not in the list. Choosing the
    // current preset again changes nothing, so nobody is told.
    if (index <= 0 || name == m_settings.strEqPreset)
        return;
    if (const EqualizerPreset* preset = CEqualizerPresets::Find(name)) {
        m_settings.dEqPreamp = preset->preampDb;
        for (int band = 0; band < CSoundSettings::kBandCount; ++band)
            m_settings.arrEqBands[band] = preset->gainsDb[band];
    } else {
        for (const auto& [importedName, values] : m_imported) {
            if (importedName != name)
                continue;
            m_settings.dEqPreamp = values[0];
            // values holds the preamp first, so the bands start one place further on.
            std::copy(values.begin() + 1, values.end(), m_settings.arrEqBands.begin());
            break;
        }
    }
    m_settings.strEqPreset = name;
    // Choosing a preset means wanting to hear it.
    m_settings.bEqualizer = 1;
    // Moves the sliders to the new bands with the slots muted, which is why Changed has to be
    // called here as well.
    ShowSettings();
    Changed();
}

void CSoundDlg::OnImport()
{
    const QString path =
        m_prompts.OpenFile(this, QStringLiteral("Winamp 均衡器预设(*.eqf *.EQF *.q1)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    // A preset file is a few hundred bytes; a library of many stays well below this.
    constexpr qint64 kLargest = 1 << 20;
    // A file that cannot be opened gives an empty list and so ends in the same warning as one
    // without presets.
    const QList<EqualizerPreset> presets = file.open(QIODevice::ReadOnly)
                                               ? CEqfFile::Parse(file.read(kLargest))
                                               : QList<EqualizerPreset>{};
    if (presets.isEmpty()) {
        m_prompts.Message(this, QStringLiteral("这不是 Winamp 均衡器预设文件:\n") + path,
                          QStringLiteral("音效"), IPrompts::Icon::Warning);
        return;
    }
    QString first;
    for (const EqualizerPreset& preset : presets) {
        // A nameless preset goes by its file's name without the last suffix: "rock.v2.eqf" gives
        // "rock.v2".
        const QString name =
            preset.name.isEmpty() ? QFileInfo(path).completeBaseName() : preset.name;
        std::array<double, CSoundSettings::kBandCount + 1> values{};
        values[0] = preset.preampDb;
        std::copy(preset.gainsDb.begin(), preset.gainsDb.end(), values.begin() + 1);
        m_imported.append({name, values});
        if (first.isEmpty())
            first = name;
    }
    // Cleared so that OnPresetChosen does not take the import for the current preset and stop.
    // That matters when the settings still name a preset from an earlier import and its file is
    // imported again.
    m_settings.strEqPreset.clear();
    // The list must hold the new names before findText can turn the first one into an index.
    FillPresets();
    OnPresetChosen(m_presetBox->findText(first));
}

// Callers update m_settings first, since listeners get it as it stands.
void CSoundDlg::Changed()
{
    emit settingsChanged(m_settings);
}
