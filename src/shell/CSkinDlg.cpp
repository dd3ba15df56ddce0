/*
 * Builds a fixed-size dialog around one skin list and fills that list from a constant table. Table
 * order, list row and the index carried by skinChosen are one and the same number, so reordering
 * the table changes which skin a press selects. A choice is passed on from the list's signal to
 * the dialog's own, and nothing in that path closes the dialog.
 */
#include "shell/CSkinDlg.h"

#include "platform/DialogLayout.h"
#include "shell/CSkinList.h"

#include <QKeyEvent>
#include <QLabel>

namespace
{

struct SkinRow
{
    const char* caption;
    const char* name;
    int iconId;
};

// In index order: the row is what the player window maps to a skin file.
constexpr SkinRow kSkins[] = {
    {"", "酷炫黑色", 139},
    {"  sdfs      ", "浅蓝风韵", 140},
    {"云安全防御", "蓝色经典", 141},
    {"U盘实时保护", "苹果之恋", 142},
    {"证书防火墙", "玄秘之棕", 143},
    {"自我保护", "粉色涂鸦", 144},
    {"文件实时防毒", "金属光泽", 145},
    {"程序行为防护", "潮流动感", 146},
};
} // namespace

CSkinDlg::CSkinDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("skinDialog"));
    setWindowTitle(QStringLiteral("皮肤"));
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
    // Signal to signal: the row goes out unchanged.
    connect(m_skinList, &CSkinList::skinChosen, this, &CSkinDlg::skinChosen);

    // Needs m_skinList, so it runs after the list is created.
    OnInitDialog();
}

void CSkinDlg::OnInitDialog()
{
    // Counts along with the table: the third entry goes in at position 2.
    int position = 0;
    for (const SkinRow& row : kSkins) {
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
    // Enter on the number pad carries KeypadModifier, which is masked out so that both keys count.
    // Shift+Enter and the like go on to QDialog.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
