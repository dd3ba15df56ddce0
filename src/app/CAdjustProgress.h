#pragma once

#include <QProgressBar>

// The progress bar that doubles as a seek control: a left-button release over the bar records
// where along it the release happened and asks the player window to seek there.
class CAdjustProgress : public QProgressBar
{
    Q_OBJECT

public:
    explicit CAdjustProgress(QWidget* parent = nullptr);

    float m_fRatio = 0.0f;

signals:
    // Delivered to the player window through a queued connection, after the click has been handled.
    void seekRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
