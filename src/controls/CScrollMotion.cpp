/*
 * Keeps the position and text of a scrolling label as plain state. Tick moves the position, and
 * Paint measures the text if needed, picks the position to draw and compares it with the last
 * painted one. A jump against the scrolling direction means a new pass has begun, and only then
 * does a text that was held back replace the shown one. Ticks do nothing until a paint has
 * measured the text.
 */
#include "controls/CScrollMotion.h"

bool CScrollMotion::SetText(const QString& text)
{
    if (text == m_strText)
        return false;
    m_strText = text;
    // A moving text always finishes its pass: the new one waits for the next restart.
    if (!m_strShown.isEmpty() && m_bScrolling)
        return false;
    m_strShown = text;
    m_bMeasured = false;
    return true;
}

void CScrollMotion::StartScroll(int step, int interval)
{
    m_nStep = step;
    m_nInterval = interval;
    m_bScrolling = true;
    // Marks the position as settled, so the first paint does not move the text home and scrolling
    // starts from where it is.
    m_bPosInit = true;
    m_bTimerRunning = true;
}

void CScrollMotion::StopScroll()
{
    m_bScrolling = false;
    m_bTimerRunning = false;
}

void CScrollMotion::SetPosX(int x)
{
    m_nHomeX = x;
    m_nCurX = x;
}

void CScrollMotion::SetPosY(int y)
{
    m_nHomeY = y;
    m_nCurY = y;
}

void CScrollMotion::PointerOver()
{
    m_crText = QColor(255, 0, 0);
    // Measuring again at the next paint matters because the label may change its font along with
    // the colour.
    m_bMeasured = false;
    m_bTimerRunning = false;
}

void CScrollMotion::PointerLeft()
{
    // Not black: on a dark skin black text could not be read.
    m_crText = m_crOwnText;
    m_bMeasured = false;
    if (m_bScrolling)
        m_bTimerRunning = true;
}

bool CScrollMotion::Tick(const QSize& client)
{
    if (!m_bMeasured)
        return false;
    const int right = client.width();
    const int bottom = client.height();
    switch (m_nDirection) {
    case kLeft:
        // The text leaves completely before it re-enters at the far edge. With a width of 40 and a
        // step of 5, x goes from -38 to -43, and the next tick puts it at the right edge.
        m_nCurX = m_nCurX > -m_nTextWidth ? m_nCurX - m_nStep : right;
        break;
    case kRight:
        m_nCurX = m_nCurX < right ? m_nCurX + m_nStep : -m_nTextWidth;
        break;
    case kUp:
        m_nCurY = m_nCurY > -m_nTextHeight ? m_nCurY - m_nStep : bottom;
        break;
    case kDown:
        m_nCurY = m_nCurY < bottom ? m_nCurY + m_nStep : -m_nTextHeight;
        break;
    default:
        break;
    }
    return true;
}

CScrollMotion::Frame CScrollMotion::Paint(const QSize& client, const Measure& measure)
{
    if (!m_bMeasured)
        MeasureShown(measure);
    // Integer division truncating toward zero: a text wider than the label gets a negative home.
    if (m_bCenterX)
        m_nHomeX = (client.width() - m_nTextWidth) / 2;
    if (m_bCenterY)
        m_nHomeY = (client.height() - m_nTextHeight) / 2;
    if (!m_bPosInit) {
        m_nCurX = m_nHomeX;
        m_nCurY = m_nHomeY;
        m_bPosInit = true;
    }

    // A label at rest is drawn at home, while the scroll position is kept.
    const int x = m_bScrolling ? m_nCurX : m_nHomeX;
    const int y = m_bScrolling ? m_nCurY : m_nHomeY;
    // Centring follows the new extent only from the next paint on.
    if (IsRestart(x, y) && m_strText != m_strShown) {
        m_strShown = m_strText;
        MeasureShown(measure);
    }
    m_nLastX = x;
    m_nLastY = y;
    m_bPainted = true;
    return Frame{x, y, m_strShown};
}

bool CScrollMotion::IsRestart(int x, int y) const
{
    // The first paint counts as a restart, which is how the initial text comes to be shown.
    if (!m_bPainted)
        return true;
    switch (m_nDirection) {
    case kLeft:
        // Moving left, x only shrinks within a pass: from -43 to 200 is a restart, from 20 to 15
        // is not.
        return m_nLastX < x;
    case kRight:
        return m_nLastX > x;
    case kUp:
        return m_nLastY < y;
    case kDown:
        return m_nLastY > y;
    default:
        return false;
    }
}

void CScrollMotion::MeasureShown(const Measure& measure)
{
    const QSize extent = measure(m_strShown);
    m_nTextWidth = extent.width();
    m_nTextHeight = extent.height();
    m_bMeasured = true;
}
