#pragma once

#include <QDialog>
#include <QUrl>

class CScrollStatic;
class IUrlOpener;
class QPlainTextEdit;
class QPushButton;

// The About box: name, version, date, a short description and three links to web pages.
// The home-page link scrolls its caption leftwards for as long as the box is open.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    static QUrl HomePageUrl();
    static QUrl SocialPageUrl();
    static QUrl BlogUrl();
    static QString Description();

    explicit CAboutDlg(IUrlOpener& opener, QWidget* parent = nullptr);

    void OnHomePage();
    void OnSocialLink();
    void OnBlogLink();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void OnInitDialog();

    IUrlOpener& m_opener;
    QPushButton* m_okButton = nullptr;
    CScrollStatic* m_label = nullptr;        // 1036
    QPlainTextEdit* m_description = nullptr; // 1041
};
