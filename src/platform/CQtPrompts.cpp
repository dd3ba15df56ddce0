#include "platform/CQtPrompts.h"

#include "base/FileName.h"
#include "platform/AppInfo.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <unistd.h>

#include <array>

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
    // Reached for None, and for any value outside the enumeration.
    return QMessageBox::NoIcon;
}

// The working folder's own bytes (QDir::currentPath turns those that are not UTF-8 into U+FFFD).
QString WorkingFolder()
{
    std::array<char, 4096> buffer{};
    if (::getcwd(buffer.data(), buffer.size()) == nullptr)
        return QString();
    return FileName::Decode(buffer.data());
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

bool CQtPrompts::UsesPortal()
{
    // The cases in which Qt itself hands its file dialogs to the desktop portal.
    const QByteArray theme = qgetenv("QT_QPA_PLATFORMTHEME");
    return theme.contains("xdgdesktopportal") || theme.contains("flatpak") ||
           theme.contains("snap") || qEnvironmentVariableIsSet("SNAP") ||
           FileName::Exists(QStringLiteral("/.flatpak-info"));
}

QString CQtPrompts::Run(CFileChooser& chooser)
{
    // A folder gone since falls back to the working folder, then to the root.
    const bool shown = (!m_lastFolder.isEmpty() && chooser.GoTo(m_lastFolder)) ||
                       chooser.GoTo(WorkingFolder()) || chooser.GoTo(QStringLiteral("/"));
    if (!shown)
        return QString();
    const bool accepted = chooser.exec() == QDialog::Accepted;
    m_lastFolder = chooser.Folder();
    return accepted ? chooser.Chosen() : QString();
}

QString CQtPrompts::OpenFile(QWidget* owner, const QString& filter, const QString& initialName,
                             const QString& defaultSuffix)
{
    if (!UsesPortal()) {
        CFileChooser chooser(CFileChooser::Mode::Open, owner);
        chooser.SetFilters(filter);
        chooser.SetName(initialName);
        chooser.SetDefaultSuffix(defaultSuffix);
        return Run(chooser);
    }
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
    if (!UsesPortal()) {
        CFileChooser chooser(CFileChooser::Mode::Save, owner);
        chooser.SetFilters(filter);
        chooser.SetDefaultSuffix(defaultSuffix);
        for (;;) {
            const QString path = Run(chooser);
            if (path.isEmpty() || !FileName::Exists(path) ||
                AskYesNo(&chooser,
                         QStringLiteral("%1 已存在。\n要替换它吗?").arg(FileName::Display(path)),
                         QStringLiteral("确认另存为"), Icon::Warning))
                return path;
        }
    }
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
    if (!UsesPortal()) {
        CFileChooser chooser(CFileChooser::Mode::Folder, owner);
        chooser.setWindowTitle(title);
        return Run(chooser);
    }
    return FileName::FromUrl(QFileDialog::getExistingDirectoryUrl(owner, title));
}
