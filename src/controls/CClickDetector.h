#pragma once

#include <QObject>

class QWidget;

// Tells the left clicks on a widget: a left press there, released inside the widget. It takes
// the widget's left presses, so they reach neither the widget nor its parent, and the click's
// release goes no further either. Owned by the widget it watches.
class CClickDetector : public QObject
{
    Q_OBJECT

public:
    explicit CClickDetector(QWidget* widget);

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
};
