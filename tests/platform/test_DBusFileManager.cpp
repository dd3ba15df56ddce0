/*
 * Checks how CDBusFileManager shows a file, on a private bus away from the desktop's own. A fake
 * service on one connection records the URIs it is asked to show, while the manager under test
 * works on another and gets a recorder in place of a real URL opener. The two records together
 * tell which way a request went: over D-Bus to the file manager, or through the opener with the
 * containing folder.
 */
#include "base/FileName.h"
#include "platform/CDBusFileManager.h"

#include "platform/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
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

// The recorder's lambda holds a pointer to this object, so an Opened is declared before the
// manager that takes the recorder and must not move.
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
    if (bus.Address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    QDBusConnection server = bus.Connect();
    FakeFileManager1 fake;
    ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake,
                                      QDBusConnection::ExportAllSlots));
    // The name is claimed after the object is registered, so a caller that finds the name also
    // finds the object behind it.
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    Opened opened;
    CDBusFileManager manager(bus.Connect(), opened.Recorder());
    // Spaces, quotes, a leading dash, a '#', Chinese: all must arrive as one file URL.
    const QStringList paths{QStringLiteral("/tmp/my music/a b.mp3"),
                            QStringLiteral("/tmp/-rf/\"q\" 'x'.mp3"),
                            QStringLiteral("/tmp/歌曲/#1 晴天.mp3"),
                            FileName::Decode("/tmp/\xD6\xDC/\xC7\xE0 \xFF.mp3")};
    QSignalSpy called(&fake, &FakeFileManager1::called);
    for (const QString& path : paths)
        manager.ShowItem(path);
    // The fake lives in this thread, so its slot runs only while the event loop turns; each wait
    // ends at the next call or fails after 5 seconds.
    while (called.size() < paths.size())
        ASSERT_TRUE(called.wait(5000));

    ASSERT_EQ(fake.shown.size(), paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QUrl url(fake.shown.at(i));
        EXPECT_TRUE(url.isLocalFile()) << fake.shown.at(i).toStdString();
        EXPECT_EQ(FileName::FromUrl(url), paths.at(i));
    }
    // The bytes D6 DC, C7 E0 and FF are no UTF-8, so they must travel as percent escapes of the
    // raw bytes, with the space as %20.
    EXPECT_EQ(fake.shown.last(), QStringLiteral("file:///tmp/%D6%DC/%C7%E0%20%FF.mp3"));
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST(DBusFileManager, WithoutAFileManagerOpensTheContainingFolder)
{
    PrivateBus bus;
    if (bus.Address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    Opened opened;
    CDBusFileManager manager(bus.Connect(), opened.Recorder());
    manager.ShowItem(QStringLiteral("/tmp/my music/a b.mp3"));
    // Polls for up to 100 turns of 50 ms, about 5 seconds, and stops at the first URL recorded.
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
    // No event loop turns between the call and this check, so the opener must have run inside
    // ShowItem itself.
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.first(), QUrl::fromLocalFile(QStringLiteral("/srv/-x")));
}

} // namespace

#include "test_DBusFileManager.moc"
