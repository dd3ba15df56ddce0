#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// Up and down arrows that step a whole number shown in a buddy edit box. A number typed into
// the buddy within the range becomes the position the next step starts from; the arrows and
// the buddy's Up/Down keys write the new position back as plain digits.
class CSpinButton : public QWidget
{
    Q_OBJECT

public:
    explicit CSpinButton(QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* buddy);
    void SetRange(int lower, int upper);
    // Kept within the range.
    void SetPos(int position);
    int Pos() const { return m_nPos; }
    // What one press of an arrow does: +1 up, -1 down.
    void StepBy(int steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* m_buddy = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
};
