/*
 * Builds a fixed-size dialog, fills it from one file's tag and writes the boxes back on request.
 * The constructor must call CreateControls before OnInitDialog, which writes into the label and,
 * through ReadTag, the boxes. OnSave takes the texts from the boxes, saves them to m_strFile and
 * leaves the dialog open whether or not that worked. Errors from reading and saving both go
 * through ReportFileError.
 */
#include "dialogs/CInfoDlg.h"

#include "base/FileName.h"
#include "platform/DialogLayout.h"
#include "platform/IPrompts.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using DialogLayout::Rect;

namespace
{
// Returns the widget under its own type, so that creating, placing and storing it fit in one
// expression. Ownership stays with the parent given to the widget's constructor.
template <typename W> W* Place(W* widget, const QString& name, const QRect& rect)
{
    widget->setObjectName(name);
    widget->setGeometry(rect);
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& rect)
{
    return Place(new QLabel(text, parent), QString(), rect);
}

QLineEdit* MakeEdit(QWidget* parent, const QString& name, const QRect& rect)
{
    return Place(new QLineEdit(parent), name, rect);
}
} // namespace

CInfoDlg::CInfoDlg(const QString& file, IPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts)
{
    setWindowTitle(QStringLiteral("歌曲信息"));
    // CustomizeWindowHint switches off the default title bar buttons, leaving those named here: no
    // minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFont(DialogLayout::Font());
    CreateControls();
    OnInitDialog(file);
}

void CInfoDlg::CreateControls()
{
    // The controls sit at set positions without a layout, so nothing would follow a change of
    // size.
    setFixedSize(Rect(0, 0, 201, 191).size());

    MakeLabel(this, QStringLiteral("文件路径："), Rect(9, 13, 42, 8));
    // Three lines, wrapped after any separator: a long path is read whole, not cut off.
    m_pathLabel = Place(new QLabel(QStringLiteral("Static"), this), QStringLiteral("pathLabel"),
                        Rect(56, 10, 143, 30));
    m_pathLabel->setWordWrap(true);
    m_pathLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MakeLabel(this, QStringLiteral("文件名："), Rect(8, 43, 33, 8));
    MakeLabel(this, QStringLiteral("作者："), Rect(16, 60, 25, 8));
    MakeLabel(this, QStringLiteral("年代："), Rect(16, 77, 25, 8));
    MakeLabel(this, QStringLiteral("专辑："), Rect(16, 94, 25, 8));
    MakeLabel(this, QStringLiteral("备注："), Rect(16, 111, 25, 8));
    m_titleEdit = MakeEdit(this, QStringLiteral("titleEdit"), Rect(47, 42, 142, 14));
    m_artistEdit = MakeEdit(this, QStringLiteral("artistEdit"), Rect(47, 60, 142, 14));
    m_yearEdit = MakeEdit(this, QStringLiteral("yearEdit"), Rect(46, 79, 142, 14));
    m_albumEdit = MakeEdit(this, QStringLiteral("albumEdit"), Rect(47, 97, 142, 14));
    // A one-line box drawn tall: its text sits at the top.
    m_commentEdit = MakeEdit(this, QStringLiteral("commentEdit"), Rect(46, 113, 142, 51));
    m_commentEdit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Made after the boxes it surrounds, the frame starts out stacked above them.
    auto* frame = Place(new QGroupBox(QStringLiteral(">>INFO"), this), QStringLiteral("infoGroup"),
                        Rect(2, 27, 197, 143));
    // The frame only surrounds the boxes; it must not take their clicks.
    frame->lower();
    auto* save = Place(new QPushButton(QStringLiteral("保存"), this), QStringLiteral("saveButton"),
                       Rect(19, 173, 50, 14));
    auto* close = Place(new QPushButton(QStringLiteral("关闭"), this),
                        QStringLiteral("closeButton"), Rect(117, 173, 50, 14));
    // Neither button is the default: Enter closes the dialog instead of saving.
    save->setAutoDefault(false);
    close->setAutoDefault(false);

    connect(save, &QPushButton::clicked, this, &CInfoDlg::OnSave);
    connect(close, &QPushButton::clicked, this, &CInfoDlg::OnClose);
}

void CInfoDlg::OnInitDialog(const QString& file)
{
    m_strFile = file;
    // A zero-width space after each separator is where a line may break inside a name.
    QString shown = FileName::Display(m_strFile);
    // "/a/b.mp3" gets two places to break, one after each slash.
    shown.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    m_pathLabel->setText(shown);
    // The tooltip shows the name without the inserted spaces. m_strFile never holds them either,
    // so reading and saving use the real name.
    m_pathLabel->setToolTip(FileName::Display(m_strFile));
    ReadTag(m_strFile);
}

void CInfoDlg::ReadTag(const QString& path)
{
    const CTagFile::ReadResult result = m_tagFile.Read(path);
    if (result.error != CFileError::Cause::None) {
        // On opening, ReadTag runs inside the constructor, so this message comes before the dialog
        // is shown.
        ReportFileError(result.error, path);
        return;
    }
    // A missing tag is no error: a newly opened dialog just has empty boxes. On a later call the
    // earlier texts would stay.
    if (!result.hasTag)
        return;
    m_titleEdit->setText(result.fields.title);
    m_artistEdit->setText(result.fields.artist);
    m_albumEdit->setText(result.fields.album);
    m_yearEdit->setText(result.fields.year);
    m_commentEdit->setText(result.fields.comment);
}

void CInfoDlg::OnSave()
{
    // The fields are filled by position, with album before year, although the window shows the
    // year box above the album box.
    const CId3v1Codec::Fields fields{m_titleEdit->text(), m_artistEdit->text(), m_albumEdit->text(),
                                     m_yearEdit->text(), m_commentEdit->text()};
    const CFileError::Cause error = m_tagFile.Save(m_strFile, fields);
    if (error != CFileError::Cause::None) {
        // The typed texts stay in the boxes after a failure, so saving can be tried again.
        ReportFileError(error, m_strFile);
        return;
    }
    m_prompts.Message(this, QStringLiteral("欧科了。。。"), QString(), IPrompts::Icon::None);
}

void CInfoDlg::OnClose()
{
    // Closing this way gives the result Rejected, while Enter gives Accepted; neither saves.
    reject();
}

void CInfoDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter on the keypad carries KeypadModifier, hence the second test. With Ctrl or Shift held
    // the key goes on to QDialog, as does Escape, which rejects.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void CInfoDlg::ReportFileError(CFileError::Cause cause, const QString& path)
{
    // The name goes through Display as it does for the label, so both show it alike.
    m_prompts.Message(this, CFileError::Message(cause, FileName::Display(path)), QString(),
                      IPrompts::Icon::Error);
}
