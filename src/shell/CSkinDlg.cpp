/*
 * Builds the skin dialog in code: a note above a list filled from SkinTable::kSkins. A choice in
 * the list is passed straight on as the dialog's own signal and closes nothing here.
 */
#include "shell/CSkinDlg.h"

#include "platform/DialogLayout.h"
#include "shell/CSkinList.h"
#include "shell/SkinTable.h"

#include <QKeyEvent>
#include <QLabel>

CSkinDlg::CSkinDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("skinDialog"));
    setWindowTitle(QStringLiteral("皮肤"));
    // CustomizeWindowHint turns off the default title bar hints, so just the ones named here are
    // asked for.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFont(DialogLayout::Font());
    setFixedSize(DialogLayout::Rect(0, 0, 187, 184).size());

    auto* note = new QLabel(QStringLiteral("皮肤功能还有待于优化，请见谅。"), this);
    note->setObjectName(QStringLiteral("skinNote"));
    note->setGeometry(DialogLayout::Rect(2, 6, 121, 8));
    m_skinList = new CSkinList(this);
    m_skinList->setObjectName(QStringLiteral("skinList"));
    m_skinList->setGeometry(DialogLayout::Rect(1, 19, 186, 165));
    connect(m_skinList, &CSkinList::skinChosen, this, &CSkinDlg::skinChosen);

    // Needs m_skinList, so it comes after the list is made.
    OnInitDialog();
}

void CSkinDlg::OnInitDialog()
{
    // Counts along with the table, so the first row gets position 0 and the order of kSkins
    // decides the index of each skin.
    int position = 0;
    for (const SkinTable::Skin& row : SkinTable::kSkins) {
        m_skinList->AddItem(QString::fromUtf8(row.caption), position, QString::fromUtf8(row.name),
                            row.iconId);
        ++position;
    }
}

void CSkinDlg::keyPressEvent(QKeyEvent* event)
{
    // The dialog has no buttons, so Qt's Enter (press the default button) would do nothing;
    // Enter closes it like Escape does.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, which is masked out; Ctrl+Enter and the like
    // still go to QDialog.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
