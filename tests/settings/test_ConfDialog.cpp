/*
 * Drives the settings dialog through its real widgets, by mouse and keyboard, and checks which
 * edits reach the settings it hands back. A test fills in the given settings, opens the dialog,
 * changes controls, presses Apply or closes, then compares Settings(), the recorded messages and
 * the autostart entry on disk. Apply takes the boxes even when it refuses the interval, while
 * closing takes nothing. Message boxes go to a fake that records them, and the autostart folder
 * lies in a temporary configuration folder.
 */
#include "platform/DialogLayout.h"
#include "settings/CConfDialog.h"
#include "settings/CSpinButton.h"
#include "support/FakePrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace
{
const QString kNotANumber = QStringLiteral("“请填入一个正整数。”");
const QString kOutOfRange = QStringLiteral("“请填入一个在100和10000之间的整数。”");

using DialogLayout::Rect;

// The settings with the four fields the dialog edits; the others must come back as given.
CSettings Given(bool autoRun, bool lastSong, bool animated, quint32 delays)
{
    CSettings settings;
    // These three have no control in the dialog. Giving them values lets a comparison of the whole
    // settings cover them too.
    settings.nPlayMode = 2;
    settings.nVolume = 640;
    settings.strLastSong = QStringLiteral("/music/上次.mp3");
    settings.bAutoRun = autoRun;
    settings.bLastSongFunctional = lastSong;
    settings.bAnimated = animated;
    settings.nDelays = delays;
    return settings;
}

// Owns the dialog and what it depends on. A test sets given before calling Open, because later
// changes to it do not reach a dialog that is already open.
class ConfDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }
    void TearDown() override
    {
        // The dialog goes first, while the temporary configuration folder is still the one in
        // force.
        dialog.reset();
        qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    }

    // Builds the dialog from given and shows it. A second call replaces the first dialog, so
    // references and widget pointers taken from the earlier one must not be used any more.
    CConfDialog& Open()
    {
        dialog = std::make_unique<CConfDialog>(given, prompts,
                                               CAutoRun(QCoreApplication::applicationFilePath()));
        dialog->show();
        // Focus and simulated input need a window that is really on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }

    // Finds a button by object name in the current dialog; a name that does not exist gives null.
    QPushButton* Button(const char* name)
    {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Clicks the real button, so the test takes the same path as a user.
    void Apply() { QTest::mouseClick(Button("applyButton"), Qt::LeftButton); }
    QString EntryPath() const
    {
        return m_config.path() + QStringLiteral("/autostart/澜岫音乐伴侣.desktop");
    }
    // Puts a plain file where the autostart folder belongs, so no entry can be written. It must
    // run while that folder does not exist yet. A failed assertion leaves just this helper, not
    // the calling test.
    void BlockAutostartFolder()
    {
        QFile blocker(m_config.path() + QStringLiteral("/autostart"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    // What the dialog is opened with; it edits a copy.
    CSettings given;
    FakePrompts prompts;
    std::unique_ptr<CConfDialog> dialog;

private:
    QTemporaryDir m_config;
    QByteArray m_oldConfigHome;
};
} // namespace

TEST_F(ConfDialogTest, ShowsItsTemplate)
{
    CConfDialog& d = Open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("配置"));
    EXPECT_EQ(d.size(), Rect(0, 0, 214, 154).size());
    // One expected control. A null text means the text is not compared, as for the edit field, the
    // arrows and the group box.
    struct Control
    {
        const char* name;
        const char* text;
        QRect place;
    };
    const Control controls[] = {
        {"autoRunCheck", "开机启动", Rect(8, 6, 48, 10)},
        {"tagTitlesCheck", "歌曲名称显示标签信息", Rect(100, 6, 110, 10)},
        {"lastSongCheck", "自动播放上次最后一曲音乐", Rect(8, 19, 112, 10)},
        {"animatedCheck", "托盘动画", Rect(8, 35, 48, 10)},
        {"delaysEdit", nullptr, Rect(161, 35, 25, 12)},
        {"delaysSpin", nullptr, Rect(185, 35, 9, 11)},
        {"applyButton", "应用", Rect(24, 140, 50, 14)},
        {"closeButton", "关闭", Rect(135, 140, 50, 14)},
        {"moreGroup", nullptr, Rect(4, 53, 210, 86)},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        auto* widget = d.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.place);
        // The cast gives null for widgets that are not buttons or check boxes. The group box is
        // one of these, so its title is checked separately below.
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && c.text) {
            EXPECT_EQ(button->text(), QString::fromUtf8(c.text));
        }
    }
    EXPECT_EQ(d.findChild<QGroupBox*>(QStringLiteral("moreGroup"))->title(),
              QStringLiteral("更多功能---敬请关注"));
    // Labels are looked up by their text, so their order does not matter and further labels are
    // allowed.
    QStringList texts;
    for (QLabel* label : d.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("图标摇摆间隔：")));
    EXPECT_TRUE(texts.contains(QStringLiteral("4、音乐游乐场，让音乐不仅仅是音乐")));
    // A default button would take Return pressed in the interval field, and
    // EnterOutsideTheButtonsValidatesAndClosesWithoutApplying relies on that not happening.
    EXPECT_FALSE(Button("applyButton")->isDefault());
    EXPECT_FALSE(Button("closeButton")->isDefault());
}

TEST_F(ConfDialogTest, OpensWithThePlayersValues)
{
    given = Given(true, false, true, 2500);
    CConfDialog& d = Open();
    EXPECT_TRUE(d.AutoRunCheck()->isChecked());
    EXPECT_FALSE(d.LastSongCheck()->isChecked());
    EXPECT_TRUE(d.AnimatedCheck()->isChecked());
    EXPECT_EQ(d.DelaysEdit()->text(), QStringLiteral("2500"));
    EXPECT_EQ(d.DelaysSpin()->Pos(), 2500);
    // The dialog mirrors these boxes in integer members, 1 for ticked and 0 for clear.
    EXPECT_EQ(d.m_nAutoRunCheck, 1);
    EXPECT_EQ(d.m_nLastSongCheck, 0);
}

TEST_F(ConfDialogTest, TagTitlesOpenAsGivenAndApplyTakesThem)
{
    for (const bool tagTitles : {false, true}) {
        SCOPED_TRACE(tagTitles);
        // The interval of 300 is within the range, so Apply leaves it as it is and the tag title
        // flag should be the one difference.
        given = Given(false, false, false, 300);
        given.bTagTitles = tagTitles;
        CConfDialog& d = Open();
        EXPECT_EQ(d.TagTitlesCheck()->isChecked(), tagTitles);
        d.TagTitlesCheck()->setChecked(!tagTitles);
        Apply();
        CSettings expected = given;
        expected.bTagTitles = !tagTitles;
        EXPECT_EQ(d.Settings(), expected);
    }
}

TEST_F(ConfDialogTest, FirstRunShowsZeroAndApplyKeepsTheIntervalButTakesTheBoxes)
{
    // given is untouched here, so its interval is 0, which lies below the allowed range. The field
    // shows the 0 as it is, while the arrows' position is held at the lower end, 100.
    CConfDialog& d = Open();
    EXPECT_EQ(d.DelaysEdit()->text(), QStringLiteral("0"));
    EXPECT_EQ(d.DelaysSpin()->Pos(), 100);
    d.LastSongCheck()->setChecked(true);
    d.AnimatedCheck()->setChecked(true);
    Apply();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, kOutOfRange);
    EXPECT_EQ(prompts.messages[0].icon, IPrompts::Icon::Warning);
    // The interval is refused and stays 0, yet the two boxes below are taken in the same Apply.
    EXPECT_EQ(d.Settings().nDelays, 0u);
    EXPECT_TRUE(d.Settings().bLastSongFunctional);
    EXPECT_TRUE(d.Settings().bAnimated);
    EXPECT_TRUE(d.isVisible());
}

TEST_F(ConfDialogTest, IntervalIsCheckedOnApply)
{
    struct Case
    {
        const char* text;
        const QString* message; // nullptr: accepted
        quint32 applied;        // the interval afterwards (it starts at 700)
    };
    // Both ends of the range are accepted. A number too big for 32 bits still counts as a number
    // and is out of range. Blanks around the digits are dropped, but a blank, a comma or a sign
    // among them makes the text no number.
    const Case cases[] = {
        {"100", nullptr, 100},         {"10000", nullptr, 10000},
        {"99", &kOutOfRange, 700},     {"10001", &kOutOfRange, 700},
        {"0", &kOutOfRange, 700},      {"99999999999", &kOutOfRange, 700},
        {" \t2500\t ", nullptr, 2500}, {"", &kNotANumber, 700},
        {"   ", &kNotANumber, 700},    {"-5", &kNotANumber, 700},
        {"+5", &kNotANumber, 700},     {"12a", &kNotANumber, 700},
        {"1 000", &kNotANumber, 700},  {"1,000", &kNotANumber, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case opens a new dialog at 700, so a refused text shows as 700 afterwards and no
        // case depends on the one before.
        given.nDelays = 700;
        prompts.messages.clear();
        CConfDialog& d = Open();
        // setText puts in text that typing would not admit, such as 12a, so the check made by
        // Apply is reached.
        d.DelaysEdit()->setText(QString::fromUtf8(c.text));
        Apply();
        EXPECT_EQ(d.Settings().nDelays, c.applied);
        if (c.message == nullptr) {
            EXPECT_TRUE(prompts.messages.empty());
            continue;
        }
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, *c.message);
        EXPECT_TRUE(prompts.messages[0].caption.isEmpty()) << "the application's name";
        // The case's pointer is compared, not its text, so cases must point at the two constants
        // above.
        EXPECT_EQ(prompts.messages[0].icon,
                  c.message == &kOutOfRange ? IPrompts::Icon::Warning : IPrompts::Icon::None);
        // After a refusal the whole text is selected and the field has the focus, ready to be
        // typed over.
        EXPECT_EQ(d.DelaysEdit()->selectedText(), d.DelaysEdit()->text());
        EXPECT_EQ(QApplication::focusWidget(), d.DelaysEdit());
        EXPECT_TRUE(d.isVisible());
    }
}

TEST_F(ConfDialogTest, ArrowsStepWithinTheRangeWithoutSeparators)
{
    // Starting at 999 makes one step cross into four digits, where a thousands separator would
    // appear. Apply would refuse such a text, as the 1,000 case above shows.
    given.nDelays = 999;
    CConfDialog& d = Open();
    auto* up = d.DelaysSpin()->findChild<QWidget*>(QStringLiteral("spinUp"));
    auto* down = d.DelaysSpin()->findChild<QWidget*>(QStringLiteral("spinDown"));
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(d.DelaysEdit()->text(), QStringLiteral("1000"));
    Apply();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(d.Settings().nDelays, 1000u);

    // A number typed in the range is where the arrows go on from; the keys step too.
    d.DelaysEdit()->setText(QStringLiteral("5000"));
    // The step starts from the typed 5000, not from the 1000 the arrows last reached. It gives
    // 4999, and the two key presses then lead to 5001.
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(d.DelaysEdit()->text(), QStringLiteral("4999"));
    d.DelaysEdit()->setFocus();
    QTest::keyClick(d.DelaysEdit(), Qt::Key_Up);
    QTest::keyClick(d.DelaysEdit(), Qt::Key_Up);
    EXPECT_EQ(d.DelaysEdit()->text(), QStringLiteral("5001"));

    // The ends of the range hold.
    d.DelaysEdit()->setText(QStringLiteral("10000"));
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(d.DelaysEdit()->text(), QStringLiteral("10000"));
    d.DelaysEdit()->setText(QStringLiteral("100"));
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(d.DelaysEdit()->text(), QStringLiteral("100"));
}

TEST_F(ConfDialogTest, TypingAdmitsDigitsOnly)
{
    CConfDialog& d = Open();
    d.DelaysEdit()->clear();
    // Sent as key presses, so the field can drop the letter, the blank and the minus sign one by
    // one, leaving 123.
    QTest::keyClicks(d.DelaysEdit(), QStringLiteral("1a2 -3"));
    EXPECT_EQ(d.DelaysEdit()->text(), QStringLiteral("123"));
}

TEST_F(ConfDialogTest, CloseAppliesNothing)
{
    // Everything starts cleared and the interval at 300, so an edit that leaked through on closing
    // would show.
    given = Given(false, false, false, 300);
    CConfDialog& d = Open();
    d.AutoRunCheck()->setChecked(true);
    d.LastSongCheck()->setChecked(true);
    d.AnimatedCheck()->setChecked(true);
    d.DelaysEdit()->setText(QStringLiteral("900"));
    QSignalSpy finished(&d, &QDialog::finished);
    QTest::mouseClick(Button("closeButton"), Qt::LeftButton);
    EXPECT_EQ(finished.size(), 1);
    // The result is Rejected, which tells the caller that the dialog was not accepted.
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Rejected);
    EXPECT_FALSE(d.Settings().bAutoRun);
    EXPECT_FALSE(d.Settings().bLastSongFunctional);
    EXPECT_FALSE(d.Settings().bAnimated);
    EXPECT_EQ(d.Settings().nDelays, 300u);
    EXPECT_FALSE(QFile::exists(EntryPath()));
}

TEST_F(ConfDialogTest, ApplyHandsBackTheGivenSettingsWithItsFourFieldsEdited)
{
    given = Given(false, false, false, 300);
    CConfDialog& d = Open();
    // Before the first Apply the settings handed back equal those given.
    EXPECT_EQ(d.Settings(), given);
    d.AutoRunCheck()->setChecked(true);
    d.LastSongCheck()->setChecked(true);
    d.AnimatedCheck()->setChecked(true);
    d.DelaysEdit()->setText(QStringLiteral("900"));
    Apply();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(d.Settings(), Given(true, true, true, 900));

    // The second Apply builds on the first: the two boxes left alone stay on, and just the
    // animation and the interval change.
    d.AnimatedCheck()->setChecked(false);
    d.DelaysEdit()->setText(QStringLiteral("150"));
    Apply();
    EXPECT_EQ(d.Settings(), Given(true, true, false, 150));
}

TEST_F(ConfDialogTest, EnterOutsideTheButtonsValidatesAndClosesWithoutApplying)
{
    given.nDelays = 300;
    CConfDialog& d = Open();
    d.AnimatedCheck()->setChecked(true);
    // 50 is below the range, so Return brings up the message and the dialog stays open.
    d.DelaysEdit()->setText(QStringLiteral("50"));
    d.DelaysEdit()->setFocus();
    QTest::keyClick(d.DelaysEdit(), Qt::Key_Return);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, kOutOfRange);
    EXPECT_TRUE(d.isVisible());

    QSignalSpy finished(&d, &QDialog::finished);
    // A valid number lets Return close the dialog, but closing is not applying: the interval stays
    // 300 instead of 800 and the animation stays off.
    d.DelaysEdit()->setText(QStringLiteral("800"));
    QTest::keyClick(d.DelaysEdit(), Qt::Key_Return);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.Settings().nDelays, 300u);
    EXPECT_FALSE(d.Settings().bAnimated);
}

TEST_F(ConfDialogTest, EnterOnAFocusedButtonPressesIt)
{
    given.nDelays = 300;
    CConfDialog& d = Open();
    d.AnimatedCheck()->setChecked(true);
    // With the focus on the button, Return acts as a click on it: the settings are taken and the
    // dialog stays open.
    Button("applyButton")->setFocus();
    QTest::keyClick(Button("applyButton"), Qt::Key_Return);
    EXPECT_TRUE(d.Settings().bAnimated);
    EXPECT_TRUE(d.isVisible());
}

TEST_F(ConfDialogTest, StartWithTheSessionIsWrittenOnEveryApplyAndDeletedWhenCleared)
{
    // The interval is 0 here, so each Apply also refuses it with a message. The autostart entry is
    // still written and deleted, which shows that the two do not depend on each other.
    CConfDialog& d = Open();
    d.AutoRunCheck()->setChecked(true);
    Apply();
    EXPECT_TRUE(QFile::exists(EntryPath()));
    EXPECT_TRUE(d.Settings().bAutoRun);
    EXPECT_EQ(d.m_nAutoRunCheck, 1);

    // Written again, as it is, by the next Apply.
    QFile::remove(EntryPath());
    Apply();
    EXPECT_TRUE(QFile::exists(EntryPath()));
    EXPECT_TRUE(d.Settings().bAutoRun);

    d.AutoRunCheck()->setChecked(false);
    Apply();
    EXPECT_FALSE(QFile::exists(EntryPath()));
    EXPECT_FALSE(d.Settings().bAutoRun);
    EXPECT_EQ(d.m_nAutoRunCheck, 0);
}

TEST_F(ConfDialogTest, FailedAutostartChangesLeaveTheFlags)
{
    // Clearing with no entry on disk: nothing deleted, the player still believes it is on.
    given.bAutoRun = true;
    // No entry was ever written in this folder, so Remove fails and both the setting and its
    // mirror keep their old value.
    CConfDialog& d = Open();
    d.AutoRunCheck()->setChecked(false);
    Apply();
    EXPECT_TRUE(d.Settings().bAutoRun);
    EXPECT_EQ(d.m_nAutoRunCheck, 1);

    // Ticking when the entry cannot be written.
    given.bAutoRun = false;
    BlockAutostartFolder();
    // This destroys the first dialog, so d must not be used from here on.
    CConfDialog& again = Open();
    again.AutoRunCheck()->setChecked(true);
    Apply();
    // The box is ticked, but the write failed, so the setting stays off and matches what is on
    // disk.
    EXPECT_FALSE(again.Settings().bAutoRun);
    EXPECT_EQ(again.m_nAutoRunCheck, 0);
}
