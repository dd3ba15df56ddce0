// The tray's own StatusNotifierItem on a private bus beside a stand-in panel: registration and
// re-registration, the pictures in the protocol's byte order, announcements, clicks.
#include "platform/PrivateBus.h"
#include "shell/CStatusNotifierItem.h"
#include "support/TryWait.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
// A stand-in StatusNotifierItem panel's watcher: it writes down every item that registers.
class StandInWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")

public:
    // The object is exported before Start claims the service name, so a client that sees the name
    // appear can call it at once.
    explicit StandInWatcher(QDBusConnection connection) : m_connection(std::move(connection))
    {
        m_connection.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                    QDBusConnection::ExportAllSlots);
    }
    bool Start() { return m_connection.registerService(kService); }
    // Gives up just the name. The object stays exported and items keeps its entries, so Start can
    // bring the same panel back.
    void Stop() { m_connection.unregisterService(kService); }

    QStringList items;

public slots:
    // Exported as a D-Bus method under the slot's own name, so renaming it would break
    // registration.
    void RegisterStatusNotifierItem(const QString& service) { items << service; }

private:
    static inline const QString kService = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusConnection m_connection;
};

// Reads a property of any object on the bus, waiting with the event loop running, since the
// object may be served by this very thread.
inline QVariant GetProperty(const QDBusConnection& client, const QString& service,
                            const QString& path, const QString& interface, const QString& name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << interface << name;
    const QDBusMessage reply = PrivateBus::Call(client, call);
    // An error reply or an empty one becomes an invalid QVariant, which callers see as an empty or
    // default value.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    // Properties.Get wraps its result in a D-Bus variant, which has to be opened to reach the
    // value itself.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");

// A picture whose first two pixels tell the byte order: an opaque blue-grey, then red.
QIcon TestIcon(QRgb fill)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(fill);
    // Pixel (1, 0) follows (0, 0) directly in a row, so it fills bytes 4 to 7 of the picture sent.
    image.setPixel(1, 0, qRgba(0xff, 0x00, 0x00, 0xff));
    return QIcon(QPixmap::fromImage(image));
}

// width → pixels, from an a(iiay) value.
std::map<int, QByteArray> Pictures(const QVariant& value)
{
    std::map<int, QByteArray> pictures;
    // Qt hands over a compound D-Bus type undecoded. It has to be read in the order of its
    // signature, with each array and structure opened and closed in turn.
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray pixels;
        argument.beginStructure();
        argument >> width >> height >> pixels;
        argument.endStructure();
        // Pictures are keyed by width, so one that is not square is left out and shows up as a
        // missing size.
        if (width == height)
            pictures[width] = pixels;
    }
    argument.endArray();
    return pictures;
}

class StatusNotifierItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
        client = bus.Connect();
        // The watcher has a connection of its own, apart from the client's and the item's, as a
        // real panel would. It is started before the item is made, so the item finds a panel from
        // the beginning.
        watcher = std::make_unique<StandInWatcher>(bus.Connect());
        ASSERT_TRUE(watcher->Start());
        item = std::make_unique<CStatusNotifierItem>(bus.Address());
        ASSERT_TRUE(item->IsOpen());
        // Registration travels over the bus and is answered by this same thread, so it has to be
        // waited for with the event loop running.
        TRY_TRUE(item->IsRegistered());
    }

    QVariant Get(const QString& name)
    {
        return GetProperty(client, item->ServiceName(), kItemPath, kItemInterface, name);
    }

    // Calls the item from outside, over the client's connection, as a panel does.
    QDBusMessage Call(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(item->ServiceName(), kItemPath, kItemInterface, method);
        call.setArguments(arguments);
        return PrivateBus::Call(client, call);
    }

    // Declared first and so destroyed last: the item, the watcher and the client go while the bus
    // still runs.
    PrivateBus bus;
    // QDBusConnection has no default constructor, so this is a placeholder until SetUp assigns a
    // real connection.
    QDBusConnection client{QString()};
    std::unique_ptr<StandInWatcher> watcher;
    std::unique_ptr<CStatusNotifierItem> item;
};

// Counts one signal of the item's.
class SignalCounter : public QObject
{
    Q_OBJECT

public:
    int count = 0;

public slots:
    // QDBusConnection::connect takes a receiver and a SLOT name, which is why counting needs an
    // object with a slot.
    void Count() { ++count; }
};
} // namespace

TEST_F(StatusNotifierItemTest, RegistersUnderItsOwnNameAndDescribesItself)
{
    // Comparing the whole list also shows that the item registered exactly once.
    ASSERT_EQ(watcher->items, QStringList{item->ServiceName()});
    EXPECT_TRUE(item->ServiceName().startsWith(QStringLiteral("org.kde.StatusNotifierItem-")));
    EXPECT_EQ(Get(QStringLiteral("Category")).toString(), QStringLiteral("ApplicationStatus"));
    EXPECT_EQ(Get(QStringLiteral("Status")).toString(), QStringLiteral("Active"));
    EXPECT_EQ(Get(QStringLiteral("Title")).toString(), QStringLiteral("澜岫音乐伴侣"));
    EXPECT_FALSE(Get(QStringLiteral("ItemIsMenu")).toBool());
    // Without a menu the panel is told there is none.
    EXPECT_EQ(Get(QStringLiteral("Menu")).value<QDBusObjectPath>().path(),
              QStringLiteral("/NO_DBUSMENU"));
}

TEST_F(StatusNotifierItemTest, PicturesAreSentInEverySizeAsBigEndianArgb)
{
    item->SetIcon(TestIcon(qRgba(0x12, 0x34, 0x56, 0xff)));
    const std::map<int, QByteArray> pictures = Pictures(Get(QStringLiteral("IconPixmap")));
    // TestIcon supplies a single 32 pixel picture, so the other three sizes have to be derived
    // from it.
    ASSERT_EQ(pictures.size(), 4u);
    // Four bytes a pixel with no padding between rows: size 32 gives 32 * 32 * 4 = 4096 bytes.
    for (const auto& [size, pixels] : pictures)
        EXPECT_EQ(pixels.size(), size * size * 4) << size;
    const QByteArray& full = pictures.at(32);
    // Alpha comes first, so 0xff123456 is sent as ff 12 34 56 and the red pixel after it as ff ff
    // 00 00. A little-endian machine holds the first pixel in memory as 56 34 12 ff, so a plain
    // copy would fail here.
    EXPECT_EQ(full.left(8), QByteArray::fromHex("ff123456ffff0000"));

    // A second icon must replace the pictures already served for the first.
    item->SetIcon(TestIcon(qRgba(0x00, 0x80, 0x00, 0xff)));
    EXPECT_EQ(Pictures(Get(QStringLiteral("IconPixmap"))).at(32).left(4),
              QByteArray::fromHex("ff008000"));
}

TEST_F(StatusNotifierItemTest, AnnouncesOnlyWhatChanged)
{
    SignalCounter icons;
    SignalCounter tips;
    // Both subscriptions are made before the first change, so that no announcement is missed.
    ASSERT_TRUE(client.connect(item->ServiceName(), kItemPath, kItemInterface,
                               QStringLiteral("NewIcon"), &icons, SLOT(Count())));
    ASSERT_TRUE(client.connect(item->ServiceName(), kItemPath, kItemInterface,
                               QStringLiteral("NewToolTip"), &tips, SLOT(Count())));
    const QIcon still = TestIcon(qRgb(1, 2, 3));
    const QIcon swung = TestIcon(qRgb(4, 5, 6));
    // Three of the four calls change the picture: the first still, then swung, then still again.
    // Going back to an earlier icon counts as a change, while repeating the current one does not.
    item->SetIcon(still);
    item->SetIcon(still);
    item->SetIcon(swung);
    item->SetIcon(still);
    item->SetToolTip(QStringLiteral("晴天.mp3"));
    item->SetToolTip(QStringLiteral("晴天.mp3"));
    TRY_EQ(icons.count, 3);
    TRY_EQ(tips.count, 1);
    // Nothing more was on its way behind them.
    EXPECT_EQ(Get(QStringLiteral("ToolTip")).isValid(), true);
    // Messages from one sender reach a receiver in order. The reply to Get came after any signal
    // sent before it, so a surplus one would have been counted by now.
    EXPECT_EQ(icons.count, 3);
    EXPECT_EQ(tips.count, 1);
}

TEST_F(StatusNotifierItemTest, ToolTipCarriesTheText)
{
    item->SetToolTip(QStringLiteral("正在播放：晴天"));
    const QDBusArgument tip = Get(QStringLiteral("ToolTip")).value<QDBusArgument>();
    QString iconName;
    QString title;
    QString text;
    // The structure holds an icon name, an array of pictures, a title and a text, and has to be
    // read in that order.
    tip.beginStructure();
    tip >> iconName;
    // Opening and closing the array steps over the pictures without reading them.
    tip.beginArray();
    tip.endArray();
    tip >> title >> text;
    tip.endStructure();
    EXPECT_EQ(title, QStringLiteral("正在播放：晴天"));
}

TEST_F(StatusNotifierItemTest, ClicksArriveAsTheirKind)
{
    QSignalSpy clicks(item.get(), &CStatusNotifierItem::clicked);
    const struct
    {
        const char* method;
        QVariantList arguments;
        int expected; // -1: no click
    } cases[] = {
        {"Activate", {10, 20}, static_cast<int>(CStatusNotifierItem::Click::Activate)},
        {"SecondaryActivate", {10, 20}, static_cast<int>(CStatusNotifierItem::Click::Secondary)},
        {"ContextMenu", {10, 20}, static_cast<int>(CStatusNotifierItem::Click::Context)},
        {"Scroll", {120, QStringLiteral("vertical")}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // Drops the clicks of the case before, so that each count starts from zero.
        clicks.clear();
        const QDBusMessage reply = Call(QString::fromLatin1(c.method), c.arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // A scroll must still get a proper reply, checked above, though it yields no click.
        if (c.expected < 0) {
            EXPECT_EQ(clicks.count(), 0);
            continue;
        }
        ASSERT_EQ(clicks.count(), 1);
        EXPECT_EQ(static_cast<int>(clicks.at(0).at(0).value<CStatusNotifierItem::Click>()),
                  c.expected);
    }
}

TEST_F(StatusNotifierItemTest, RegistersAgainWhenThePanelComesBack)
{
    watcher->Stop();
    // The item learns of the panel's departure from the bus, so its state changes a little later
    // than Stop.
    TRY_TRUE(!item->IsRegistered());
    ASSERT_TRUE(watcher->Start());
    // The list still holds the first registration, so the second brings it to 2.
    TRY_EQ(watcher->items.size(), 2);
    EXPECT_EQ(watcher->items.at(1), item->ServiceName());
    TRY_TRUE(item->IsRegistered());
}

TEST(StatusNotifierItemAlone, WithoutAPanelItWaitsUnregistered)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    CStatusNotifierItem item(bus.Address());
    ASSERT_TRUE(item.IsOpen());
    // Gives the item time to register by mistake; checking at once would prove little.
    QTest::qWait(100);
    EXPECT_FALSE(item.IsRegistered());

    // A panel that starts later finds it.
    StandInWatcher watcher(bus.Connect());
    ASSERT_TRUE(watcher.Start());
    TRY_TRUE(item.IsRegistered());
    EXPECT_EQ(watcher.items, QStringList{item.ServiceName()});
}

TEST(StatusNotifierItemAlone, WithoutABusEveryCallIsHarmless)
{
    QTemporaryDir dir;
    // The socket path lies in a fresh temporary directory where nothing listens, so connecting
    // fails.
    CStatusNotifierItem item(QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("none")));
    EXPECT_FALSE(item.IsOpen());
    // These calls have no result to check; the test is that they return and leave the item
    // unregistered.
    item.SetIcon(TestIcon(qRgb(1, 2, 3)));
    item.SetToolTip(QStringLiteral("x"));
    item.SetMenu(nullptr);
    EXPECT_FALSE(item.IsRegistered());
}

TEST(StatusNotifierItemAlone, LeavesThePanelWhenDeleted)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    // A separate connection watches the bus, since the item's own goes away with it.
    QDBusConnection client = bus.Connect();
    auto item = std::make_unique<CStatusNotifierItem>(bus.Address());
    // Copied now, because the item can no longer be asked once it is deleted.
    const QString name = item->ServiceName();
    // The name has to be seen on the bus first; otherwise the last wait could succeed for a name
    // that never appeared.
    TRY_TRUE(client.interface()->isServiceRegistered(name).value());
    item.reset();
    // The panel drops an item whose name has gone.
    TRY_TRUE(!client.interface()->isServiceRegistered(name).value());
}

#include "test_StatusNotifierItem.moc"
