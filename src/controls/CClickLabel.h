#pragma once

#include <QLabel>

// A static text that reports a left click to its owner (a link line of a dialog).
class CClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CClickLabel(const QString& text, QWidget* parent = nullptr);

signals:
    // A left click released inside the text.
    void clicked();
};
