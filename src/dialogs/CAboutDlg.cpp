/*
 * Builds a fixed-size dialog from hand-placed widgets and turns clicks on its three link labels
 * into calls to IUrlOpener. The constructor creates and connects the widgets first, then fills and
 * starts them, because the second step uses pointers the first one sets. An event filter on the
 * description box decides what Enter does there.
 */
#include "dialogs/CAboutDlg.h"

#include "controls/CClickLabel.h"
#include "controls/CScrollStatic.h"
#include "platform/AppInfo.h"
#include "platform/DialogLayout.h"
#include "platform/IUrlOpener.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using DialogLayout::Rect;

namespace
{
const QString kHomePage = QStringLiteral("https://sonvira.example.org/");
const QString kSocialPage = QStringLiteral("https://sonvira.example.org/social/");
const QString kBlog = QStringLiteral("https://sonvira.example.org/blog/");

// Returns the widget with its own type, so a new widget can be created, placed and stored in a
// typed member in one expression. The widgets passed in already have the dialog as parent, which
// deletes them.
template <typename W> W* Place(W* widget, const QString& name, const QRect& rect)
{
    widget->setObjectName(name);
    widget->setGeometry(rect);
    return widget;
}
} // namespace

QUrl CAboutDlg::HomePageUrl()
{
    return QUrl(kHomePage);
}

QUrl CAboutDlg::SocialPageUrl()
{
    return QUrl(kSocialPage);
}

QUrl CAboutDlg::BlogUrl()
{
    return QUrl(kBlog);
}

QString CAboutDlg::Description()
{
    return QStringLiteral("一款个人制作的简单+业余播放器。\n\n"
                          "只有主流的功能，所以占用资源小，启动快。\n\n"
                          "完全绿色，不产生垃圾，只需删除文件夹就可完全卸载。\n\n"
                          "播放器正处于继续研发状态，会陆续更新进一步的功能。\n\n"
                          "现发布出来公测，希望大家多多批评指点。");
}

CAboutDlg::CAboutDlg(IUrlOpener& opener, QWidget* parent) : QDialog(parent), m_opener(opener)
{
    setWindowTitle(QStringLiteral("关于 ") + AppInfo::ProductName());
    // CustomizeWindowHint switches off the default title bar buttons, so just the hints listed
    // here apply.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFont(DialogLayout::Font());
    CreateControls();
    OnInitDialog();
}

void CAboutDlg::CreateControls()
{
    setFixedSize(Rect(0, 0, 271, 207).size());

    auto* icon = Place(new QLabel(this), QStringLiteral("programIcon"), Rect(4, 9, 21, 21));
    // Place has already set the geometry, so size() gives the final icon area; asked earlier, it
    // would give the widget's initial size.
    icon->setPixmap(QIcon(QStringLiteral(":/icons/138.png")).pixmap(icon->size()));
    Place(new QLabel(AppInfo::ProductName(), this), QStringLiteral("productName"),
          Rect(31, 11, 119, 8));
    Place(new QLabel(QStringLiteral("作者：澜岫工作室"), this), QStringLiteral("authorLine"),
          Rect(156, 11, 77, 8));
    m_okButton = Place(new QPushButton(QStringLiteral("确定"), this), QStringLiteral("okButton"),
                       Rect(1, 193, 270, 14));
    m_okButton->setDefault(true);
    m_label = Place(new CScrollStatic(QStringLiteral("临时主页---提供澜岫软件下载"), this),
                    QStringLiteral("homeLink"), Rect(8, 45, 252, 8));
    Place(new QLabel(QStringLiteral("版本：1.0.0.9 Beta测试版"), this),
          QStringLiteral("versionLine"), Rect(32, 25, 97, 8));
    Place(new QLabel(QStringLiteral("日期：12-03-10"), this), QStringLiteral("dateLine"),
          Rect(156, 23, 77, 8));
    m_description =
        Place(new QPlainTextEdit(this), QStringLiteral("descriptionEdit"), Rect(0, 58, 271, 85));
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_description->installEventFilter(this);
    Place(new QLabel(QStringLiteral("联系：见主页"), this), QStringLiteral("contactLine"),
          Rect(11, 152, 69, 8));
    auto* social = Place(
        new CClickLabel(QStringLiteral("社区：sonvira.example.org/social    >>点击进入"), this),
        QStringLiteral("socialLink"), Rect(11, 166, 181, 8));
    auto* blog = Place(new CClickLabel(QStringLiteral("技术文档请看博客：") + kBlog, this),
                       QStringLiteral("blogLink"), Rect(12, 181, 237, 8));

    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_label, &CScrollStatic::clicked, this, &CAboutDlg::OnHomePage);
    connect(social, &CClickLabel::clicked, this, &CAboutDlg::OnSocialLink);
    connect(blog, &CClickLabel::clicked, this, &CAboutDlg::OnBlogLink);
}

bool CAboutDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Like a dialog's multi-line edit without "want return": Enter presses the default button,
    // Ctrl+Enter starts a new line.
    if (watched == m_description && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Only Ctrl makes a difference: Shift+Enter presses the button just as plain Enter does.
        // The click ends in accept(), and returning true keeps the edit from adding a line as
        // well.
        if (enter && !(key->modifiers() & Qt::ControlModifier)) {
            m_okButton->click();
            return true;
        }
        // Reached by Enter only with Ctrl held. The text goes in at the cursor and replaces a
        // selection.
        if (enter) {
            m_description->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CAboutDlg::OnInitDialog()
{
    // Moves the caption by a step of 5 at an interval of 100, so about ten steps a second if the
    // interval is in milliseconds, as Qt timers count.
    m_label->StartScroll(5, 100);
    m_label->SetDirection(0);
    m_label->SetPosY(0);
    // The box stays editable, but this class never reads it back: what the user types lasts no
    // longer than the dialog, and a new one starts from Description() again.
    m_description->setPlainText(Description());
}

void CAboutDlg::OnHomePage()
{
    m_opener.OpenUrl(HomePageUrl());
}

void CAboutDlg::OnSocialLink()
{
    m_opener.OpenUrl(SocialPageUrl());
}

void CAboutDlg::OnBlogLink()
{
    m_opener.OpenUrl(BlogUrl());
}
