#pragma once

#include "app/CSonviraDlg.h"
#include "platform/IFileManager.h"
#include "playlist/CPlaylistModel.h"
#include "support/FakePrompts.h"
#include "support/SonviraDlgTestSeam.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

// Records what the player asked the file browser to show.
class FakeFileManager : public IFileManager
{
public:
    void ShowItem(const QString& path) override { shown << path; }
    QStringList shown;
};

// Files and folders under a temporary folder, from relative names ("a/b.mp3"; "dir/" makes a
// folder). Files hold a few bytes so deleting them is visible.
class TempTree
{
public:
    TempTree() = default;
    TempTree(std::initializer_list<const char*> entries)
    {
        for (const char* e : entries)
            Make(QString::fromUtf8(e));
    }
    QString Make(const QString& relative)
    {
        const QString path = Path(relative);
        if (relative.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(path);
            return path;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("tune");
        return path;
    }
    QString Path(const QString& relative = QString()) const
    {
        return relative.isEmpty() ? m_dir.path() : m_dir.path() + QLatin1Char('/') + relative;
    }

private:
    QTemporaryDir m_dir;
};

// The next popup menu that opens: its items are recorded, then the item with the given text is
// chosen as a user would (made current, then Return), or the popup is closed.
class PopupProbe
{
public:
    explicit PopupProbe(QString choose = QString()) : m_choose(std::move(choose)) { Arm(); }

    QStringList items;  // texts of the popup's own items, sub-menus with a trailing ">"
    QStringList sub[8]; // texts of the items of each sub-menu, by position in the popup
    bool seen = false;

private:
    void Arm()
    {
        QTimer::singleShot(10, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                if (++m_tries < 200)
                    Arm();
                return;
            }
            seen = true;
            QAction* chosen = nullptr;
            const QList<QAction*> actions = menu->actions();
            for (qsizetype i = 0; i < actions.size(); ++i) {
                QAction* a = actions[i];
                if (a->menu() != nullptr) {
                    items << a->text() + QLatin1Char('>');
                    for (const QAction* s : a->menu()->actions())
                        sub[i] << s->text();
                } else {
                    items << a->text();
                }
                if (!m_choose.isEmpty() && a->text() == m_choose)
                    chosen = a;
            }
            if (chosen == nullptr) {
                menu->close();
                return;
            }
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    }

    QString m_choose;
    int m_tries = 0;
};

// A player window on the null output, its program folder in a temporary directory, every
// question answered by FakePrompts and the file browser replaced by FakeFileManager.
class PlaylistWindowTest : public ::testing::Test
{
protected:
    CSonviraDlg& Start()
    {
        CSonviraOptions options;
        options.prompts = &prompts;
        options.fileManager = &files;
        options.tray = tray;
        options.output = AudioOutputKind::Null;
        options.programDir = m_programDir.path();
        dlg = std::make_unique<CSonviraDlg>(options);
        return *dlg;
    }

    void SetPlaylist(const QStringList& paths)
    {
        dlg->Player().SetPaths(paths);
        dlg->FillList(paths);
    }

    void SelectRow(int row)
    {
        Seam(*dlg).m_listSongs->setCurrentIndex(Seam(*dlg).m_listSongs->model()->index(row, 0));
    }

    // The rows on show as "number path".
    QStringList Rows() const
    {
        QStringList rows;
        const QAbstractItemModel* model = Seam(*dlg).m_listSongs->model();
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, CPlaylistModel::ColumnNumber).data().toString() +
                        QLatin1Char(' ') +
                        model->index(r, CPlaylistModel::ColumnPath).data().toString();
        return rows;
    }

    // The paths of the rows on show, as the list holds them.
    QStringList ShownPaths() const
    {
        QStringList paths;
        const CPlaylistModel* model = Seam(*dlg).m_listModel;
        for (int r = 0; r < model->rowCount(); ++r)
            paths << model->PathAt(r);
        return paths;
    }

    static QStringList Numbered(const QStringList& paths, int first = 1)
    {
        QStringList rows;
        for (const QString& p : paths)
            rows << QString::number(first++) + QLatin1Char(' ') + p;
        return rows;
    }

    QString ProgramFile(const QString& name) const
    {
        return QDir(m_programDir.path()).filePath(name);
    }

    FakePrompts prompts;
    FakeFileManager files;
    ITrayIcon* tray = nullptr; // the system tray when null
    std::unique_ptr<CSonviraDlg> dlg;

private:
    QTemporaryDir m_programDir;
};
