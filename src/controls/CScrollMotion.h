#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include <functional>

// Where a scrolling label's text is, which text it draws and when it may take a new one.
// No widget here: the label feeds in its client size, its ticks, its paints and the pointer,
// and asks back what to draw, so every rule can be checked without a display.
//
// Positions are in the label's client coordinates (left and top are 0).
class CScrollMotion
{
public:
    // Width and height of a text in the font the label draws with.
    using Measure = std::function<QSize(const QString&)>;

    // What one paint draws: the text with its top-left corner at (x, y).
    struct Frame
    {
        int x = 0;
        int y = 0;
        QString text;
    };

    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;
    static constexpr int kUp = 2;
    static constexpr int kDown = 3;

    // The text the label was given by its owner before it was first painted; it waits, like
    // any text, for the first paint.
    void SetInitialText(const QString& text) { m_strText = text; }

    // Returns true when the text is shown at once and the label must repaint.
    bool SetText(const QString& text);
    void StartScroll(int step, int interval);
    void StopScroll();
    void SetDirection(int direction) { m_nDirection = direction; }
    void SetPosX(int x);
    void SetPosY(int y);
    void CenterHorz() { m_bCenterX = true; }
    void CenterVert() { m_bCenterY = true; }
    // The colour outside a hover; invalid: the label's palette (the skin's text colour).
    void SetTextColor(const QColor& color)
    {
        m_crText = color;
        m_crOwnText = color;
    }
    // The drawing font changed: the shown text is measured again at the next paint, and ticks
    // are ignored until then.
    void InvalidateExtent() { m_bMeasured = false; }

    // The pointer moved over the label: red text, paused. The caller repaints.
    void PointerOver();
    // The pointer left: the text takes its own colour again; a scrolling label moves on. The
    // caller repaints.
    void PointerLeft();

    // One tick of the step timer. Returns false when the tick is ignored (nothing measured
    // yet): then nothing moved and no repaint is due.
    bool Tick(const QSize& client);
    // One paint: measures, centres, runs the restart test and says what to draw.
    Frame Paint(const QSize& client, const Measure& measure);

    // Whether the step timer should be running now, and at which interval.
    bool TimerRunning() const { return m_bTimerRunning; }
    int Interval() const { return m_nInterval; }

    const QString& Text() const { return m_strText; }
    const QString& Shown() const { return m_strShown; }
    // Invalid until set: the label then draws in the palette's window-text colour.
    const QColor& TextColor() const { return m_crText; }
    bool IsScrolling() const { return m_bScrolling; }
    bool IsMeasured() const { return m_bMeasured; }
    bool IsPainted() const { return m_bPainted; }
    int CurX() const { return m_nCurX; }
    int CurY() const { return m_nCurY; }
    int LastX() const { return m_nLastX; }
    int LastY() const { return m_nLastY; }

private:
    bool IsRestart(int x, int y) const;
    void MeasureShown(const Measure& measure);

    int m_nInterval = 0;
    bool m_bTimerRunning = false;
    bool m_bPosInit = false;
    bool m_bMeasured = false;
    bool m_bPainted = false;
    bool m_bCenterX = false;
    bool m_bCenterY = false;
    int m_nDirection = kUp;
    bool m_bScrolling = false;
    int m_nCurY = 3;
    int m_nCurX = 3;
    int m_nTextHeight = 0;
    int m_nTextWidth = 0;
    int m_nHomeY = 3;
    int m_nStep = 5;
    int m_nHomeX = 3;
    QString m_strText;
    QString m_strShown;
    QColor m_crText;
    QColor m_crOwnText;
    int m_nLastX = 0;
    int m_nLastY = 0;
};
