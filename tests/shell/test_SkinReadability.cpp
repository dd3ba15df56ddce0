/*
 * Loads each listed skin into a real player window and checks that a label which turns red under
 * the pointer gets its skin colour back and still stands out from the background. The fixture
 * applies the skin through the window, and the style sheet it sets on qApp also colours the about
 * box. Both tests show their window first, then share one helper that hovers, leaves, grabs the
 * window and measures the contrast.
 */
#include "FakeTrayIcon.h"

#include "app/CSonviraDlg.h"
#include "controls/CScrollStatic.h"
#include "dialogs/CAboutDlg.h"
#include "platform/IUrlOpener.h"
#include "support/FakePrompts.h"
#include "support/SonviraDlgTestSeam.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Each name becomes one parameter, so eight names and two tests give sixteen runs. A skin added to
// the folder is tested only once it is listed here.
const char* const kSkinFiles[] = {
    "longhorn.she", "pixos.she",  "skinh.she", "itunes.she",
    "wish.she",     "skinhs.she", "vista.she", "science.she",
};

class NoBrowser : public IUrlOpener
{
public:
    void OpenUrl(const QUrl&) override {}
};

// Each channel is made linear before weighting. Pure red gives 0.2126, white 1 and black 0.
double Luminance(const QColor& color)
{
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// The contrast ratio of two colours (1 to 21), as accessibility guidelines measure it.
double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// sendEvent delivers at once, so the colour can be checked between the two events without running
// the event loop.
void HoverAndLeave(CScrollStatic* label)
{
    const QPointF at(3, 3);
    QMouseEvent move(QEvent::MouseMove, at, label->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    ASSERT_EQ(label->TextColor(), QColor(255, 0, 0)) << "the hover colour is red";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
}

// The window's own background just above the label, where nothing else is drawn.
QColor BackgroundAbove(QWidget* window, CScrollStatic* label)
{
    // geometry() is relative to the label's parent, so the point is right only for a direct child
    // of window. A label at (10, 20) is sampled at (12, 17).
    const QImage image = window->grab().toImage();
    const QPoint at = label->geometry().topLeft() + QPoint(2, -3);
    return image.pixelColor(at);
}

// After the pointer leaves, the label is drawn in the skin's own colour, which can be read on
// the skin's background.
void ExpectReadableAfterHover(QWidget* window, CScrollStatic* label)
{
    // Taken before the hover, since afterwards a label stuck on red would be compared with itself.
    const QColor own = label->TextColor();
    HoverAndLeave(label);
    EXPECT_EQ(label->TextColor(), own);
    const QColor background = BackgroundAbove(window, label);
    // On white, a ratio of 3 allows a text luminance of at most 0.30: 1.05 / (0.30 + 0.05) = 3.
    EXPECT_GE(Contrast(label->TextColor(), background), 3.0)
        << "text " << label->TextColor().name().toStdString() << " on "
        << background.name().toStdString();
}

class SkinReadability : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Cleared first, so that the check at the end proves that ApplySkin set a sheet.
        qApp->setStyleSheet(QString());
        CSonviraOptions options;
        options.prompts = &m_prompts;
        options.output = AudioOutputKind::Null;
        options.programDir = m_dir.path();
        options.skinDir = QStringLiteral(SONVIRA_SOURCE_DIR "/res/Skin");
        options.tray = &m_tray;
        m_dlg = std::make_unique<CSonviraDlg>(options);
        m_dlg->ApplySkin(QString::fromLatin1(GetParam()));
        ASSERT_FALSE(qApp->styleSheet().isEmpty()) << "the skin file was not found";
    }
    void TearDown() override
    {
        // The window goes before the prompts, the tray and the temporary folder that its options
        // point to.
        m_dlg.reset();
        qApp->setStyleSheet(QString());
    }

    FakePrompts m_prompts;
    FakeTrayIcon m_tray;
    std::unique_ptr<CSonviraDlg> m_dlg;

private:
    QTemporaryDir m_dir;
};
} // namespace

TEST_P(SkinReadability, TitleKeepsTheSkinsColourAfterAHover)
{
    m_dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    ExpectReadableAfterHover(m_dlg.get(), Seam(*m_dlg).m_titleLabel);
}

TEST_P(SkinReadability, AboutLinkKeepsTheSkinsColourAfterAHover)
{
    // Declared before the dialog so that it outlives it.
    NoBrowser browser;
    CAboutDlg about(browser);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    auto* link = about.findChild<CScrollStatic*>(QStringLiteral("homeLink"));
    ASSERT_NE(link, nullptr);
    ExpectReadableAfterHover(&about, link);
}

INSTANTIATE_TEST_SUITE_P(
    EverySkin, SkinReadability, ::testing::ValuesIn(kSkinFiles),
    [](const ::testing::TestParamInfo<const char*>& testInfo) {
        // gtest allows no dot in a test name, so "vista.she" becomes "vista".
        return QString::fromLatin1(testInfo.param).section(u'.', 0, 0).toStdString();
    });
