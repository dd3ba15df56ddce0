#include "app/CAdjustProgress.h"

#include "controls/CBackdrop.h"

#include <QMouseEvent>
#include <QStyleOptionProgressBar>
#include <QStylePainter>

#include <algorithm>

CAdjustProgress::CAdjustProgress(QWidget* parent)
    : QProgressBar(parent), m_backdrop(new CBackdrop(this))
{
    setTextVisible(false);
    // No text is shown; without a format each move does not build one to see if it changed.
    setFormat(QString());
}

void CAdjustProgress::Follow(int value)
{
    const int shown = this->value();
    const qint64 span = std::max(1, width());
    const qint64 range = std::max(1, maximum() - minimum());
    const auto pixel = [span, range, this](int v) {
        return static_cast<qint64>(v - minimum()) * span / range;
    };
    if (value == shown ||
        (pixel(value) == pixel(shown) && value != minimum() && value != maximum()))
        return;
    // QProgressBar::setValue repaints at once, a frame of its own that also repaints the
    // window under the bar; an update instead joins the next frame, which paints the bar alone.
    setUpdatesEnabled(false);
    setValue(value);
    setUpdatesEnabled(true);
}

void CAdjustProgress::paintEvent(QPaintEvent* /*event*/)
{
    // What QProgressBar paints, on one painter after the backdrop.
    QStylePainter painter(this);
    m_backdrop->Paint(painter);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_ProgressBar, option);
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
