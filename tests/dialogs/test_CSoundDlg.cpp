// The box 音效...: what each control changes in the sound settings, told at once.
#include "dialogs/CSoundDlg.h"

#include "audio/CEqualizerPresets.h"
#include "support/FakePrompts.h"
#include "support/TempDirTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

namespace
{
class SoundDlgTest : public TempDirTest
{
protected:
    // Uses EXPECT because ASSERT cannot return from a function that has a result. A wrong name is
    // therefore reported, but the null pointer still goes back to the caller.
    template <typename T> T* Child(const char* name)
    {
        T* child = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Slider 0 is the preamp and sliders 1 to 10 are the bands, so band index b belongs to slider
    // b + 1. Positions are tenths of a decibel.
    QSlider* Slider(int i)
    {
        return dialog.findChild<QSlider*>(QStringLiteral("soundEqSlider%1").arg(i));
    }
    // The settings the last change told.
    CSoundSettings Told() const
    {
        // Every signal carries the complete settings, so the last one is enough. Before any signal
        // this gives default settings rather than reading from an empty list.
        return told.isEmpty() ? CSoundSettings() : told.last().at(0).value<CSoundSettings>();
    }
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
    // user, so the helper emits it to act like a real pick. The ASSERT leaves only this helper;
    // the calling test runs on.
    void Choose(QComboBox* box, const QString& text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // Members are built in this order: the dialog is handed prompts, and the spy needs an existing
    // dialog to connect to.
    FakePrompts prompts;
    CSoundDlg dialog{CSoundSettings(), prompts};
    QSignalSpy told{&dialog, &CSoundDlg::settingsChanged};
};

TEST_F(SoundDlgTest, APresetSetsItsBandsAndTurnsTheEqualizerOn)
{
    auto* presets = Child<QComboBox>("soundEqPreset");
    for (const char* name : {"流行", "摇滚", "古典", "爵士", "舞曲", "人声", "重低音"})
        EXPECT_GE(presets->findText(QString::fromUtf8(name)), 0) << name;

    Choose(presets, QStringLiteral("摇滚"));
    const EqualizerPreset& rock = *CEqualizerPresets::Find(QStringLiteral("摇滚"));
    const CSoundSettings settings = Told();
    EXPECT_EQ(settings.strEqPreset, rock.name);
    EXPECT_EQ(settings.bEqualizer, 1);
    EXPECT_DOUBLE_EQ(settings.dEqPreamp, rock.preampDb);
    for (int band = 0; band < 10; ++band) {
        EXPECT_DOUBLE_EQ(settings.arrEqBands[band], rock.gainsDb[band]) << band;
        EXPECT_EQ(Slider(band + 1)->value(), std::lround(rock.gainsDb[band] * 10)) << band;
    }
    EXPECT_TRUE(Child<QCheckBox>("soundEqEnabled")->isChecked());
}

TEST_F(SoundDlgTest, MovingASliderMakesTheBandsTheUsersOwn)
{
    Choose(Child<QComboBox>("soundEqPreset"), QStringLiteral("古典"));
    // Third band, index 2: position -75 stands for -7.5 dB. A preset was chosen first so that
    // there is a name for this move to clear and a selection to fall back to entry 0.
    Slider(3)->setValue(-75);
    const CSoundSettings settings = Told();
    EXPECT_DOUBLE_EQ(settings.arrEqBands[2], -7.5);
    EXPECT_TRUE(settings.strEqPreset.isEmpty());
    EXPECT_EQ(Child<QComboBox>("soundEqPreset")->currentIndex(), 0);
    // The preamp slider is the first.
    Slider(0)->setValue(30);
    EXPECT_DOUBLE_EQ(Told().dEqPreamp, 3.0);
}

TEST_F(SoundDlgTest, ReplayGainModeAndPreamp)
{
    Child<QComboBox>("soundReplayGainMode")->setCurrentIndex(3);
    EXPECT_EQ(Told().nReplayGain, 3);
    Child<QDoubleSpinBox>("soundPreamp")->setValue(-4.5);
    EXPECT_DOUBLE_EQ(Told().dPreamp, -4.5);
    Child<QCheckBox>("soundEqEnabled")->setChecked(true);
    EXPECT_EQ(Told().bEqualizer, 1);
    // Switching the equalizer on must not lose the mode set earlier, which shows that changes add
    // up in one set of settings.
    EXPECT_EQ(Told().nReplayGain, 3);
}

TEST_F(SoundDlgTest, ImportsAWinampPresetFile)
{
    QByteArray file("Winamp EQ library file v1.1\x1a!--", 31);
    QByteArray name("Laptop speakers");
    name.resize(257, '\0');
    file += name;
    for (const char value : {0, 63, 16, 47, 31, 32, 8, 55, 1, 62, 40})
        file.append(value);
    prompts.filesToOpen.push_back(Write(QStringLiteral("laptop.EQF"), file));
    Child<QPushButton>("soundEqImport")->click();
    const CSoundSettings settings = Told();
    EXPECT_EQ(settings.strEqPreset, QStringLiteral("Laptop speakers"));
    EXPECT_DOUBLE_EQ(settings.arrEqBands[0], 12.0);
    EXPECT_DOUBLE_EQ(settings.arrEqBands[1], -12.0);
    EXPECT_NEAR(settings.dEqPreamp, -3.2, 1e-6);
    EXPECT_EQ(Child<QComboBox>("soundEqPreset")->currentText(), settings.strEqPreset);

    // Not such a file: said so, nothing changes.
    const qsizetype before = told.size();
    prompts.filesToOpen.push_back(Write(QStringLiteral("other.EQF"), "not a preset"));
    Child<QPushButton>("soundEqImport")->click();
    // No further signal means that the settings were left alone. The single message belongs to the
    // rejected file, so the successful import before it showed none.
    EXPECT_EQ(told.size(), before);
    ASSERT_EQ(prompts.messages.size(), 1u);
}

// Builds its own dialog, since the fixture's one starts from default settings. The last comparison
// covers the whole struct, so merely showing the settings must not round or reset a value,
// including the -3.3 that the slider shows as -33.
TEST(SoundDlgShow, ShowsTheSettingsItWasGiven)
{
    CSoundSettings settings;
    settings.nReplayGain = 2;
    settings.dPreamp = 1.5;
    settings.bEqualizer = 1;
    settings.arrEqBands[9] = -3.3;
    settings.strEqPreset = QStringLiteral("导入的预设");
    FakePrompts prompts;
    CSoundDlg dialog(settings, prompts);
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("soundReplayGainMode"))->currentIndex(),
              2);
    EXPECT_DOUBLE_EQ(dialog.findChild<QDoubleSpinBox*>(QStringLiteral("soundPreamp"))->value(),
                     1.5);
    EXPECT_EQ(dialog.findChild<QSlider*>(QStringLiteral("soundEqSlider10"))->value(), -33);
    // A preset imported earlier is gone, but its name still stands for the bands.
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("soundEqPreset"))->currentText(),
              settings.strEqPreset);
    EXPECT_EQ(dialog.Settings(), settings);
}
} // namespace
