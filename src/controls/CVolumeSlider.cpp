/*
 * Turns wheel movement into whole single steps of the slider and carries what is below a notch
 * over to the next event.
 */
#include "controls/CVolumeSlider.h"

#include <QWheelEvent>

#include <cstdlib>

void CVolumeSlider::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const int turn = std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : -delta.x();
    m_pendingDelta += event->inverted() ? -turn : turn;
    const int notches = m_pendingDelta / QWheelEvent::DefaultDeltasPerStep;
    // With 120 units to a notch, two turns of 80 give one step and leave 40.
    m_pendingDelta %= QWheelEvent::DefaultDeltasPerStep;
    event->accept();
    if (notches == 0)
        return;
    // With tracking on, the value follows and valueChanged is sent.
    setSliderPosition(sliderPosition() + notches * singleStep());
}
