#pragma once

#include <QProgressBar>

class CBackdrop;

// The progress bar that doubles as a seek control: a left-button release over the bar moves
// the bar there and asks the player window to seek to that place along it. It paints opaquely,
// over a kept picture of the window's background under it, so the bar's moves repaint the bar
// alone.
class CAdjustProgress : public QProgressBar
{
    Q_OBJECT

public:
    explicit CAdjustProgress(QWidget* parent = nullptr);

    // The playback's place: the bar takes it only when its filled pixel moves (or it reaches
    // an end), and paints it with the window's next frame instead of in a frame of its own.
    void Follow(int value);

signals:
    // ratio is where along the bar the release was, in [0, 1). Delivered to the player window
    // through a queued connection, after the click has been handled.
    void seekRequested(double ratio);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CBackdrop* m_backdrop;
};
