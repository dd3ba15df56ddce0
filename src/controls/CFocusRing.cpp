/*
 * Keeps a frame laid over one chosen widget. SetWidget makes the ring a sibling of that widget and
 * filters its events; a move, resize, show or hide then runs Follow, which places and raises the
 * ring or hides it.
 */
#include "controls/CFocusRing.h"

#include <QEvent>
#include <QPainter>

CFocusRing::CFocusRing(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void CFocusRing::SetWidget(QWidget* widget)
{
    if (m_widget != nullptr)
        m_widget->removeEventFilter(this);
    m_widget = widget;
    // A sibling needs a common parent, so a window or a parentless widget is treated like null.
    if (widget == nullptr || widget->parentWidget() == nullptr || widget->isWindow()) {
        m_widget = nullptr;
        hide();
        return;
    }
    widget->installEventFilter(this);
    // Qt hides a widget that changes its parent, so Follow has to come after this.
    setParent(widget->parentWidget());
    Follow();
}

bool CFocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            Follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CFocusRing::Follow()
{
    if (m_widget == nullptr || !m_widget->isVisible()) {
        hide();
        return;
    }
    // Inside the window, so that a widget at its edge (the list) shows the ring too.
    setGeometry(m_widget->geometry()
                    .adjusted(-kWidth, -kWidth, kWidth, kWidth)
                    .intersected(parentWidget()->rect()));
    raise();
    show();
    update();
}

void CFocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight), kWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // The pen straddles its line: at kWidth 2 the rectangle is inset by 1, and the stroke covers 0
    // to 2 from the edge with nothing cut off.
    painter.drawRect(
        QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
}
