#pragma once

#include "platform/CFileChooser.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// Runs body on the file chooser once a prompt has opened it; body accepts or rejects it.
inline void WhenChooserOpens(std::function<void(CFileChooser&)> body)
{
    QTimer::singleShot(0, [body = std::move(body)] {
        auto* chooser = qobject_cast<CFileChooser*>(QApplication::activeModalWidget());
        if (chooser == nullptr) {
            ADD_FAILURE() << "no file chooser opened";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        body(*chooser);
    });
}

// Goes to folder as a user does: typed into the path bar, then Enter.
inline void TypeFolder(CFileChooser& chooser, const QString& folder)
{
    auto* path = chooser.findChild<QLineEdit*>(QStringLiteral("lookInEdit"));
    ASSERT_NE(path, nullptr);
    path->setText(folder);
    QTest::keyClick(path, Qt::Key_Return);
}

inline QListView& ListOf(CFileChooser& chooser)
{
    return *chooser.findChild<QListView*>(QStringLiteral("listView"));
}

// The names the list shows, in its order.
inline QStringList ShownNames(CFileChooser& chooser)
{
    QStringList names;
    const QAbstractItemModel& model = *ListOf(chooser).model();
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data().toString();
    return names;
}
