/*
 * Replaces a label's text with a second, stored one when the mouse moves over it.
 */
#include "shell/CShyStatic.h"

#include "controls/CClickDetector.h"

CShyStatic::CShyStatic(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // Without tracking, moves arrive only while a button is held down.
    setMouseTracking(true);
    connect(new CClickDetector(this), &CClickDetector::clicked, this, &CShyStatic::clicked);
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
