/*
 * Starts the main window and compares it with fixed expectations: where each control sits and what
 * it says, the idle state after start-up, the volume label and the ways of closing. Controls are
 * reached in two ways, by object name through findChild or through the test seam that opens the
 * window's members. Start gives a test its window, while Restart is used where one test needs
 * several in turn. The closing test also looks at the files in the program folder, because ending
 * the window has to write the playlist and the settings.
 */
#include "PlayerFixture.h"

#include "app/CAdjustProgress.h"
#include "controls/CScrollStatic.h"
#include "platform/DialogLayout.h"
#include "shell/CShyStatic.h"
#include "support/SonviraDlgTestSeam.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QTest>

namespace
{
using DialogLayout::Rect;
struct ControlCase
{
    const char* name;
    const char* text; // nullptr: no text to check
    QRect place;
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class SonviraDlgTest : public PlayerFixture
{
};

// The widget's class decides where its text is read from. A widget of another class gives an empty
// string, which cannot be told from a text that is really empty, so cases without a text use
// nullptr.
QString TextOf(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* scroll = qobject_cast<CScrollStatic*>(widget))
        return scroll->Text();
    return QString();
}
} // namespace

TEST_F(SonviraDlgTest, EveryControlSitsAtItsPlaceWithItsText)
{
    CSonviraDlg& window = Start();
    const ControlCase cases[] = {
        {"titleLabel", "单击此处打开文件...", Rect(4, 8, 76, 12)},
        {"pauseButton", "暂停", Rect(6, 39, 18, 14)},
        {"stopButton", "停止", Rect(26, 39, 18, 14)},
        {"volumeSlider", nullptr, Rect(103, 38, 77, 15)},
        {"muteButton", "静音", Rect(85, 39, 20, 14)},
        {"volumeLabel", nullptr, Rect(185, 43, 23, 8)},
        {"timeLabel", "00:00/00:00", Rect(207, 27, 44, 8)},
        {"songList", nullptr, Rect(0, 76, 257, 160)},
        {"addButton", "添加", Rect(4, 60, 19, 14)},
        {"progressBar", nullptr, Rect(3, 28, 199, 7)},
        {"modeButton", "精简模式", Rect(207, 41, 50, 14)},
        {"topmostLabel", "      ", Rect(176, 4, 39, 8)},
        {"skinLabel", "          ", Rect(219, 4, 28, 8)},
        {"filterEdit", "", Rect(59, 61, 107, 12)},
        {"deleteButton", "删除", Rect(21, 60, 19, 14)},
        {"clearButton", "清空", Rect(38, 60, 19, 14)},
        {"modeBar", nullptr, Rect(172, 61, 51, 11)},
        {"modeLabel", "手动模式", Rect(223, 62, 33, 8)},
        {"prevButton", "<", Rect(45, 39, 11, 14)},
        {"nextButton", ">", Rect(54, 39, 11, 14)},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* widget = window.findChild<QWidget*>(QString::fromLatin1(c.name));
        // Stops the test at the first missing control, since the lines below dereference the
        // pointer; the trace names the control.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.place);
        // Only nullptr skips the check. An empty string, as for the filter box, is still compared.
        if (c.text) {
            // The expected texts hold Chinese characters and need UTF-8, while the object names
            // are plain ASCII.
            EXPECT_EQ(TextOf(widget), QString::fromUtf8(c.text));
        }
    }
    EXPECT_EQ(window.windowTitle(), QStringLiteral("澜岫音乐伴侣"));
    EXPECT_EQ(window.size(), Rect(0, 0, 260, 237).size());
}

TEST_F(SonviraDlgTest, StartUpLeavesTheWindowIdle)
{
    CSonviraDlg& window = Start();
    EXPECT_FALSE(Seam(window).m_pauseButton->isEnabled());
    EXPECT_FALSE(window.Player().IsPlaying());
    EXPECT_EQ(Seam(window).m_bVisible, 1);
    EXPECT_FALSE(window.Player().IsScanRunning());
    EXPECT_FALSE(Seam(window).m_playbackTick.isActive());
    EXPECT_FALSE(Seam(window).m_traySwing.isActive());
    EXPECT_EQ(Seam(window).m_volume->minimum(), 0);
    EXPECT_EQ(Seam(window).m_volume->maximum(), 1000);
    // The starting volume is not fixed here, only that label and slider agree: a slider at 620
    // would show 62.
    EXPECT_EQ(Seam(window).m_volumeLabel->text(),
              QString::number(Seam(window).m_volume->value() / 10));
    EXPECT_EQ(Seam(window).m_progress->maximum(), 10000);
    EXPECT_EQ(Seam(window).m_modeBar->maximum(), 100);
    EXPECT_EQ(window.TitleText(), QStringLiteral("单击此处打开文件..."));
    auto* list = Seam(window).m_listSongs;
    ASSERT_EQ(list->model()->columnCount(), 4);
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("歌曲名称"));
    EXPECT_EQ(list->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("歌曲路径"));
    EXPECT_EQ(list->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("时长"));
    EXPECT_EQ(list->columnWidth(0), 40);
    EXPECT_EQ(list->columnWidth(1), 100);
    EXPECT_EQ(list->columnWidth(2), 240);
}

TEST_F(SonviraDlgTest, VolumeLabelShowsTheSliderDividedByTen)
{
    CSonviraDlg& window = Start();
    // The division drops the remainder and does not round: 9 and 5 both give 0, and 1000 gives
    // 100.
    const std::pair<int, QString> cases[] = {
        {300, "30"}, {9, "0"}, {0, "0"}, {1000, "100"}, {5, "0"}};
    for (const auto& [position, text] : cases) {
        // QSlider reports only a changed value. Each position differs from the one before it, so
        // from the second case on the label has to be rewritten.
        Seam(window).m_volume->setValue(position);
        EXPECT_EQ(Seam(window).m_volumeLabel->text(), text) << position;
    }
}

TEST_F(SonviraDlgTest, EscapeAndEnterAndCloseEndTheWindowThroughTheDestructionSequence)
{
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
        SCOPED_TRACE(key);
        // Both files are removed first, so that finding them below means they were written since.
        QFile::remove(ProgramFile(QStringLiteral("Default.xpl")));
        QFile::remove(ProgramFile(QStringLiteral("lanxiu.ini")));
        CSonviraDlg& window = Restart();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The spy has to be connected before the key is sent, or it would miss the signal. A count
        // of exactly 1 also rules out a window that ends twice.
        QSignalSpy finished(&window, &QDialog::finished);
        QTest::keyClick(&window, static_cast<Qt::Key>(key));
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(QFile::exists(ProgramFile(QStringLiteral("Default.xpl"))));
        EXPECT_TRUE(QFile::exists(ProgramFile(QStringLiteral("lanxiu.ini"))));
    }
    CSonviraDlg& window = Restart();
    // QDialog turns a close into a reject, and so into finished, only while it is visible, so the
    // window is shown first.
    window.show();
    QSignalSpy finished(&window, &QDialog::finished);
    window.close();
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(SonviraDlgTest, BackgroundMenuOffersTheAboutItem)
{
    CSonviraDlg& window = Start();
    // The action is found by its object name, so the menu need not be opened. The ampersand in its
    // text marks the shortcut letter and is part of what text() returns.
    auto* about = window.findChild<QAction*>(QStringLiteral("aboutAction"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), QStringLiteral("关于澜岫音乐伴侣(&A)..."));
}
