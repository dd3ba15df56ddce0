#include "platform/CQtPrompts.h"

#include "base/FileName.h"
#include "platform/AppInfo.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace
{
QMessageBox::Icon ToQt(IPrompts::Icon icon)
{
    switch (icon) {
    case IPrompts::Icon::Information:
        return QMessageBox::Information;
    case IPrompts::Icon::Warning:
        return QMessageBox::Warning;
    case IPrompts::Icon::Error:
        return QMessageBox::Critical;
    case IPrompts::Icon::Question:
        return QMessageBox::Question;
    case IPrompts::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A box without a caption shows the application's name, as the original platform did.
QString CaptionOrAppName(const QString& caption)
{
    return caption.isEmpty() ? AppInfo::ApplicationName() : caption;
}
} // namespace

int CQtPrompts::CaptionWidth(const QString& caption)
{
    // The window manager's title font is unknown here: taken a fifth larger than the box's
    // own, with room for an icon and three title buttons beside it.
    QFont title = QApplication::font("QMessageBox");
    title.setPointSizeF(title.pointSizeF() * 1.2);
    constexpr int kTitleButtonsRoom = 160;
    return QFontMetrics(title).horizontalAdvance(caption) + kTitleButtonsRoom;
}

int CQtPrompts::RunBox(QMessageBox& box)
{
    // A box is as wide as its text; a short text would cut a longer caption off.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(CaptionWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box.exec();
}

void CQtPrompts::Message(QWidget* owner, const QString& text, const QString& caption, Icon icon)
{
    QMessageBox box(ToQt(icon), CaptionOrAppName(caption), text, QMessageBox::Ok, owner);
    RunBox(box);
}

bool CQtPrompts::AskYesNo(QWidget* owner, const QString& text, const QString& caption, Icon icon)
{
    QMessageBox box(ToQt(icon), CaptionOrAppName(caption), text, QMessageBox::Yes | QMessageBox::No,
                    owner);
    return RunBox(box) == QMessageBox::Yes;
}

QString CQtPrompts::OpenFile(QWidget* owner, const QString& filter, const QString& initialName,
                             const QString& defaultSuffix)
{
    QFileDialog dialog(owner, QString(), QString(), filter);
    dialog.setObjectName(QStringLiteral("openFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!initialName.isEmpty())
        dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // As a URL, so a desktop's own dialog can hand over a name that is not UTF-8.
    return FileName::FromUrl(dialog.selectedUrls().value(0));
}

QString CQtPrompts::SaveFile(QWidget* owner, const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(owner, QString(), QString(), filter);
    dialog.setObjectName(QStringLiteral("saveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return FileName::FromUrl(dialog.selectedUrls().value(0));
}

QString CQtPrompts::ChooseFolder(QWidget* owner, const QString& title)
{
    return FileName::FromUrl(QFileDialog::getExistingDirectoryUrl(owner, title));
}
