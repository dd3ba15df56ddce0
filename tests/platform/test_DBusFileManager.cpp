#include "platform/CDBusFileManager.h"
#include "platform/FileName.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// A file manager that only records what it was asked to show.
class FakeFileManager1 : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;

public slots:
    void ShowItems(const QStringList& uris, const QString& /*startupId*/)
    {
        shown += uris;
        emit called();
    }

signals:
    void called();
};

// A private session bus for one test, so nothing of the desktop is touched.
class PrivateBus
{
public:
    PrivateBus()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return;
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000))
            return;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    bool Ok() const { return !m_address.isEmpty(); }
    QDBusConnection Connect(const QString& name)
    {
        m_names << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

struct Opened
{
    QList<QUrl> urls;
    CDBusFileManager::OpenUrl Recorder()
    {
        return [this](const QUrl& url) {
            urls << url;
            return true;
        };
    }
};

TEST(DBusFileManager, AsksTheFileManagerWithTheFileUrl)
{
    PrivateBus bus;
    if (!bus.Ok())
        GTEST_SKIP() << "no dbus-daemon";
    QDBusConnection server = bus.Connect(QStringLiteral("server"));
    FakeFileManager1 fake;
    ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake,
                                      QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    Opened opened;
    CDBusFileManager manager(bus.Connect(QStringLiteral("client")), opened.Recorder());
    // Spaces, quotes, a leading dash, a '#', Chinese: all must arrive as one file URL.
    const QStringList paths{QStringLiteral("/tmp/my music/a b.mp3"),
                            QStringLiteral("/tmp/-rf/\"q\" 'x'.mp3"),
                            QStringLiteral("/tmp/歌曲/#1 晴天.mp3"),
                            FileName::Decode("/tmp/\xD6\xDC/\xC7\xE0 \xFF.mp3")};
    QSignalSpy called(&fake, &FakeFileManager1::called);
    for (const QString& path : paths)
        manager.ShowItem(path);
    while (called.size() < paths.size())
        ASSERT_TRUE(called.wait(5000));

    ASSERT_EQ(fake.shown.size(), paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QUrl url(fake.shown.at(i));
        EXPECT_TRUE(url.isLocalFile()) << fake.shown.at(i).toStdString();
        EXPECT_EQ(FileName::FromUrl(url), paths.at(i));
    }
    EXPECT_EQ(fake.shown.last(), QStringLiteral("file:///tmp/%D6%DC/%C7%E0%20%FF.mp3"));
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST(DBusFileManager, WithoutAFileManagerOpensTheContainingFolder)
{
    PrivateBus bus;
    if (!bus.Ok())
        GTEST_SKIP() << "no dbus-daemon";
    Opened opened;
    CDBusFileManager manager(bus.Connect(QStringLiteral("client")), opened.Recorder());
    manager.ShowItem(QStringLiteral("/tmp/my music/a b.mp3"));
    for (int i = 0; i < 100 && opened.urls.isEmpty(); ++i)
        QTest::qWait(50);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.first().toLocalFile(), QStringLiteral("/tmp/my music"));
}

TEST(DBusFileManager, WithoutASessionBusOpensTheContainingFolderAtOnce)
{
    Opened opened;
    CDBusFileManager manager(QDBusConnection(QStringLiteral("not connected")), opened.Recorder());
    manager.ShowItem(QStringLiteral("/srv/-x/song.mp3"));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.first(), QUrl::fromLocalFile(QStringLiteral("/srv/-x")));
}

} // namespace

#include "test_DBusFileManager.moc"
