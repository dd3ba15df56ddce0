#pragma once

#include "controls/CScrollStatic.h"

#include <QEvent>
#include <QObject>

#include <vector>

// Records where a scrolling label drew its text at each of its paints.
class ScrollPaintLog : public QObject
{
public:
    struct Paint
    {
        int x;
        int y;
        QString text;
    };

    explicit ScrollPaintLog(CScrollStatic* label) : m_label(label)
    {
        label->installEventFilter(this);
    }

    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_label || event->type() != QEvent::Paint || m_inside)
            return false;
        // Let the label paint, then note where the paint put the text.
        m_inside = true;
        static_cast<QObject*>(m_label)->event(event);
        m_inside = false;
        const CScrollMotion& motion = m_label->Motion();
        paints.push_back({motion.LastX(), motion.LastY(), motion.Shown()});
        return true;
    }

private:
    CScrollStatic* m_label;
    bool m_inside = false;
};
