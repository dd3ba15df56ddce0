#pragma once

#include "platform/CFolderModel.h"
#include "platform/CNameFilter.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <chrono>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;

// The program's own file chooser. It lists folders on their names' bytes, shows each name
// readable (FileName::Display) and hands back the true name, so a name in GBK bytes can be
// seen and chosen; Qt's dialog can show such a name only as U+FFFD, which names no file.
// Open picks an existing file, Save names a file to write (the caller asks before replacing
// one), Folder picks a folder.
class CFileChooser : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Open, Save, Folder };

    // A folder that gives no listing within this is reported, not waited for.
    static constexpr std::chrono::milliseconds kListBound{1500};

    explicit CFileChooser(Mode mode, QWidget* parent = nullptr);

    // A Qt-style filter list, "音乐文件(*.mp3 *.wav);;所有文件(*)"; every file when empty.
    void SetFilters(const QString& filters);
    void SetName(const QString& name);
    // Added to a name chosen without a suffix of its own.
    void SetDefaultSuffix(const QString& suffix);
    // Shows folder (a held name); false, with a word why, when it gives no listing.
    bool GoTo(const QString& folder);

    const QString& Folder() const { return m_folder; }
    // The chosen path as FileName holds it, once accepted.
    const QString& Chosen() const { return m_chosen; }

    // The accept button and Enter in the name box: chooses, opens a folder or applies typed
    // patterns, and ends the dialog only once something was chosen.
    void accept() override;

protected:
    // Enter in the path bar and in the list is theirs: it goes to the folder typed or opens the
    // row, and must not reach the dialog's default button as well.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnActivated(const QModelIndex& index);
    // A file row chosen by click or key puts its name into the name box.
    void OnSelected(const QModelIndex& index);
    void OnPathEntered();
    void GoUp();
    // The true path of an absolute path typed as shown.
    QString Resolve(const QString& typed) const;
    // folder/typed, each name of typed taken as the true name it shows.
    static QString Below(QString folder, const QString& typed);
    void Tell(const QString& text);
    QString Held(const QModelIndex& index) const;
    bool IsFolderRow(const QModelIndex& index) const;
    void AcceptName();
    void Choose(const QString& path);

    const Mode m_mode;
    CFolderModel m_model;
    QList<CNameFilter> m_filters;
    QString m_folder;
    QString m_chosen;
    QString m_defaultSuffix;
    // The row last put into the name box: its text as shown and its true name.
    QString m_nameShown;
    QString m_nameHeld;
    QLineEdit* m_path = nullptr;
    QListView* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_types = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_accept = nullptr;
};
