#include "controls/CClickLabel.h"

#include <QMouseEvent>

CClickLabel::CClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void CClickLabel::mousePressEvent(QMouseEvent* event)
{
    // Taking the press makes the release come here, where the click is recognised.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void CClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}
