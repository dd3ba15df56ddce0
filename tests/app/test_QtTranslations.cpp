/*
 * Checks that installing Qt's Chinese translation changes standard button texts and the default
 * locale, and that an install which finds nothing changes neither. Both tests pass Install an
 * ordered list of folders and build their dialogs only after it returns, because the button texts
 * are looked up when a dialog creates its buttons. The default locale is shared by the whole
 * process, so the fixture restores it after each test.
 */
#include "app/CQtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

namespace
{
QString ButtonText(QMessageBox& box, QMessageBox::StandardButton which)
{
    // button() returns null for a button the box lacks; the empty string then fails the comparison
    // instead of crashing.
    QAbstractButton* button = box.button(which);
    return button != nullptr ? button->text() : QString();
}

// Puts the default locale back, so no other test sees the Chinese one.
class QtTranslations : public ::testing::Test
{
protected:
    void TearDown() override { QLocale::setDefault(m_locale); }

private:
    // Copied from the default locale when the fixture is constructed, before the test body can
    // change it.
    QLocale m_locale;
};
} // namespace

TEST_F(QtTranslations, MessageBoxesAndFileDialogsSpeakChinese)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // A portable copy without a folder of its own falls through to Qt's.
    std::unique_ptr<QTranslator> translator(
        CQtTranslations::Install(*qApp, {empty.filePath(QStringLiteral("translations")),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)}));
    // The smart pointer keeps the translator alive for the checks below; its destructor takes it
    // out of the application again.
    ASSERT_NE(translator, nullptr) << "qtbase_zh_CN not found (qt6-translations-l10n)";

    QMessageBox error(QMessageBox::Critical, QStringLiteral("ERROR"), QStringLiteral("x"),
                      QMessageBox::Ok);
    EXPECT_EQ(ButtonText(error, QMessageBox::Ok), QStringLiteral("确定"));
    QMessageBox question(QMessageBox::Question, QString(), QStringLiteral("x"),
                         QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(ButtonText(question, QMessageBox::Yes), QStringLiteral("是(&Y)"));
    EXPECT_EQ(ButtonText(question, QMessageBox::No), QStringLiteral("否(&N)"));

    QFileDialog files;
    // A native dialog need not have child widgets, so findChild needs Qt's own version.
    files.setOption(QFileDialog::DontUseNativeDialog);
    auto* buttons = files.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
}

TEST_F(QtTranslations, WithoutTranslationsNothingIsInstalledAndQtStaysEnglish)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const QLocale before;
    EXPECT_EQ(CQtTranslations::Install(*qApp, {empty.path(), empty.filePath(QStringLiteral("no"))}),
              nullptr);
    QMessageBox error(QMessageBox::Critical, QStringLiteral("ERROR"), QStringLiteral("x"),
                      QMessageBox::Ok);
    EXPECT_EQ(ButtonText(error, QMessageBox::Ok), QStringLiteral("OK"));
    EXPECT_EQ(QLocale(), before);
}
