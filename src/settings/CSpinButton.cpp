/*
 * Steps a number up and down for a line edit that stays an independent widget. Arrow clicks and
 * the Up and Down keys, caught by an event filter on the edit, both end in StepBy, which takes
 * over a valid typed number, steps, clamps and writes the text back. SetRange and SetPos change
 * only the position, not the edit's text.
 */
#include "settings/CSpinButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

CSpinButton::CSpinButton(QWidget* parent) : QWidget(parent)
{
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("spinUp"));
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setObjectName(QStringLiteral("spinDown"));
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {m_up, m_down}) {
        arrow->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus in the edit.
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

void CSpinButton::SetBuddy(QLineEdit* buddy)
{
    if (m_buddy != nullptr)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy != nullptr)
        m_buddy->installEventFilter(this);
}

void CSpinButton::SetRange(int lower, int upper)
{
    m_nLower = std::min(lower, upper);
    m_nUpper = std::max(lower, upper);
    m_nPos = std::clamp(m_nPos, m_nLower, m_nUpper);
}

void CSpinButton::SetPos(int position)
{
    m_nPos = std::clamp(position, m_nLower, m_nUpper);
}

void CSpinButton::StepBy(int steps)
{
    if (m_buddy != nullptr) {
        bool ok = false;
        const int typed = m_buddy->text().trimmed().toInt(&ok);
        // Text that is no number or is out of range is ignored: with range 100..10000, position
        // 500 and 50 typed, one step up gives 501.
        if (ok && typed >= m_nLower && typed <= m_nUpper)
            m_nPos = typed;
    }
    m_nPos = std::clamp(m_nPos + steps, m_nLower, m_nUpper);
    if (m_buddy != nullptr)
        m_buddy->setText(QString::number(m_nPos));
}

bool CSpinButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CSpinButton::resizeEvent(QResizeEvent* event)
{
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The lower arrow takes the odd pixel: a height of 11 splits into 5 and 6.
    m_down->setGeometry(0, half, width(), height() - half);
    QWidget::resizeEvent(event);
}
