#pragma once

#include "platform/IFileManager.h"

#include <QDBusConnection>
#include <QObject>
#include <QUrl>

#include <functional>

// Asks the session's file manager over D-Bus (org.freedesktop.FileManager1.ShowItems) to show
// a file; when no file manager answers, opens the file's folder with the desktop's default
// handler. The path only ever travels as a file URL, never through a shell.
class CDBusFileManager : public QObject, public IFileManager
{
    Q_OBJECT

public:
    using OpenUrl = std::function<bool(const QUrl&)>;

    // openUrl is the fallback; QDesktopServices::openUrl when empty.
    explicit CDBusFileManager(QObject* parent = nullptr);
    CDBusFileManager(const QDBusConnection& bus, OpenUrl openUrl, QObject* parent = nullptr);

    void ShowItem(const QString& path) override;

private:
    void OpenFolderOf(const QString& path);

    QDBusConnection m_bus;
    OpenUrl m_openUrl;
};
