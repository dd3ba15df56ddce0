#pragma once

#include "controls/CScrollMotion.h"

#include <QBasicTimer>
#include <QColor>
#include <QFont>
#include <QWidget>

// A label whose text glides across it; used for the song title and the About link.
// The motion rules live in CScrollMotion; this widget only ticks, paints and hovers.
// It is not opaque: the text is drawn over the parent's live background, so a skin change
// shows through.
class CScrollStatic : public QWidget
{
    Q_OBJECT

public:
    explicit CScrollStatic(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const;
    void StartScroll(int step, int interval);
    void StopScroll();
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
    // What the label shows right now (the text, or a waiting text while it hovers/waits).
    QString ShownText() const;
    const CScrollMotion& Motion() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CScrollMotion m_motion;
    QBasicTimer m_timer;
    QColor m_crText;
    QColor m_crBk;
    bool m_bTransparent = true;
};
