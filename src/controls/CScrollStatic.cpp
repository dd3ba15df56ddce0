/*
 * Draws a text that moves step by step, while CScrollMotion decides which text is shown and where.
 * A tick, from the label's own timer or from the owner's Step, only changes the motion and asks
 * for a repaint; paintEvent then measures, gets the frame and draws the text from a cached pixmap.
 * A font change drops the measured size, and ticks do nothing until the next paint has measured
 * again.
 */
#include "controls/CScrollStatic.h"

#include "controls/CBackdrop.h"
#include "controls/CClickDetector.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cstdlib>

namespace
{
// The shortest timer interval the player has ever run with; a 0 would spin.
constexpr int kMinInterval = 10;
} // namespace

CScrollStatic::CScrollStatic(QWidget* parent) : QWidget(parent), m_backdrop(new CBackdrop(this))
{
    setAutoFillBackground(false);
    // Without tracking, moves arrive only while a button is held, and hovering would not pause the
    // text.
    setMouseTracking(true);
    connect(new CClickDetector(this), &CClickDetector::clicked, this, &CScrollStatic::clicked);
}

CScrollStatic::CScrollStatic(const QString& caption, QWidget* parent) : CScrollStatic(parent)
{
    m_motion.SetInitialText(caption);
}

void CScrollStatic::SetText(const QString& text)
{
    if (m_motion.SetText(text))
        update();
}

QString CScrollStatic::Text() const
{
    return m_motion.Text();
}

void CScrollStatic::StartScroll(int step, int interval)
{
    // The motion goes first, because RestartTimer asks it whether to run and how fast.
    m_motion.StartScroll(step, interval);
    RestartTimer();
}

void CScrollStatic::StopScroll()
{
    m_motion.StopScroll();
    m_timer.stop();
}

void CScrollStatic::SetOwnerTicks(bool ownerTicks)
{
    // May change during a scroll: true stops the label's timer at once, false starts it again if
    // the motion wants it.
    m_bOwnerTicks = ownerTicks;
    RestartTimer();
}

void CScrollStatic::Step()
{
    // TimerRunning is the motion's wish, not the state of m_timer, which stands still while the
    // owner ticks.
    if (m_motion.TimerRunning() && m_motion.Tick(size()))
        update();
}

void CScrollStatic::SetDirection(int direction)
{
    m_motion.SetDirection(direction);
}

void CScrollStatic::SetPosX(int x)
{
    m_motion.SetPosX(x);
}

void CScrollStatic::SetPosY(int y)
{
    m_motion.SetPosY(y);
}

void CScrollStatic::SetTextColor(const QColor& color)
{
    m_motion.SetTextColor(color);
    update();
}

void CScrollStatic::SetBkColor(const QColor& color)
{
    m_crBk = color;
    update();
}

void CScrollStatic::SetTransparent(bool transparent)
{
    m_bTransparent = transparent;
    update();
}

void CScrollStatic::SetFont(const QFont& font)
{
    UseOwnFont(font);
}

void CScrollStatic::SetFont(int height, const QString& faceName)
{
    QFont font(faceName);
    // The sign is dropped, so -12 and 12 both mean 12 pixels; 0 keeps the font's default size.
    if (height != 0)
        font.setPixelSize(std::abs(height));
    UseOwnFont(font);
}

void CScrollStatic::SetFontHeight(int height)
{
    // Starts from the widget's font, not m_font, so a face given earlier through SetFont is not
    // carried over.
    QFont font = this->font();
    if (height != 0)
        font.setPixelSize(std::abs(height));
    font.setStretch(QFont::AnyStretch);
    UseOwnFont(font);
}

void CScrollStatic::CenterHorz()
{
    m_motion.CenterHorz();
    update();
}

void CScrollStatic::CenterVert()
{
    m_motion.CenterVert();
    update();
}

bool CScrollStatic::IsScrolling() const
{
    return m_motion.IsScrolling();
}

QString CScrollStatic::ShownText() const
{
    return m_motion.Shown();
}

const CScrollMotion& CScrollStatic::Motion() const
{
    return m_motion;
}

QColor CScrollStatic::TextColor() const
{
    // The palette is asked on every call, so a new skin's colour is picked up at the next paint.
    const QColor& color = m_motion.TextColor();
    return color.isValid() ? color : palette().color(QPalette::WindowText);
}

void CScrollStatic::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (m_bTransparent)
        m_backdrop->Paint(painter);
    else
        painter.fillRect(rect(), m_crBk);

    const QFont font = DrawingFont();
    const QFontMetrics metrics(font);
    // More than a query: the motion also centres the text and runs its restart test here, so this
    // belongs once in each paint.
    const CScrollMotion::Frame frame = m_motion.Paint(size(), [&metrics](const QString& text) {
        return QSize(metrics.horizontalAdvance(text), metrics.height());
    });

    // This call must come before the next line, which reads the m_pixmapOrigin it may set. The
    // frame gives the text's top-left corner, and the ascent leads down to the baseline. With
    // height 16 and ascent 12 the origin is (8, 20), so a frame at (3, 3) puts the pixmap at (-5,
    // -5).
    const QPixmap& text = TextPixmap(frame.text, font, TextColor());
    painter.drawPixmap(QPoint(frame.x, frame.y) - m_pixmapOrigin + QPoint(0, metrics.ascent()),
                       text);
}

const QPixmap& CScrollStatic::TextPixmap(const QString& text, const QFont& font,
                                         const QColor& color)
{
    const qreal ratio = devicePixelRatioF();
    // The position is not part of the key, so a scroll step reuses the pixmap; a screen with
    // another pixel ratio makes a new one.
    if (!m_textPixmap.isNull() && text == m_pixmapText && font == m_pixmapFont &&
        color == m_pixmapColor && m_textPixmap.devicePixelRatio() == ratio)
        return m_textPixmap;
    const QFontMetrics metrics(font);
    // Room for glyphs that reach past their advance or below the descent (italics, accents).
    const int pad = metrics.height() / 2;
    const QSize size(metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + 2 * pad);
    m_pixmapOrigin = QPoint(pad, pad + metrics.ascent());
    // The pixmap is sized in device pixels: at ratio 2, a size of 50 by 32 takes 100 by 64.
    // Setting the ratio lets the painter below go on in logical units.
    m_textPixmap = QPixmap(size * ratio);
    m_textPixmap.setDevicePixelRatio(ratio);
    m_textPixmap.fill(Qt::transparent);
    QPainter painter(&m_textPixmap);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(m_pixmapOrigin, text);
    m_pixmapText = text;
    m_pixmapFont = font;
    m_pixmapColor = color;
    return m_textPixmap;
}

void CScrollStatic::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    if (m_motion.Tick(size()))
        update();
}

void CScrollStatic::mouseMoveEvent(QMouseEvent* event)
{
    m_motion.PointerOver();
    TakeWindowFont();
    m_timer.stop();
    update();
    QWidget::mouseMoveEvent(event);
}

void CScrollStatic::leaveEvent(QEvent* event)
{
    // PointerLeft comes before RestartTimer, which starts the timer only if the motion wants to
    // move again.
    m_motion.PointerLeft();
    TakeWindowFont();
    RestartTimer();
    update();
    QWidget::leaveEvent(event);
}

void CScrollStatic::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void CScrollStatic::changeEvent(QEvent* event)
{
    // A label with a font of its own does not draw with the widget's font, so its measured size
    // still holds.
    if (event->type() == QEvent::FontChange && m_bWindowFont) {
        m_motion.InvalidateExtent();
        update();
    }
    QWidget::changeEvent(event);
}

QFont CScrollStatic::DrawingFont() const
{
    return m_bWindowFont ? font() : m_font;
}

// Replaces a font given through SetFont as well. From then on a change of the widget's font
// reaches the text only when the pointer next moves over the label or leaves it, as both copy the
// font anew.
void CScrollStatic::TakeWindowFont()
{
    QFont font = this->font();
    font.setUnderline(false);
    m_font = font;
    m_bWindowFont = false;
    m_motion.InvalidateExtent();
}

void CScrollStatic::UseOwnFont(const QFont& font)
{
    m_font = font;
    m_bWindowFont = false;
    m_motion.InvalidateExtent();
    update();
}

void CScrollStatic::RestartTimer()
{
    // Starting a running QBasicTimer replaces its interval. A value under the minimum is raised: 0
    // or 5 runs at 10 ms.
    if (m_motion.TimerRunning() && !m_bOwnerTicks)
        m_timer.start(std::max(m_motion.Interval(), kMinInterval), this);
    else
        m_timer.stop();
}
