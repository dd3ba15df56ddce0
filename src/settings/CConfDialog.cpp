/*
 * Builds the configuration dialog, fills it from its own copy of the settings and moves accepted
 * changes back into that copy. The check boxes are read straight from their widgets on Apply,
 * while the interval travels through m_dwDelays: UpdateData moves it between that field and the
 * edit, and RefuseDelays reports bad text. Apply leaves the dialog open; closing it copies nothing
 * further. The autostart entry is the one choice that acts outside the dialog, at the moment of
 * Apply.
 */
#include "settings/CConfDialog.h"

#include "platform/DialogLayout.h"
#include "platform/IPrompts.h"
#include "settings/CSpinButton.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <limits>
#include <optional>

namespace
{

using DialogLayout::Place;

QLabel* Note(QWidget* parent, const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    return label;
}

// An unsigned decimal number with blanks or tabs around it; nothing when the text is not one.
// A number too large for 32 bits reads as the largest, which the range check then refuses.
std::optional<quint32> ParseUnsigned(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    if (begin == end)
        return std::nullopt;
    quint64 value = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Capping at each digit keeps value at 4294967295 or less, so the next value * 10 + 9 fits
        // in 64 bits however long the text is. "4294967296" comes out as 4294967295 instead of
        // wrapping to 0.
        value = std::min<quint64>(value * 10 + (c.unicode() - u'0'),
                                  std::numeric_limits<quint32>::max());
    }
    return static_cast<quint32>(value);
}
} // namespace

// The settings and the autostart object are copied, but prompts is held by reference and must
// outlive the dialog. CreateControls has to run first, since OnInitDialog uses the widget pointers
// it sets.
CConfDialog::CConfDialog(const CSettings& settings, IPrompts& prompts, const CAutoRun& autoRun,
                         QWidget* parent)
    : QDialog(parent), m_settings(settings), m_prompts(prompts), m_autoRun(autoRun)
{
    CreateControls();
    OnInitDialog();
}

void CConfDialog::CreateControls()
{
    setObjectName(QStringLiteral("confDialog"));
    setWindowTitle(QStringLiteral("配置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFont(DialogLayout::Font());
    setFixedSize(DialogLayout::Rect(0, 0, 214, 154).size());

    m_autoRunCheck = Place(new QCheckBox(QStringLiteral("开机启动"), this),
                           QStringLiteral("autoRunCheck"), DialogLayout::Rect(8, 6, 48, 10));
    m_lastSongCheck = Place(new QCheckBox(QStringLiteral("自动播放上次最后一曲音乐"), this),
                            QStringLiteral("lastSongCheck"), DialogLayout::Rect(8, 19, 112, 10));
    m_tagTitlesCheck = Place(new QCheckBox(QStringLiteral("歌曲名称显示标签信息"), this),
                             QStringLiteral("tagTitlesCheck"), DialogLayout::Rect(100, 6, 110, 10));
    auto* line =
        Place(new QFrame(this), QStringLiteral("separatorLine"), DialogLayout::Rect(3, 31, 211, 1));
    line->setFrameStyle(QFrame::HLine | QFrame::Plain);
    m_animatedCheck = Place(new QCheckBox(QStringLiteral("托盘动画"), this),
                            QStringLiteral("animatedCheck"), DialogLayout::Rect(8, 35, 48, 10));
    Note(this, QStringLiteral("图标摇摆间隔："), DialogLayout::Rect(100, 36, 58, 8));
    m_delaysEdit = Place(new QLineEdit(this), QStringLiteral("delaysEdit"),
                         DialogLayout::Rect(161, 35, 25, 12));
    // Typing admits digits only, as the box always did; pasted or set text is checked on Apply.
    m_delaysEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    m_spinDelays = Place(new CSpinButton(this), QStringLiteral("delaysSpin"),
                         DialogLayout::Rect(185, 35, 9, 11));

    auto* group = Place(new QGroupBox(QStringLiteral("更多功能---敬请关注"), this),
                        QStringLiteral("moreGroup"), DialogLayout::Rect(4, 53, 210, 86));
    // The notes and buttons are children of the dialog, not of the group box, and are placed in
    // the dialog's coordinates. Lowering the box puts it beneath its siblings, so it cannot cover
    // them.
    group->lower();
    Note(this, QStringLiteral("1、小攻小受模式：着手开发中"), DialogLayout::Rect(7, 67, 109, 8));
    Note(this, QStringLiteral("2、深入电脑配置，帮你掌控你的音乐世界"),
         DialogLayout::Rect(7, 80, 149, 8));
    Note(this, QStringLiteral("3、音乐编辑、音效制作、各项音乐工具帮你玩转音乐"),
         DialogLayout::Rect(7, 91, 189, 8));
    Note(this, QStringLiteral("4、音乐游乐场，让音乐不仅仅是音乐"),
         DialogLayout::Rect(7, 102, 133, 8));
    Note(this,
         QStringLiteral("5、网络音乐一网打尽，请对网络音乐需求很大\n"
                        "      的童鞋（目前先）放弃此播放器(>_<)"),
         DialogLayout::Rect(7, 113, 200, 25));

    m_applyButton = Place(new QPushButton(QStringLiteral("应用"), this),
                          QStringLiteral("applyButton"), DialogLayout::Rect(24, 140, 50, 14));
    m_closeButton = Place(new QPushButton(QStringLiteral("关闭"), this),
                          QStringLiteral("closeButton"), DialogLayout::Rect(135, 140, 50, 14));
    // The dialog has no default button: Enter on the edit or a check box is the dialog's OK.
    for (QPushButton* button : {m_applyButton, m_closeButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_applyButton, &QPushButton::clicked, this, &CConfDialog::OnApply);
    connect(m_closeButton, &QPushButton::clicked, this, &CConfDialog::OnCloseButton);

    setTabOrder(m_autoRunCheck, m_tagTitlesCheck);
    setTabOrder(m_tagTitlesCheck, m_lastSongCheck);
    setTabOrder(m_lastSongCheck, m_animatedCheck);
    setTabOrder(m_animatedCheck, m_delaysEdit);
    setTabOrder(m_delaysEdit, m_applyButton);
    setTabOrder(m_applyButton, m_closeButton);
}

void CConfDialog::OnInitDialog()
{
    m_dwDelays = m_settings.nDelays;
    m_spinDelays->SetBuddy(m_delaysEdit);
    // The range goes in before the position because SetPos keeps to the range in force: with the
    // spin button's initial 0..100, a stored 500 would be cut to 100.
    m_spinDelays->SetRange(static_cast<int>(CSettings::kShortestDelays),
                           static_cast<int>(kMaxDelays));
    // Taking the minimum while still unsigned keeps a value above the int range from turning
    // negative in the cast. The edit then gets the raw number from UpdateData(false): a stored 0
    // shows as 0 while the spin button stands at 100.
    m_spinDelays->SetPos(static_cast<int>(std::min<quint32>(m_dwDelays, kMaxDelays)));
    UpdateData(false);

    m_nAutoRunCheck = m_settings.bAutoRun ? 1 : 0;
    m_nLastSongCheck = m_settings.bLastSongFunctional ? 1 : 0;
    m_autoRunCheck->setChecked(m_settings.bAutoRun);
    m_lastSongCheck->setChecked(m_settings.bLastSongFunctional);
    m_animatedCheck->setChecked(m_settings.bAnimated);
    m_tagTitlesCheck->setChecked(m_settings.bTagTitles);
}

bool CConfDialog::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_delaysEdit->setText(QString::number(m_dwDelays));
        return true;
    }
    const std::optional<quint32> read = ParseUnsigned(m_delaysEdit->text());
    if (!read)
        return RefuseDelays(QStringLiteral("“请填入一个正整数。”"), false);
    // The field takes the number before the range check, so after a refusal it can hold a bad
    // value: "50" leaves 50 here and returns false. Callers must check the result before using
    // m_dwDelays. Text that is no number leaves it unchanged.
    m_dwDelays = *read;
    if (m_dwDelays < CSettings::kShortestDelays || m_dwDelays > kMaxDelays)
        return RefuseDelays(QStringLiteral("“请填入一个在%1和%2之间的整数。”")
                                .arg(CSettings::kShortestDelays)
                                .arg(kMaxDelays),
                            true);
    return true;
}

bool CConfDialog::RefuseDelays(const QString& message, bool warning)
{
    m_prompts.Message(this, message, QString(),
                      warning ? IPrompts::Icon::Warning : IPrompts::Icon::None);
    m_delaysEdit->setFocus();
    m_delaysEdit->selectAll();
    return false;
}

// The check boxes are applied even when the interval is refused; nDelays then keeps its previous
// value. UpdateData comes last, so its message appears after the other choices are stored.
void CConfDialog::OnApply()
{
    SetAutoRun(m_autoRunCheck->isChecked());
    m_settings.bLastSongFunctional = m_lastSongCheck->isChecked();
    m_settings.bAnimated = m_animatedCheck->isChecked();
    m_settings.bTagTitles = m_tagTitlesCheck->isChecked();
    if (UpdateData(true))
        m_settings.nDelays = m_dwDelays;
}

void CConfDialog::OnCloseButton()
{
    reject();
}

int CConfDialog::SetAutoRun(bool run)
{
    if (run) {
        // The former state is not compared, so each Apply with the box ticked rewrites the entry.
        // When the write fails, the flag and m_nAutoRunCheck stay as they were.
        if (m_autoRun.Write()) {
            m_nAutoRunCheck = 1;
            m_settings.bAutoRun = true;
        }
    } else if (m_autoRun.Remove()) {
        m_nAutoRunCheck = 0;
        m_settings.bAutoRun = false;
    }
    return 1;
}

void CConfDialog::OnOK()
{
    if (UpdateData(true))
        accept();
}

void CConfDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter on the number pad carries KeypadModifier, hence the second accepted state. A focused
    // push button is clicked, so Enter on the close button closes without validating. Other keys
    // go to QDialog, where Escape rejects the dialog.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter &&
        (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            OnOK();
        return;
    }
    QDialog::keyPressEvent(event);
}
