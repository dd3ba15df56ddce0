#include "app/CAdjustProgress.h"

#include <QMouseEvent>

CAdjustProgress::CAdjustProgress(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
}

void CAdjustProgress::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QRect client = rect();
        m_fRatio = static_cast<float>(static_cast<double>(event->position().x() - client.left()) /
                                      client.width());
        m_fPos = static_cast<float>(maximum()) * m_fRatio;
        setValue(static_cast<int>(m_fPos));
        emit seekRequested();
    }
    QProgressBar::mouseReleaseEvent(event);
}
