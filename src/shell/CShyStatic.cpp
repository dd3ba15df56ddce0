/*
 * Each mouse move over the label sets the stored text, and a left release inside its bounds is
 * reported as a click.
 */
#include "shell/CShyStatic.h"

#include <QMouseEvent>

CShyStatic::CShyStatic(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // Without tracking, moves arrive only while a button is held.
    setMouseTracking(true);
}

void CShyStatic::SetShyText(QString text)
{
    m_strShyText = std::move(text);
}

void CShyStatic::mouseMoveEvent(QMouseEvent* event)
{
    setText(m_strShyText);
    QLabel::mouseMoveEvent(event);
}

void CShyStatic::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}
