/*
 * Turns a left press and release on the watched widget into one clicked signal by filtering the
 * widget's events. Other buttons and events pass through untouched.
 */
#include "controls/CClickDetector.h"

#include <QMouseEvent>
#include <QWidget>

CClickDetector::CClickDetector(QWidget* widget) : QObject(widget), m_widget(widget)
{
    widget->installEventFilter(this);
}

bool CClickDetector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so two quick clicks still give two
    // signals.
    case QEvent::MouseButtonDblClick: {
        // Taking the press makes the release come here, where the click is recognised.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        mouse->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Dragging off the widget before letting go cancels the click.
        if (mouse->button() != Qt::LeftButton ||
            !m_widget->rect().contains(mouse->position().toPoint()))
            return false;
        emit clicked();
        return true;
    }
    default:
        return false;
    }
}
