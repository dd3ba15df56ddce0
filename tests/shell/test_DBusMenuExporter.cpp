// A QMenu offered over com.canonical.dbusmenu on a private bus, read and clicked as a panel
// does: the layout with its labels, separators, check marks and disabled items, clicks that
// trigger actions later from the event loop, and announced changes.
#include "platform/PrivateBus.h"
#include "shell/CDBusMenuExporter.h"
#include "shell/CSdBusConnection.h"
#include "support/TryWait.h"

#include <QAction>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace
{
const QString kInterface = QStringLiteral("com.canonical.dbusmenu");
const QString kPath = QStringLiteral("/MenuBar");

// One menu node as GetLayout sends it, unpacked so that tests can index children by row. An id of
// -1 marks an Item that was not read, as when Layout fails.
struct Item
{
    int id = -1;
    QVariantMap properties;
    QList<Item> children;
};

// Reads one (id, properties, children) structure. The begin and end calls must follow the wire
// order, since a QDBusArgument is a forward-only cursor. The recursion ends at a node whose child
// array is empty.
Item ReadItem(const QDBusArgument& argument)
{
    Item item;
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // Children travel as variants, and Qt leaves a structure it has no type for as a
        // QDBusArgument, so that is unwrapped and read in turn.
        item.children << ReadItem(child.variant().value<QDBusArgument>());
    }
    argument.endArray();
    argument.endStructure();
    return item;
}

// Listens for LayoutUpdated.
class LayoutListener : public QObject
{
    Q_OBJECT

public:
    // One entry for each signal received, so the size counts the announcements and the last entry
    // is the newest revision.
    QList<uint> revisions;

public slots:
    void Updated(uint revision, int) { revisions << revision; }
};

// Exports a five-row menu and talks to it through a second connection. The rows are 0 skin, 1
// mnemonic, 2 separator, 3 lyrics and 4 about; the tests rely on this order.
class DBusMenuExporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a machine without the
        // daemon reports this one message.
        ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
        client = bus.Connect();
        skin = menu.addAction(QStringLiteral("皮肤"));
        mnemonic = menu.addAction(QStringLiteral("&Open_it && more"));
        menu.addSeparator();
        lyrics = menu.addAction(QStringLiteral("桌面歌词"));
        lyrics->setCheckable(true);
        lyrics->setChecked(true);
        about = menu.addAction(QStringLiteral("关于"));
        about->setEnabled(false);
        connection = std::make_unique<CSdBusConnection>(bus.Address());
        ASSERT_TRUE(connection->IsOpen());
        exporter = std::make_unique<CDBusMenuExporter>(*connection, "/MenuBar", menu);
        ASSERT_TRUE(exporter->IsExported());
        // Calls go to the connection's unique bus name, so no well-known name is needed.
        service = connection->UniqueName();
    }

    QDBusMessage Call(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service, kPath, kInterface, method);
        call.setArguments(arguments);
        return PrivateBus::Call(client, call);
    }

    // Fetches the whole tree afresh. On a failed call it records a failure and returns an empty
    // Item, because ASSERT macros cannot be used in a function that returns a value.
    Item Layout(uint* revision = nullptr)
    {
        // Parent 0 is the root, depth -1 means all levels, and an empty name list asks for all
        // properties.
        const QDBusMessage reply = Call(QStringLiteral("GetLayout"), {0, -1, QStringList()});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
            ADD_FAILURE() << "GetLayout: " << reply.errorMessage().toStdString();
            return Item();
        }
        if (revision != nullptr)
            *revision = reply.arguments().at(0).toUInt();
        return ReadItem(reply.arguments().at(1).value<QDBusArgument>());
    }

    // Searches the top level by the label as sent, that is, after mnemonic conversion. Returns -1
    // when no row has it.
    int IdOf(const QString& label)
    {
        for (const Item& child : Layout().children) {
            if (child.properties.value(QStringLiteral("label")).toString() == label)
                return child.id;
        }
        return -1;
    }

    // Sends the dbusmenu Event call. The argument types form its signature, so the data is wrapped
    // in a QDBusVariant and the timestamp is written as unsigned 0u.
    QDBusMessage Click(int id)
    {
        return Call(QStringLiteral("Event"),
                    {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
    }

    // Members are destroyed from the bottom up: the exporter goes before the connection and the
    // menu it was given, and the bus goes last.
    PrivateBus bus;
    QDBusConnection client{QString()};
    QMenu menu;
    QAction* skin = nullptr;
    QAction* mnemonic = nullptr;
    QAction* lyrics = nullptr;
    QAction* about = nullptr;
    std::unique_ptr<CSdBusConnection> connection;
    std::unique_ptr<CDBusMenuExporter> exporter;
    QString service;
};
} // namespace

TEST_F(DBusMenuExporterTest, LayoutShowsEveryActionAsThePanelDrawsIt)
{
    const Item root = Layout();
    EXPECT_EQ(root.id, 0);
    EXPECT_EQ(root.properties.value(QStringLiteral("children-display")).toString(),
              QStringLiteral("submenu"));
    ASSERT_EQ(root.children.size(), 5);
    const auto property = [&root](int row, const char* key) {
        return root.children.at(row).properties.value(QString::fromLatin1(key));
    };
    EXPECT_EQ(property(0, "label").toString(), QStringLiteral("皮肤"));
    // From "&Open_it && more": the mnemonic mark "&" becomes "_", the literal "_" is doubled, and
    // "&&" becomes a plain "&".
    EXPECT_EQ(property(1, "label").toString(), QStringLiteral("_Open__it & more"));
    EXPECT_EQ(property(2, "type").toString(), QStringLiteral("separator"));
    // A key missing from the map yields an invalid QVariant, which is how the absence of a
    // property is tested.
    EXPECT_FALSE(property(2, "label").isValid());
    EXPECT_EQ(property(3, "toggle-type").toString(), QStringLiteral("checkmark"));
    EXPECT_EQ(property(3, "toggle-state").toInt(), 1);
    // Comparing with QVariant(false) also fails if the property is missing, which toBool() would
    // hide.
    EXPECT_EQ(property(4, "enabled"), QVariant(false));
    // What is as dbusmenu assumes is not sent.
    EXPECT_FALSE(property(0, "enabled").isValid());
    EXPECT_FALSE(property(0, "toggle-type").isValid());
    // Ids are distinct and none is the root's.
    QSet<int> ids;
    for (const Item& child : root.children)
        ids.insert(child.id);
    EXPECT_EQ(ids.size(), 5);
    EXPECT_FALSE(ids.contains(0));
}

TEST_F(DBusMenuExporterTest, ClickTriggersTheActionFromTheEventLoop)
{
    QSignalSpy triggered(skin, &QAction::triggered);
    const QDBusMessage reply = Click(IdOf(QStringLiteral("皮肤")));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // The reply may arrive before the action runs, so the count is waited for.
    TRY_EQ(triggered.count(), 1);

    // A disabled item does nothing; an unknown one is an error.
    QSignalSpy aboutTriggered(about, &QAction::triggered);
    EXPECT_EQ(Click(IdOf(QStringLiteral("关于"))).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(Click(9999).type(), QDBusMessage::ErrorMessage);
    // Gives a wrongly queued trigger time to run; without the wait a count of zero would prove
    // nothing.
    QTest::qWait(50);
    EXPECT_EQ(aboutTriggered.count(), 0);
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(DBusMenuExporterTest, ChangesAreAnnouncedOncePerTurnAndKeepIds)
{
    LayoutListener listener;
    // The slot's argument types, uint and int, must match the signal's signature for the
    // connection to succeed.
    ASSERT_TRUE(client.connect(service, kPath, kInterface, QStringLiteral("LayoutUpdated"),
                               &listener, SLOT(Updated(uint, int))));
    uint before = 0;
    const int skinId = Layout(&before).children.at(0).id;

    // Two changes without a return to the event loop between them: they must lead to a single
    // LayoutUpdated.
    lyrics->setChecked(false);
    menu.addAction(QStringLiteral("退出"));
    TRY_EQ(listener.revisions.size(), 1);
    EXPECT_GT(listener.revisions.at(0), before);

    uint after = 0;
    const Item root = Layout(&after);
    // The layout carries the announced revision, so a panel can tell that it holds the state the
    // signal spoke of.
    EXPECT_EQ(after, listener.revisions.at(0));
    ASSERT_EQ(root.children.size(), 6);
    EXPECT_EQ(root.children.at(0).id, skinId);
    EXPECT_EQ(root.children.at(3).properties.value(QStringLiteral("toggle-state")).toInt(), 0);
    EXPECT_EQ(root.children.at(5).properties.value(QStringLiteral("label")).toString(),
              QStringLiteral("退出"));

    // An action taken out is no longer an item.
    const int removed = root.children.at(5).id;
    menu.removeAction(menu.actions().constLast());
    TRY_EQ(listener.revisions.size(), 2);
    EXPECT_EQ(Click(removed).type(), QDBusMessage::ErrorMessage);
}

TEST_F(DBusMenuExporterTest, GroupPropertiesGiveOnlyWhatIsAskedFor)
{
    const int lyricsId = IdOf(QStringLiteral("桌面歌词"));
    // QList<int> and QStringList give the array types the method expects; a plain QVariantList
    // would be sent as an array of variants.
    const QDBusMessage reply =
        Call(QStringLiteral("GetGroupProperties"), {QVariant::fromValue(QList<int>{lyricsId}),
                                                    QStringList{QStringLiteral("toggle-state")}});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const QDBusArgument argument = reply.arguments().at(0).value<QDBusArgument>();
    QList<QPair<int, QVariantMap>> items;
    // The reply is an array of (id, properties) structures, unpacked by hand in the same way as
    // the layout.
    argument.beginArray();
    while (!argument.atEnd()) {
        int id = 0;
        QVariantMap properties;
        argument.beginStructure();
        argument >> id >> properties;
        argument.endStructure();
        items.append({id, properties});
    }
    argument.endArray();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).first, lyricsId);
    // The label and toggle-type exist for this item too, so a single key shows that the filter was
    // applied.
    EXPECT_EQ(items.at(0).second.keys(), QStringList{QStringLiteral("toggle-state")});

    const QDBusMessage one =
        Call(QStringLiteral("GetProperty"), {lyricsId, QStringLiteral("label")});
    ASSERT_EQ(one.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(one.arguments().at(0).value<QDBusVariant>().variant().toString(),
              QStringLiteral("桌面歌词"));
}

TEST_F(DBusMenuExporterTest, AboutToShowAsksForNoUpdate)
{
    const QDBusMessage reply = Call(QStringLiteral("AboutToShow"), {0});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    // False tells the panel that the layout it already has is current and needs no new fetch
    // before opening.
    EXPECT_EQ(reply.arguments().at(0), QVariant(false));
    EXPECT_EQ(Call(QStringLiteral("AboutToShow"), {4242}).type(), QDBusMessage::ErrorMessage);
}

#include "test_DBusMenuExporter.moc"
