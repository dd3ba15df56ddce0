#pragma once

#include <QPointer>
#include <QWidget>

// A frame drawn around the widget that has the keyboard's focus, in the colour the skin gives
// selected text, whatever the skin draws for focus itself (most draw nothing). It lies over the
// widget's edge and lets every click through.
class CFocusRing : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 2;

    explicit CFocusRing(QWidget* parent = nullptr);

    // The widget to frame; null hides the ring.
    void SetWidget(QWidget* widget);
    QWidget* Widget() const { return m_widget; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Follow();

    QPointer<QWidget> m_widget;
};
