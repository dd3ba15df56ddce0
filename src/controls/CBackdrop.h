#pragma once

#include <QObject>
#include <QPixmap>
#include <QRect>

class QPainter;
class QWidget;

// A picture of what a child widget's parent draws under it, so that the child can paint
// opaquely: a repaint of a child that shows its parent through it otherwise has Qt paint the
// parent and every sibling in that rectangle first, on every frame.
//
// The backdrop makes the widget Qt::WA_OpaquePaintEvent (and keeps it so across polishes); the
// widget starts its paintEvent with Paint(). The picture
// is drawn again when the child moves or resizes, or the parent or the child meets a new
// style sheet, palette or size; the parent's own drawing must depend on nothing else.
class CBackdrop : public QObject
{
    Q_OBJECT

public:
    explicit CBackdrop(QWidget* widget);

    // Draws the parent's background under the widget, then the widget's own style sheet
    // background, as Qt draws both under a widget that is not opaque.
    void Paint(QPainter& painter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Render();

    QWidget* m_widget;
    QWidget* m_parent = nullptr;
    QPixmap m_pixmap;
    QRect m_rect;
    bool m_bStale = true;
};
