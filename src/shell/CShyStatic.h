#pragma once

#include <QLabel>

// A label that shows its "shy" text only once the pointer has passed over it.
class CShyStatic : public QLabel
{
    Q_OBJECT

public:
    explicit CShyStatic(const QString& text, QWidget* parent = nullptr);

    void SetShyText(QString text);
    QString ShyText() const { return m_strShyText; }

signals:
    // A left click released inside the label.
    void clicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString m_strShyText;
};
