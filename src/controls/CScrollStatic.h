#pragma once

#include "controls/CScrollMotion.h"
#include <QBasicTimer>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

// A label whose text glides across it; used for the song title and the About link.
// The motion rules live in CScrollMotion; this widget only ticks, paints and hovers.
// It paints opaquely, over a kept picture of the parent's background (CBackdrop, drawn again
// on a skin change): a step then repaints the label alone, not the parent and its siblings.
class CBackdrop;

class CScrollStatic : public QWidget
{
    Q_OBJECT

public:
    explicit CScrollStatic(QWidget* parent = nullptr);
    // A label that starts with a caption of its own; it is drawn from the first paint on.
    CScrollStatic(const QString& caption, QWidget* parent);

    void SetText(const QString& text);
    // The text last given; it may still wait for the shown one to finish its pass.
    QString Text() const;
    void StartScroll(int step, int interval);
    void StopScroll();
    // The owner calls Step() at the scroll interval instead of the label's own timer, so one
    // tick of the owner moves the text together with whatever else it updates: one frame.
    void SetOwnerTicks(bool ownerTicks);
    // One step of the scroll, when the text moves now (not paused under the pointer).
    void Step();
    void SetDirection(int direction);
    void SetPosX(int x);
    void SetPosY(int y);
    void SetTextColor(const QColor& color);
    void SetBkColor(const QColor& color);
    void SetTransparent(bool transparent);
    void SetFont(const QFont& font);
    void SetFont(int height, const QString& faceName);
    void SetFontHeight(int height);
    void CenterHorz();
    void CenterVert();

    bool IsScrolling() const;
    // The text being drawn right now.
    QString ShownText() const;
    const CScrollMotion& Motion() const;
    // The colour the text is drawn in right now.
    QColor TextColor() const;

signals:
    // A left click released inside the label.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont DrawingFont() const;
    // The text as drawn, cached: shaping it again on every step costs more than the step.
    const QPixmap& TextPixmap(const QString& text, const QFont& font, const QColor& color);
    // The label's own font becomes a plain copy of the widget's font.
    void TakeWindowFont();
    void UseOwnFont(const QFont& font);
    // Starts (or restarts) the step timer when the motion wants it running, else stops it.
    void RestartTimer();

    CScrollMotion m_motion;
    CBackdrop* m_backdrop;
    QBasicTimer m_timer;
    QColor m_crBk = QColor(0, 0, 0);
    bool m_bTransparent = true;
    QFont m_font;
    bool m_bWindowFont = true;
    bool m_bOwnerTicks = false;
    QPixmap m_textPixmap;
    QString m_pixmapText;
    QFont m_pixmapFont;
    QColor m_pixmapColor;
    // Where the text's left edge and baseline are inside m_textPixmap.
    QPoint m_pixmapOrigin;
};
