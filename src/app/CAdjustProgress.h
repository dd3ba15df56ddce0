#pragma once

#include <QProgressBar>

// The progress bar that doubles as a seek control: a left-button release over the bar moves
// the bar there and asks the player window to seek to that place along it.
class CAdjustProgress : public QProgressBar
{
    Q_OBJECT

public:
    explicit CAdjustProgress(QWidget* parent = nullptr);

signals:
    // ratio is where along the bar the release was, in [0, 1). Delivered to the player window
    // through a queued connection, after the click has been handled.
    void seekRequested(double ratio);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
