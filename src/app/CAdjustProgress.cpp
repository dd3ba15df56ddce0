#include "app/CAdjustProgress.h"

#include <QMouseEvent>

CAdjustProgress::CAdjustProgress(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
}

void CAdjustProgress::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the bar and released beside it is no seek: only a release over the
    // bar gives a place along it, so the ratio stays in [0, 1).
    const QRect client = rect();
    if (event->button() == Qt::LeftButton && client.contains(event->position().toPoint())) {
        const float ratio = static_cast<float>(
            static_cast<double>(event->position().x() - client.left()) / client.width());
        const float pos = static_cast<float>(maximum()) * ratio;
        setValue(static_cast<int>(pos));
        emit seekRequested(ratio);
    }
    QProgressBar::mouseReleaseEvent(event);
}
