/*
 * Builds a dialog that browses folders and ends with one path, to open a file, save one or pick a
 * folder. Each change of folder goes through GoTo, which reads the listing, hands it to m_model
 * and records m_folder. A file row, the name box and the accept button all end in Choose, which
 * stores the path and closes the dialog. Names exist in two forms, held (true) and shown
 * (readable); typed text is turned back into held names by Resolve, Below and AcceptName before it
 * is used. The constructor lists nothing, so m_folder is empty until the first GoTo.
 */
#include "platform/CFileChooser.h"

#include "base/FileName.h"
#include "platform/CFolderListing.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

namespace
{
QString TitleOf(CFileChooser::Mode mode)
{
    switch (mode) {
    case CFileChooser::Mode::Open:
        return QStringLiteral("打开");
    case CFileChooser::Mode::Save:
        return QStringLiteral("另存为");
    case CFileChooser::Mode::Folder:
        break;
    }
    return QStringLiteral("选择文件夹");
}

QString ObjectNameOf(CFileChooser::Mode mode)
{
    switch (mode) {
    case CFileChooser::Mode::Open:
        return QStringLiteral("openFileDialog");
    case CFileChooser::Mode::Save:
        return QStringLiteral("saveFileDialog");
    case CFileChooser::Mode::Folder:
        break;
    }
    return QStringLiteral("chooseFolderDialog");
}

bool IsPattern(const QString& text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

// Looks at the last name only, so the dot in "/a.b/song" does not count. A dot at the very start
// is no suffix either: ".list" gives position 0 and false, "song.mp3" gives 4 and true.
bool HasSuffix(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.lastIndexOf(QLatin1Char('.')) > 0;
}
} // namespace

CFileChooser::CFileChooser(Mode mode, QWidget* parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(ObjectNameOf(mode));
    setWindowTitle(TitleOf(mode));
    setSizeGripEnabled(true);

    m_model.SetIcons(style()->standardIcon(QStyle::SP_DirIcon),
                     style()->standardIcon(QStyle::SP_FileIcon));
    m_model.SetShowsFiles(mode != Mode::Folder);

    auto* grid = new QGridLayout(this);
    auto* lookIn = new QLabel(QStringLiteral("查找范围(&I):"), this);
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("lookInEdit"));
    lookIn->setBuddy(m_path);
    auto* up = new QToolButton(this);
    up->setObjectName(QStringLiteral("upButton"));
    up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    up->setToolTip(QStringLiteral("向上一级 (Alt+↑)"));
    grid->addWidget(lookIn, 0, 0);
    grid->addWidget(m_path, 0, 1);
    grid->addWidget(up, 0, 2);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("listView"));
    m_list->setModel(&m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    grid->addWidget(m_list, 1, 0, 1, 3);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setWordWrap(true);
    m_status->hide();
    grid->addWidget(m_status, 2, 0, 1, 3);

    m_accept = new QPushButton(this);
    m_accept->setObjectName(QStringLiteral("acceptButton"));
    m_accept->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("rejectButton"));
    // Folder mode makes neither a name box nor a type box. m_name and m_types stay null there, and
    // code shared by the modes must test them first.
    if (mode == Mode::Folder) {
        m_accept->setText(QStringLiteral("选择文件夹"));
        auto* buttons = new QDialogButtonBox(this);
        buttons->addButton(m_accept, QDialogButtonBox::AcceptRole);
        buttons->addButton(cancel, QDialogButtonBox::RejectRole);
        grid->addWidget(buttons, 3, 0, 1, 3);
    } else {
        m_accept->setText(mode == Mode::Open ? QStringLiteral("打开(&O)")
                                             : QStringLiteral("保存(&S)"));
        auto* nameLabel = new QLabel(QStringLiteral("文件名(&N):"), this);
        m_name = new QLineEdit(this);
        m_name->setObjectName(QStringLiteral("fileNameEdit"));
        nameLabel->setBuddy(m_name);
        auto* typeLabel = new QLabel(QStringLiteral("文件类型(&T):"), this);
        m_types = new QComboBox(this);
        m_types->setObjectName(QStringLiteral("fileTypeCombo"));
        typeLabel->setBuddy(m_types);
        grid->addWidget(nameLabel, 3, 0);
        grid->addWidget(m_name, 3, 1);
        grid->addWidget(m_accept, 3, 2);
        grid->addWidget(typeLabel, 4, 0);
        grid->addWidget(m_types, 4, 1);
        grid->addWidget(cancel, 4, 2);
        // The index is checked because a combo box reports -1 when it has no current item.
        connect(m_types, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index >= 0 && index < m_filters.size())
                m_model.SetFilter(m_filters.at(index));
        });
        // Starts with the list that stands for every file, so the type box has an entry even if
        // the caller sets no filters.
        SetFilters(QString());
    }
    connect(m_accept, &QPushButton::clicked, this, &CFileChooser::accept);
    connect(cancel, &QPushButton::clicked, this, &CFileChooser::reject);
    connect(up, &QToolButton::clicked, this, &CFileChooser::GoUp);
    m_path->installEventFilter(this);
    m_list->installEventFilter(this);
    connect(m_list, &QListView::activated, this, &CFileChooser::OnActivated);
    // Follows the selection, not the current row: GoTo makes a row current without selecting it,
    // and that must not fill the name box.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { OnSelected(m_list->currentIndex()); });
    // Backspace goes up from the list only: in a text box it deletes a character.
    auto* back = new QShortcut(QKeySequence(Qt::Key_Backspace), m_list);
    back->setContext(Qt::WidgetShortcut);
    connect(back, &QShortcut::activated, this, &CFileChooser::GoUp);
    auto* altUp = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Up), this);
    connect(altUp, &QShortcut::activated, this, &CFileChooser::GoUp);

    if (m_name != nullptr)
        m_name->setFocus();
    else
        m_list->setFocus();
    resize(640, 420);
}

void CFileChooser::SetFilters(const QString& filters)
{
    if (m_types == nullptr)
        return;
    m_filters = CNameFilter::ParseList(filters);
    // Clearing and refilling the box would change its index and run the handler above on passing
    // states. With signals held back, the filter is set once, by hand, at the end.
    const QSignalBlocker quiet(m_types);
    m_types->clear();
    for (const CNameFilter& filter : m_filters)
        m_types->addItem(filter.Text());
    m_types->setCurrentIndex(0);
    m_model.SetFilter(m_filters.constFirst());
}

void CFileChooser::SetName(const QString& name)
{
    if (m_name != nullptr)
        m_name->setText(name);
}

void CFileChooser::SetDefaultSuffix(const QString& suffix)
{
    m_defaultSuffix = suffix;
}

// Nothing is changed until the listing has arrived. On failure the old folder, its rows and the
// text in the path bar stay as they are, and only the status line says why.
bool CFileChooser::GoTo(const QString& folder)
{
    CFolderListing::Result listing = CFolderListing::Read(folder, kListBound);
    switch (listing.outcome) {
    case CFolderListing::Outcome::NoAnswer:
        Tell(QStringLiteral("文件夹“%1”没有回应。").arg(FileName::Display(folder)));
        return false;
    case CFolderListing::Outcome::Unreadable:
        Tell(QStringLiteral("无法打开文件夹“%1”。").arg(FileName::Display(folder)));
        return false;
    case CFolderListing::Outcome::Listed:
        break;
    }
    m_folder = folder;
    m_path->setText(FileName::Display(folder));
    m_model.SetEntries(std::move(listing.entries));
    Tell(QString());
    // The first row becomes current, so the arrow keys have a place to start, but is not selected.
    // In Folder mode accept therefore still returns the folder shown, not its first subfolder.
    if (m_model.rowCount() > 0)
        m_list->selectionModel()->setCurrentIndex(m_model.index(0, 0),
                                                  QItemSelectionModel::NoUpdate);
    return true;
}

void CFileChooser::Tell(const QString& text)
{
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

QString CFileChooser::Held(const QModelIndex& index) const
{
    return index.data(CFolderModel::HeldNameRole).toString();
}

bool CFileChooser::IsFolderRow(const QModelIndex& index) const
{
    return index.isValid() && index.data(CFolderModel::IsFolderRole).toBool();
}

// GoTo overwrites m_folder, so the old path is copied first. From /music/rock this lists /music
// and then looks for the row named "rock". Setting the index on the view also selects that row,
// unlike the plain move in GoTo.
void CFileChooser::GoUp()
{
    const QString below = m_folder;
    if (!GoTo(CFolderListing::Parent(m_folder)))
        return;
    // The folder just left stays in reach of the keyboard.
    const int row = m_model.RowOf(below.mid(below.lastIndexOf(QLatin1Char('/')) + 1));
    if (row >= 0)
        m_list->setCurrentIndex(m_model.index(row, 0));
}

void CFileChooser::OnPathEntered()
{
    const QString typed = m_path->text();
    // A relative path starts from the folder shown.
    GoTo(typed.startsWith(QLatin1Char('/')) ? Resolve(typed) : Below(m_folder, typed));
}

// Walks from the folder shown up to the root and compares the typed text with each one's shown
// form. If /music/X is shown as /music/歌, then typing "/music/歌/live" matches at the first step,
// and only "live" is left for Below to look up under the true path.
QString CFileChooser::Resolve(const QString& typed) const
{
    // The path shown, or a part of it, is read as the true names behind it, so a folder above
    // or below one named in GBK bytes can be typed.
    for (QString above = m_folder; !above.isEmpty(); above = CFolderListing::Parent(above)) {
        const QString shown = FileName::Display(above);
        if (typed == shown)
            return above;
        // The closing slash keeps "/music2" from matching "/music". The root already ends in one.
        const QString lead = shown.endsWith(QLatin1Char('/')) ? shown : shown + QLatin1Char('/');
        if (typed.startsWith(lead))
            return Below(above, typed.mid(lead.size()));
        // Parent of the root is the root again, so without this the loop would not end.
        if (above == QStringLiteral("/"))
            break;
    }
    return Below(QStringLiteral("/"), typed);
}

// Returning true ends the key press here. The list then does not send its own activated signal for
// it, so a row is opened once.
bool CFileChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_path || watched == m_list)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_path)
                OnPathEntered();
            else
                OnActivated(m_list->currentIndex());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reads one listing for each name in typed, each with its own bound, so "a/b/c" can wait for up to
// three of them. A name that is not listed, or whose folder gives no listing, is joined as typed;
// whether the result exists is left to the caller. The local model has no filter, so files of
// other types are found too.
QString CFileChooser::Below(QString folder, const QString& typed)
{
    // Each typed name is looked for among the names listed there, as the name box does.
    for (const QString& part : typed.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        CFolderListing::Result listing = CFolderListing::Read(folder, kListBound);
        CFolderModel names;
        names.SetEntries(std::move(listing.entries));
        const auto entry = names.EntryNamed(part);
        folder = CFolderListing::Join(folder, entry ? entry->name : part);
    }
    return folder;
}

// A folder row is entered, while a file row is chosen at once, in Save mode as well, without going
// through AcceptName. Folder mode shows no file rows, so there it can only enter folders.
void CFileChooser::OnActivated(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString path = CFolderListing::Join(m_folder, Held(index));
    if (IsFolderRow(index)) {
        GoTo(path);
        return;
    }
    Choose(path);
}

// The selection also changes when a row is deselected, and the current row may then be unselected;
// such a row leaves the name box alone. The shown and held names are stored as a pair, so
// AcceptName can get back from the text to the true name.
void CFileChooser::OnSelected(const QModelIndex& index)
{
    if (m_name == nullptr || !index.isValid() || IsFolderRow(index) ||
        !m_list->selectionModel()->isSelected(index))
        return;
    m_nameShown = index.data().toString();
    m_nameHeld = Held(index);
    m_name->setText(m_nameShown);
}

void CFileChooser::Choose(const QString& path)
{
    m_chosen = path;
    // The base class is called directly: this class's own accept would lead back through
    // AcceptName to here.
    QDialog::accept();
}

// Folder mode returns the selected subfolder, or the folder shown when none is selected. The other
// modes are decided by the name box.
void CFileChooser::accept()
{
    if (m_mode != Mode::Folder) {
        AcceptName();
        return;
    }
    const QModelIndex current = m_list->currentIndex();
    const bool subfolder = IsFolderRow(current) && m_list->selectionModel()->isSelected(current);
    Choose(subfolder ? CFolderListing::Join(m_folder, Held(current)) : m_folder);
}

void CFileChooser::AcceptName()
{
    const QString text = m_name->text().trimmed();
    if (text.isEmpty()) {
        const QModelIndex current = m_list->currentIndex();
        // With an empty box, Enter opens the current row if it is a folder; on a file row nothing
        // happens.
        if (IsFolderRow(current))
            OnActivated(current);
        return;
    }
    // Typed patterns such as "*.mp3" replace the model's filter and keep the dialog open. The type
    // box keeps its old entry.
    if (IsPattern(text)) {
        m_model.SetFilter(CNameFilter::FromPatterns(text));
        return;
    }
    // The name a row put into the box is that row's true name; a typed one is looked for among
    // the names listed, held or shown, and otherwise taken as typed.
    const QString name = text == m_nameShown ? m_nameHeld : text;
    QString path;
    CFolderListing::Kind kind = CFolderListing::Kind::Missing;
    if (name.startsWith(QLatin1Char('/'))) {
        path = Resolve(name);
        kind = CFolderListing::KindOf(path, kListBound);
    } else if (const auto entry = m_model.EntryNamed(name)) {
        path = CFolderListing::Join(m_folder, entry->name);
        kind = entry->isFolder ? CFolderListing::Kind::Folder : CFolderListing::Kind::File;
    } else {
        path = CFolderListing::Join(m_folder, name);
        kind = CFolderListing::KindOf(path, kListBound);
    }
    if (kind == CFolderListing::Kind::Folder) {
        // The box is cleared only once the folder is open; after a failure the text stays to be
        // corrected.
        if (GoTo(path))
            m_name->clear();
        return;
    }
    // With the default suffix "m3u", a missing "song" becomes "song.m3u", while an existing "song"
    // keeps its name. Open then asks about the new path, since it needs an existing file. Save
    // does not, as it takes a missing name as readily as an existing one.
    if (kind == CFolderListing::Kind::Missing && !m_defaultSuffix.isEmpty() && !HasSuffix(path)) {
        path += QLatin1Char('.') + m_defaultSuffix;
        if (m_mode == Mode::Open)
            kind = CFolderListing::KindOf(path, kListBound);
    }
    if (m_mode == Mode::Open && kind != CFolderListing::Kind::File) {
        Tell(QStringLiteral("找不到文件“%1”。请检查文件名是否正确。").arg(text));
        return;
    }
    Choose(path);
}
