/*
 * Builds the About dialog with a URL opener that only records, and checks its layout, its texts,
 * the scrolling link line and what clicks and the Enter key do. Widgets are found by object name,
 * so renaming one in the dialog breaks these tests. The opener is created before the dialog in
 * each test and so outlives it. Scrolling is checked through a log of paints or the label's
 * Motion(), while clicks are checked by comparing the recorded URLs with the dialog's own URL
 * functions.
 */
#include "dialogs/CAboutDlg.h"

#include "controls/CClickLabel.h"
#include "controls/CScrollStatic.h"
#include "controls/ScrollPaintLog.h"
#include "platform/DialogLayout.h"
#include "platform/IUrlOpener.h"
#include "support/TryWait.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace
{
class FakeUrlOpener : public IUrlOpener
{
public:
    // Storing the URLs in call order lets a test check both which pages were opened and in what
    // order, with no browser starting.
    void OpenUrl(const QUrl& url) override { opened.push_back(url); }
    std::vector<QUrl> opened;
};

using DialogLayout::Rect;

CScrollStatic* HomeLink(CAboutDlg& dlg)
{
    return dlg.findChild<CScrollStatic*>(QStringLiteral("homeLink"));
}

void ShowAndWait(QDialog& dlg)
{
    // show() returns at once where exec() would block, so the test can go on to send clicks and
    // keys.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
}
} // namespace

TEST(AboutDlg, ControlsSitAtTheirPlacesWithTheirTexts)
{
    FakeUrlOpener opener;
    CAboutDlg dlg(opener);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("关于 澜岫音乐伴侣"));
    EXPECT_EQ(dlg.size(), Rect(0, 0, 271, 207).size());

    struct Case
    {
        const char* name;
        // A null text means that only the place is checked in the loop. The two link labels get a
        // check of their endings after it.
        const char* text;
        QRect place;
    };
    const Case cases[] = {
        {"productName", "澜岫音乐伴侣", Rect(31, 11, 119, 8)},
        {"okButton", "确定", Rect(1, 193, 270, 14)},
        {"versionLine", "版本：1.0.0.9 Beta测试版", Rect(32, 25, 97, 8)},
        {"dateLine", "日期：12-03-10", Rect(156, 23, 77, 8)},
        {"homeLink", "临时主页---提供澜岫软件下载", Rect(8, 45, 252, 8)},
        {"descriptionEdit", nullptr, Rect(0, 58, 271, 85)},
        {"socialLink", nullptr, Rect(11, 166, 181, 8)},
        {"blogLink", nullptr, Rect(12, 181, 237, 8)},
    };
    for (const Case& c : cases) {
        // Searching for a plain QWidget lets one loop cover labels, buttons, edits and the
        // scrolling label.
        QWidget* widget = dlg.findChild<QWidget*>(QString::fromUtf8(c.name));
        // Stops the test before a missing widget is used through a null pointer.
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->geometry(), c.place) << c.name;
        if (c.text == nullptr)
            continue;
        QString text;
        // QWidget has no text of its own, so the type decides how to read it. A widget of another
        // type leaves the string empty, which fails against the texts in the table.
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            text = button->text();
        else if (auto* scroll = qobject_cast<CScrollStatic*>(widget))
            text = scroll->Text();
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
    }
    EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("socialLink"))
                    ->text()
                    .endsWith(QStringLiteral("    >>点击进入")));
    EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("blogLink"))
                    ->text()
                    .endsWith(CAboutDlg::BlogUrl().toString()));
}

TEST(AboutDlg, DescriptionHoldsTheFiveParagraphs)
{
    FakeUrlOpener opener;
    CAboutDlg dlg(opener);
    const QString text =
        dlg.findChild<QPlainTextEdit*>(QStringLiteral("descriptionEdit"))->toPlainText();
    const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
    // Must be an ASSERT, because the lines below index up to paragraph 4. Five paragraphs mean
    // four blank lines between them.
    ASSERT_EQ(paragraphs.size(), 5);
    EXPECT_EQ(paragraphs[0], QStringLiteral("一款个人制作的简单+业余播放器。"));
    EXPECT_EQ(paragraphs[1], QStringLiteral("只有主流的功能，所以占用资源小，启动快。"));
    EXPECT_EQ(paragraphs[4], QStringLiteral("现发布出来公测，希望大家多多批评指点。"));
}

TEST(AboutDlg, HomeLinkStartsAtThreeAndMovesLeftFivePixelsATick)
{
    FakeUrlOpener opener;
    CAboutDlg dlg(opener);
    // Attached before the dialog is shown, so that front() is really the first paint.
    ScrollPaintLog log(HomeLink(dlg));
    ShowAndWait(dlg);
    // With steps of 5 the text goes 3, -2, -7, so two ticks are enough for the position; the size
    // adds further paints to compare.
    TRY_TRUE(log.paints.size() >= 4 && log.paints.back().x <= -7);

    EXPECT_EQ(log.paints.front().x, 3);
    EXPECT_EQ(log.paints.front().y, 0);
    EXPECT_EQ(log.paints.front().text, QStringLiteral("临时主页---提供澜岫软件下载"));
    for (size_t i = 1; i < log.paints.size(); ++i) {
        const int moved = log.paints[i - 1].x - log.paints[i].x;
        // A repaint between two ticks moves nothing and gives 0, while a tick gives 3 - (-2) = 5.
        // A result of 10 would mean that a tick went by without a paint, and a negative one that
        // the text jumped back.
        EXPECT_TRUE(moved == 0 || moved == 5) << "paint " << i << " moved " << moved;
        EXPECT_EQ(log.paints[i].y, 0);
    }
}

TEST(AboutDlg, ASecondOpeningStartsAgain)
{
    FakeUrlOpener opener;
    {
        CAboutDlg first(opener);
        ShowAndWait(first);
        // Takes at least three ticks, 3, -2, -7, -12, so a position carried over to the second
        // dialog would be plain to see.
        TRY_TRUE(HomeLink(first)->Motion().CurX() < -10);
        // The edit serves the same end: if the text outlived the first dialog, the last check
        // would find it.
        first.findChild<QPlainTextEdit*>(QStringLiteral("descriptionEdit"))
            ->setPlainText(QStringLiteral("edited"));
        first.accept();
    }
    CAboutDlg second(opener);
    ScrollPaintLog log(HomeLink(second));
    ShowAndWait(second);
    // One paint is enough here, since only the starting place matters.
    TRY_TRUE(!log.paints.empty());
    EXPECT_EQ(log.paints.front().x, 3);
    EXPECT_EQ(second.findChild<QPlainTextEdit*>(QStringLiteral("descriptionEdit"))->toPlainText(),
              CAboutDlg::Description());
}

TEST(AboutDlg, ClicksOpenTheirPagesAndLeaveTheDialogOpen)
{
    FakeUrlOpener opener;
    CAboutDlg dlg(opener);
    ShowAndWait(dlg);
    QTest::mouseClick(HomeLink(dlg), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    // The second click must open the page again, so the home page stands twice in the expected
    // list.
    QTest::mouseClick(HomeLink(dlg), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    QTest::mouseClick(dlg.findChild<CClickLabel*>(QStringLiteral("socialLink")), Qt::LeftButton,
                      Qt::NoModifier, QPoint(10, 5));
    QTest::mouseClick(dlg.findChild<CClickLabel*>(QStringLiteral("blogLink")), Qt::LeftButton,
                      Qt::NoModifier, QPoint(10, 5));

    const std::vector<QUrl> expected{CAboutDlg::HomePageUrl(), CAboutDlg::HomePageUrl(),
                                     CAboutDlg::SocialPageUrl(), CAboutDlg::BlogUrl()};
    EXPECT_EQ(opener.opened, expected);
    EXPECT_TRUE(dlg.isVisible());
    // The list above is built from the dialog's own URL functions, so a wrong address there would
    // still match. Scheme and host are therefore checked against fixed text.
    for (const QUrl& url : expected) {
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        EXPECT_EQ(url.host(), QStringLiteral("sonvira.example.org"));
    }
}

TEST(AboutDlg, EnterClosesThroughTheDefaultButton)
{
    FakeUrlOpener opener;
    CAboutDlg dlg(opener);
    ShowAndWait(dlg);
    // The key goes to the dialog itself and not to the button, so it is the default button that
    // has to answer it.
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    // The result tells this apart from a dialog closed with Escape, which would be Rejected.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(AboutDlg, EnterInTheDescriptionAlsoClosesIt)
{
    FakeUrlOpener opener;
    CAboutDlg dlg(opener);
    ShowAndWait(dlg);
    auto* description = dlg.findChild<QPlainTextEdit*>(QStringLiteral("descriptionEdit"));
    // Sent first, because the plain Return below closes the dialog. With Ctrl held the dialog has
    // to stay open.
    QTest::keyClick(description, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(dlg.isVisible());
    // A multi-line edit normally keeps Return for itself as a line break, so closing from here
    // needs its own check next to the default button.
    QTest::keyClick(description, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}
