#include "controls/CBackdrop.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

CBackdrop::CBackdrop(QWidget* widget) : QObject(widget), m_widget(widget)
{
    m_widget->installEventFilter(this);
    m_widget->setAttribute(Qt::WA_OpaquePaintEvent);
}

void CBackdrop::Paint(QPainter& painter)
{
    if (m_bStale || m_rect != m_widget->geometry() ||
        m_pixmap.devicePixelRatio() != m_widget->devicePixelRatioF() ||
        m_parent != m_widget->parentWidget())
        Render();
    if (!m_pixmap.isNull())
        painter.drawPixmap(0, 0, m_pixmap);
    if (m_widget->testAttribute(Qt::WA_StyledBackground)) {
        QStyleOption option;
        option.initFrom(m_widget);
        m_widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, m_widget);
    }
}

bool CBackdrop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A style's polish may take the attribute away again (a style sheet's does). The first
    // polish runs after the filter has seen QEvent::Polish, but before the widget is shown; a
    // new style polishes before QEvent::StyleChange.
    if (watched == m_widget && (type == QEvent::Show || type == QEvent::StyleChange))
        m_widget->setAttribute(Qt::WA_OpaquePaintEvent);
    switch (type) {
    case QEvent::Polish:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::Resize:
    case QEvent::ParentChange:
        m_bStale = true;
        // A new background for the parent means a new picture under the child.
        if (watched == m_parent)
            m_widget->update();
        break;
    case QEvent::Move:
        // The window moving on the screen changes nothing under the child. A moved opaque
        // child has its old pixels copied to the new place, old picture included: it paints
        // again over the new one.
        if (watched == m_widget) {
            m_bStale = true;
            m_widget->update();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CBackdrop::Render()
{
    QWidget* parent = m_widget->parentWidget();
    if (parent != m_parent) {
        if (m_parent != nullptr)
            m_parent->removeEventFilter(this);
        m_parent = parent;
        if (m_parent != nullptr)
            m_parent->installEventFilter(this);
    }
    m_rect = m_widget->geometry();
    m_bStale = false;
    if (m_parent == nullptr || m_rect.isEmpty()) {
        m_pixmap = QPixmap();
        return;
    }
    const qreal ratio = m_widget->devicePixelRatioF();
    m_pixmap = QPixmap(m_rect.size() * ratio);
    m_pixmap.setDevicePixelRatio(ratio);
    m_pixmap.fill(Qt::transparent);
    // The parent's background and its own paint, without any child: what shows through a
    // child with nothing of its own under it.
    m_parent->render(&m_pixmap, QPoint(), QRegion(m_rect), QWidget::DrawWindowBackground);
}
