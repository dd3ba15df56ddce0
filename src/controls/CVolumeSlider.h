#pragma once

#include <QSlider>

// A slider whose wheel notch moves one single step, however many lines the desktop scrolls per
// notch, and never more than a click in the groove (a page step) does.
class CVolumeSlider : public QSlider
{
    Q_OBJECT

public:
    using QSlider::QSlider;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    // What is left of a high-resolution wheel's turn below one notch.
    int m_pendingDelta = 0;
};
