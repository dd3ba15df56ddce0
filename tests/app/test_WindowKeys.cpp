// The keys of the player window and what the mouse does on the list and the volume slider.
#include "PlaylistWindowFixture.h"

#include "controls/CFocusRing.h"
#include "support/TestMedia.h"
#include "support/TryWait.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace
{
// Each test begins with Shown(), since keys go by focus and a widget holds the focus only while
// its window is active.
class WindowKeys : public PlaylistWindowTest
{
protected:
    // Both waits are EXPECT, not ASSERT, because ASSERT needs a void function and this one returns
    // the window; a test whose window never became active therefore runs on and fails in its later
    // checks too.
    CSonviraDlg& Shown()
    {
        Start();
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return *dlg;
    }

    // Three real songs, the list showing them.
    QStringList Songs()
    {
        const QStringList songs{TestMedia::Tone(QStringLiteral("wav"), 5, 440),
                                TestMedia::Tone(QStringLiteral("wav"), 5, 550),
                                TestMedia::Tone(QStringLiteral("wav"), 5, 660)};
        SetPlaylist(songs);
        return songs;
    }

    // The focus is set first because the same key means different things by focus: Space pauses
    // from the list but types a blank in the filter box. keyClick sends both press and release,
    // which a button needs to count as pressed.
    void Key(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        focus->setFocus();
        QTest::keyClick(focus, key, modifiers);
    }
};

TEST_F(WindowKeys, EnterFiltersInTheFilterBoxPlaysInTheListAndEndsElsewhere)
{
    CSonviraDlg& window = Shown();
    const QStringList songs = Songs();
    QSignalSpy finished(&window, &QDialog::finished);

    Seam(window).m_filterEdit->setText(QStringLiteral("王菲"));
    Key(Seam(window).m_filterEdit, Qt::Key_Return);
    // An unhandled Return can press a dialog's default button and so close it; no finished signal
    // means the key stayed with the filter box.
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(Rows().isEmpty());
    // The filter left no rows, so it has to go before row 1 can be selected.
    Seam(window).m_filterEdit->clear();

    SelectRow(1);
    // Down moves from row 1 to row 2, so songs[2] playing shows that Enter takes the current row,
    // not the one selected earlier. Key_Enter is the keypad's key, Key_Return the main one.
    Key(Seam(window).m_listSongs, Qt::Key_Down);
    Key(Seam(window).m_listSongs, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(window.Player().CurrentPath(), songs[2]);
    EXPECT_TRUE(window.Player().IsPlaying());

    Key(Seam(window).m_stopButton, Qt::Key_Return);
    // The spy has counted since the start of the test, so 1 means that this Return alone ended the
    // dialog.
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(WindowKeys, SpacePausesAndResumesUnlessTheFilterBoxOrAButtonHasTheFocus)
{
    CSonviraDlg& window = Shown();
    const QStringList songs = Songs();
    SelectRow(0);
    window.OnPlaySelected();
    ASSERT_TRUE(window.Player().IsPlaying());

    Key(Seam(window).m_listSongs, Qt::Key_Space);
    EXPECT_FALSE(window.Player().IsPauseOffered());
    // The second Space goes to the slider, so resuming shows that the key is not bound to the
    // list.
    Key(Seam(window).m_volume, Qt::Key_Space);
    EXPECT_TRUE(window.Player().IsPauseOffered());
    EXPECT_TRUE(window.Player().IsPlaying());
    // A button with the focus is pressed instead.
    Key(Seam(window).m_stopButton, Qt::Key_Space);
    EXPECT_FALSE(window.Player().IsInHand());

    Key(Seam(window).m_filterEdit, Qt::Key_Space);
    // Pause is offered with no song in hand as well, as after the stop above; the blank in the
    // text shows where the key went.
    EXPECT_TRUE(window.Player().IsPauseOffered());
    EXPECT_EQ(Seam(window).m_filterEdit->text(), QStringLiteral(" "));
}

TEST_F(WindowKeys, CtrlArrowsChangeTheSongAndTheVolume)
{
    CSonviraDlg& window = Shown();
    const QStringList songs = Songs();
    window.SetPlayMode(1);
    SelectRow(0);
    window.OnPlaySelected();
    ASSERT_EQ(window.Player().CurrentPath(), songs[0]);

    Key(Seam(window).m_listSongs, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(window.Player().CurrentPath(), songs[1]);
    Key(Seam(window).m_listSongs, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(window.Player().CurrentPath(), songs[0]);

    // The slider counts in tenths of the number shown. Ctrl+Up adds 50, so 300 becomes 350, shown
    // as 35; two Ctrl+Down then give 250, shown as 25.
    Seam(window).m_volume->setValue(300);
    Key(Seam(window).m_listSongs, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Seam(window).m_volumeLabel->text(), QStringLiteral("35"));
    Key(Seam(window).m_listSongs, Qt::Key_Down, Qt::ControlModifier);
    Key(Seam(window).m_listSongs, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Seam(window).m_volumeLabel->text(), QStringLiteral("25"));
    EXPECT_EQ(window.Player().Volume(), 250);
}

TEST_F(WindowKeys, DeleteRemovesTheSelectedRowExceptInTheFilterBox)
{
    CSonviraDlg& window = Shown();
    const QStringList list{QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"),
                           QStringLiteral("/m/c.mp3")};
    SetPlaylist(list);
    SelectRow(1);
    Key(Seam(window).m_listSongs, Qt::Key_Delete);
    EXPECT_EQ(window.Player().Paths(), (QStringList{list[0], list[2]}));
    EXPECT_EQ(ShownPaths(), (QStringList{list[0], list[2]}));

    Seam(window).m_filterEdit->setText(QStringLiteral("m"));
    // Delete takes the character after the cursor, and setText leaves the cursor at the end, where
    // there is none to take.
    Seam(window).m_filterEdit->setCursorPosition(0);
    Key(Seam(window).m_filterEdit, Qt::Key_Delete);
    EXPECT_EQ(Seam(window).m_filterEdit->text(), QString());
    // Still two songs: the key edited the text without also removing a row.
    EXPECT_EQ(window.Player().Paths().size(), 2);
}

TEST_F(WindowKeys, HomeAndEndGoToTheFirstAndLastRowWithTheNumberInSight)
{
    CSonviraDlg& window = Shown();
    QStringList list;
    for (int i = 0; i < 60; ++i)
        list << QStringLiteral("/music/some/rather/long/folder/name/song%1.mp3").arg(i);
    SetPlaylist(list);
    QTableView* view = Seam(window).m_listSongs;
    SelectRow(3);
    // A plain QTableView takes End to the last column of the current row. Here it must go to the
    // last row, with the horizontal scroll bar left at 0 so the first column stays in view.
    Key(view, Qt::Key_End);
    EXPECT_EQ(view->currentIndex().row(), 59);
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
    // rowAt gives -1 below the last row, so this fails both when the view did not scroll down and
    // when it shows empty space at the bottom.
    EXPECT_GE(view->rowAt(view->viewport()->height() - 2), 50);
    Key(view, Qt::Key_Home);
    EXPECT_EQ(view->currentIndex().row(), 0);
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(view->rowAt(1), 0);
}

TEST_F(WindowKeys, RightClickMakesTheClickedRowTheOneSongInfoOpens)
{
    CSonviraDlg& window = Shown();
    const QStringList songs = Songs();
    // Row 2 is selected first, so that the right click on row 0 has a selection to change.
    SelectRow(2);
    window.OnClickSongList();
    QTableView* view = Seam(window).m_listSongs;
    const QPoint row0 = view->visualRect(view->model()->index(0, 1)).center();
    // Made before the signal, which is handled before emit returns; probe.seen is read straight
    // after.
    PopupProbe probe;
    emit view->customContextMenuRequested(row0);
    ASSERT_TRUE(probe.seen);
    EXPECT_EQ(view->currentIndex().row(), 0);
    EXPECT_EQ(window.Player().Selected(), songs[0]);
}

TEST_F(WindowKeys, VolumeMovesTenForAClickBesideTheThumbAndFiveForAWheelNotch)
{
    CSonviraDlg& window = Shown();
    QSlider* slider = Seam(window).m_volume;
    slider->setValue(300);
    // QSlider::initStyleOption is protected, so the option is filled in by hand. The style needs
    // the range and position to work out where the thumb is.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    const QRect thumb = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                        QStyle::SC_SliderHandle, slider);
    // 12 pixels right of the thumb lies on the groove, so the click moves a page, from 300 to 400,
    // instead of dragging.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier,
                      QPoint(thumb.right() + 12, slider->height() / 2));
    TRY_EQ(Seam(window).m_volumeLabel->text(), QStringLiteral("40"));

    slider->setValue(0);
    const QPoint at(slider->width() / 2, slider->height() / 2);
    // An angle delta of 120 is one notch. Ten notches of 50 from 0 make 500, shown as 50.
    for (int notch = 0; notch < 10; ++notch) {
        QWheelEvent wheel(at, slider->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &wheel);
    }
    EXPECT_EQ(Seam(window).m_volumeLabel->text(), QStringLiteral("50"));
    EXPECT_EQ(window.Player().Volume(), 500);
}
} // namespace

namespace
{
TEST_F(WindowKeys, TheFocusFrameFollowsTheFocusAndAKeyOpensTheButtonsMenuAtTheButton)
{
    CSonviraDlg& window = Shown();
    auto* frame = window.findChild<CFocusRing*>(QStringLiteral("focusRing"));
    ASSERT_NE(frame, nullptr);
    QPushButton* add = Seam(window).m_addButton;
    add->setFocus(Qt::TabFocusReason);
    TRY_TRUE(frame->isVisible());
    // The frame reaches 2 pixels beyond the button on each side: a button at x 10 and 80 wide gets
    // a frame at x 8 and 84 wide.
    EXPECT_EQ(frame->geometry(), add->geometry().adjusted(-2, -2, 2, 2));
    Seam(window).m_filterEdit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(frame->geometry(), Seam(window).m_filterEdit->geometry().adjusted(-2, -2, 2, 2));
    // Drawn in the skin's colour for selected text, over the widget's edge.
    const QImage drawn = frame->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(0, drawn.height() / 2), frame->palette().color(QPalette::Highlight));

    // Far from the pointer: the popup opens below the button, not where the pointer is.
    QCursor::setPos(window.mapToGlobal(QPoint(window.width() - 2, window.height() - 2)));
    QRect popup;
    // Queued before the key press, because a menu running its own event loop keeps keyClick from
    // returning until it closes. The timer fires inside that loop, notes the place and closes the
    // menu; with no popup the rectangle stays null.
    QTimer::singleShot(0, [&popup] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            popup = menu->geometry();
            menu->close();
        }
    });
    add->setFocus(Qt::TabFocusReason);
    QTest::keyClick(add, Qt::Key_Space);
    ASSERT_FALSE(popup.isNull()) << "no popup opened";
    // QRect's bottom is top plus height minus one, so for a button 30 high the popup starts at y
    // 29, on the button's last pixel row.
    EXPECT_EQ(popup.topLeft(), add->mapToGlobal(add->rect().bottomLeft()));
}
} // namespace
