/*
 * Puts a tray icon on the bus as an object that panels read, and reports their clicks as a Qt
 * signal. The constructor claims a bus name, installs the object, watches for the watcher coming
 * and going, and then registers with it. Later, the setters store new state and emit a change
 * signal, after which a panel can read the property again through the static callbacks, which find
 * the item in their user data. A null object slot marks a failed setup and turns announcements and
 * menu export into no-ops.
 */
#include "shell/CStatusNotifierItem.h"

#include "shell/CDBusMenuExporter.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtEndian>

#include <systemd/sd-bus.h>

#include <unistd.h>

#include <cstring>

namespace
{
constexpr const char* kInterface = "org.kde.StatusNotifierItem";
constexpr const char* kPath = "/StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
// Serves as both the bus name and the interface name of the watcher.
constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
// Panels pick the size nearest to their own; none needs more than these.
constexpr int kPictureSizes[] = {16, 22, 32, 48};
} // namespace

CStatusNotifierItem::CStatusNotifierItem(const QString& address, QObject* parent)
    : QObject(parent), m_connection(address)
{
    // Every property is read through Property(); the icon, tip and menu change, the rest not.
#define SONVIRA_ITEM_PROPERTY(name, signature, flags)                                              \
    SD_BUS_PROPERTY(name, signature, &CStatusNotifierItem::Property, 0, flags)
    // Static because sd-bus keeps pointing at the table for as long as the object is installed.
    // The offset 0 makes it pass the item itself to Property(). Entries marked CONST may be cached
    // by clients, so a property that starts to change must lose that flag.
    static const sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SONVIRA_ITEM_PROPERTY("Category", "s", SD_BUS_VTABLE_PROPERTY_CONST),
        SONVIRA_ITEM_PROPERTY("Id", "s", SD_BUS_VTABLE_PROPERTY_CONST),
        SONVIRA_ITEM_PROPERTY("Title", "s", SD_BUS_VTABLE_PROPERTY_CONST),
        SONVIRA_ITEM_PROPERTY("Status", "s", SD_BUS_VTABLE_PROPERTY_CONST),
        SONVIRA_ITEM_PROPERTY("WindowId", "i", SD_BUS_VTABLE_PROPERTY_CONST),
        SONVIRA_ITEM_PROPERTY("IconThemePath", "s", SD_BUS_VTABLE_PROPERTY_CONST),
        SONVIRA_ITEM_PROPERTY("Menu", "o", 0),
        SONVIRA_ITEM_PROPERTY("ItemIsMenu", "b", SD_BUS_VTABLE_PROPERTY_CONST),
        SONVIRA_ITEM_PROPERTY("IconName", "s", SD_BUS_VTABLE_PROPERTY_CONST),
        SONVIRA_ITEM_PROPERTY("IconPixmap", "a(iiay)", 0),
        SONVIRA_ITEM_PROPERTY("OverlayIconName", "s", SD_BUS_VTABLE_PROPERTY_CONST),
        SONVIRA_ITEM_PROPERTY("OverlayIconPixmap", "a(iiay)", SD_BUS_VTABLE_PROPERTY_CONST),
        SONVIRA_ITEM_PROPERTY("AttentionIconName", "s", SD_BUS_VTABLE_PROPERTY_CONST),
        SONVIRA_ITEM_PROPERTY("AttentionIconPixmap", "a(iiay)", SD_BUS_VTABLE_PROPERTY_CONST),
        SONVIRA_ITEM_PROPERTY("AttentionMovieName", "s", SD_BUS_VTABLE_PROPERTY_CONST),
        SONVIRA_ITEM_PROPERTY("ToolTip", "(sa(iiay)ss)", 0),
        SD_BUS_METHOD("ContextMenu", "ii", "", &CStatusNotifierItem::OnClick, 0),
        SD_BUS_METHOD("Activate", "ii", "", &CStatusNotifierItem::OnClick, 0),
        SD_BUS_METHOD("SecondaryActivate", "ii", "", &CStatusNotifierItem::OnClick, 0),
        SD_BUS_METHOD("Scroll", "is", "", &CStatusNotifierItem::OnClick, 0),
        SD_BUS_SIGNAL("NewTitle", "", 0),
        SD_BUS_SIGNAL("NewIcon", "", 0),
        SD_BUS_SIGNAL("NewAttentionIcon", "", 0),
        SD_BUS_SIGNAL("NewOverlayIcon", "", 0),
        SD_BUS_SIGNAL("NewToolTip", "", 0),
        SD_BUS_SIGNAL("NewStatus", "s", 0),
        SD_BUS_VTABLE_END};
#undef SONVIRA_ITEM_PROPERTY

    // A closed connection takes the registration with it.
    connect(&m_connection, &CSdBusConnection::closed, this, [this] { m_bRegistered = false; });
    sd_bus* bus = m_connection.Bus();
    // Waits for the bus's greeting. With ":1.57" and process 4242 the service name below becomes
    // org.kde.StatusNotifierItem-4242-57, as mid() takes what follows the last dot. An empty name
    // ends the setup here, with the object slot still null.
    const QByteArray unique = m_connection.UniqueName().toUtf8();
    if (bus == nullptr || unique.isEmpty())
        return;
    // The name panels expect: the process and a number of its own (here the connection's,
    // unique on the bus), as KDE's and Qt's items are named.
    m_service = QByteArrayLiteral("org.kde.StatusNotifierItem-") + QByteArray::number(getpid()) +
                '-' + unique.mid(unique.lastIndexOf('.') + 1);
    // With flags 0 the request neither queues nor replaces an owner, so a name already taken is a
    // failure. The object is installed before Register() runs, so a panel told of the item finds
    // something to read.
    if (sd_bus_request_name(bus, m_service.constData(), 0) < 0 ||
        sd_bus_add_object_vtable(bus, &m_objectSlot, kPath, kInterface, vtable, this) < 0) {
        m_objectSlot = sd_bus_slot_unref(m_objectSlot);
        return;
    }
    const QByteArray rule =
        QByteArrayLiteral(
            "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/"
            "DBus',interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='") +
        kWatcher + '\'';
    // Placed ahead of the registration: a watcher that starts between the two steps is then still
    // noticed.
    sd_bus_add_match_async(bus, &m_watchSlot, rule.constData(),
                           &CStatusNotifierItem::OnWatcherOwner, nullptr, this);
    Register();
}

CStatusNotifierItem::~CStatusNotifierItem()
{
    // The menu's object goes first, while the connection it is served on still stands.
    m_menu.reset();
    // The callbacks behind these slots hold a pointer to this item, so they are detached before
    // its members go.
    sd_bus_slot_unref(m_registerSlot);
    sd_bus_slot_unref(m_watchSlot);
    sd_bus_slot_unref(m_objectSlot);
}

bool CStatusNotifierItem::IsOpen() const
{
    return m_objectSlot != nullptr && m_connection.IsOpen();
}

// Renders an icon once for each cache key and keeps the result, so alternating between known icons
// costs a lookup and a signal.
void CStatusNotifierItem::SetIcon(const QIcon& icon)
{
    // An equal key counts as unchanged only if its pictures are cached, so a first icon whose key
    // equals the initial value is still rendered and announced.
    const qint64 key = icon.cacheKey();
    if (key == m_iconKey && m_pictures.contains(key))
        return;
    if (!m_pictures.contains(key)) {
        // The swing uses two pictures; anything else is not worth keeping many of.
        if (m_pictures.size() >= 8)
            m_pictures.clear();
        // Clearing may have dropped the pictures of the current icon as well. That does no harm,
        // since m_iconKey moves to the key inserted here: a ninth key leaves one entry, its own.
        m_pictures.insert(key, Pictures(icon));
    }
    m_iconKey = key;
    Announce("NewIcon");
}

void CStatusNotifierItem::SetToolTip(const QString& tip)
{
    // Compared as it comes: the swing hands the same tip over ten times a second.
    if (tip == m_tip)
        return;
    m_tip = tip;
    Announce("NewToolTip");
}

void CStatusNotifierItem::SetMenu(QMenu* menu)
{
    // The old exporter goes before the new one is built because both use the same object path. A
    // null menu just removes it, and Property() then reports the placeholder path.
    m_menu.reset();
    if (menu != nullptr && IsOpen())
        m_menu = std::make_unique<CDBusMenuExporter>(m_connection, kMenuPath, *menu);
}

void CStatusNotifierItem::Announce(const char* signal)
{
    if (!IsOpen())
        return;
    // The signal carries no value; a panel reads the property again to get it. Rearm() leaves to
    // the event loop whatever the socket did not take at once.
    sd_bus_emit_signal(m_connection.Bus(), kPath, kInterface, signal, "");
    m_connection.Rearm();
}

// Sends the service name to the watcher without waiting; OnRegistered takes the answer. Runs from
// the constructor and again whenever the watcher's name gets an owner. In the second case it is
// inside a bus callback, where Rearm() returns at once and Serve() rearms afterwards.
void CStatusNotifierItem::Register()
{
    // An answer still awaited from a watcher that has gone since is of no interest.
    m_registerSlot = sd_bus_slot_unref(m_registerSlot);
    sd_bus_call_method_async(m_connection.Bus(), &m_registerSlot, kWatcher,
                             "/StatusNotifierWatcher", kWatcher, "RegisterStatusNotifierItem",
                             &CStatusNotifierItem::OnRegistered, this, "s", m_service.constData());
    m_connection.Rearm();
}

int CStatusNotifierItem::OnRegistered(sd_bus_message* reply, void* self, sd_bus_error*)
{
    auto* item = static_cast<CStatusNotifierItem*>(self);
    item->m_registerSlot = sd_bus_slot_unref(item->m_registerSlot);
    // A null name matches any error, including the one for a watcher that is not running. The item
    // then stays unregistered until OnWatcherOwner sees one appear.
    item->m_bRegistered = !sd_bus_message_is_method_error(reply, nullptr);
    return 0;
}

// The match rule lets through changes of the watcher's name alone. A start arrives with an empty
// old owner and, say, ":1.80" as the new one, and registers the item; an exit has the new owner
// empty and clears the flag. The strings belong to the message and are used only during the call.
int CStatusNotifierItem::OnWatcherOwner(sd_bus_message* signal, void* self, sd_bus_error*)
{
    auto* item = static_cast<CStatusNotifierItem*>(self);
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    if (sd_bus_message_read(signal, "sss", &name, &oldOwner, &newOwner) < 0)
        return 0;
    // A panel that starts (or starts again) knows nothing of the item yet.
    if (newOwner != nullptr && *newOwner != '\0')
        item->Register();
    else
        item->m_bRegistered = false;
    return 0;
}

// Serves four methods, told apart by member name. Their arguments are not read, and Scroll gets an
// answer but emits nothing. Directly connected slots run before the reply goes out, so a slow slot
// keeps the caller waiting.
int CStatusNotifierItem::OnClick(sd_bus_message* call, void* self, sd_bus_error*)
{
    auto* item = static_cast<CStatusNotifierItem*>(self);
    const char* member = sd_bus_message_get_member(call);
    if (std::strcmp(member, "Activate") == 0)
        emit item->clicked(Click::Activate);
    else if (std::strcmp(member, "SecondaryActivate") == 0)
        emit item->clicked(Click::Secondary);
    else if (std::strcmp(member, "ContextMenu") == 0)
        emit item->clicked(Click::Context);
    return sd_bus_reply_method_return(call, "");
}

// Renders the icon at each listed size into the byte layout of the IconPixmap property. A null
// icon gives an empty list, and a size that yields no image is left out.
std::vector<CStatusNotifierItem::Picture> CStatusNotifierItem::Pictures(const QIcon& icon)
{
    std::vector<Picture> pictures;
    if (icon.isNull())
        return pictures;
    for (const int size : kPictureSizes) {
        // The ratio 1.0 asks for real pixels, whatever the screen's scaling. The result can be
        // smaller than asked, but is not enlarged.
        QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
        if (image.isNull())
            continue;
        // Gives one 32-bit value per pixel, alpha on top and colours not premultiplied, which the
        // copy loop below relies on.
        image = image.convertToFormat(QImage::Format_ARGB32);
        if (image.width() != size || image.height() != size) {
            // A picture that is not square is centred on a clear square.
            QImage square(size, size, QImage::Format_ARGB32);
            square.fill(Qt::transparent);
            QPainter painter(&square);
            // A 32 by 20 picture on the 48 square lands at (8, 14).
            painter.drawImage((size - image.width()) / 2, (size - image.height()) / 2, image);
            painter.end();
            image = square;
        }
        // Left unfilled because the loops write every byte: size 16 makes 1024.
        QByteArray argb(size * size * 4, Qt::Uninitialized);
        auto* out = reinterpret_cast<uchar*>(argb.data());
        for (int y = 0; y < size; ++y) {
            // Rows are fetched one by one and written without gaps. Big-endian order puts alpha
            // first on any machine: 0x80FF0000 becomes the bytes 80 FF 00 00.
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < size; ++x, out += 4)
                qToBigEndian(line[x], out);
        }
        pictures.push_back({size, size, std::move(argb)});
    }
    return pictures;
}

// Writes an array of (width, height, bytes) structures. Once a step fails, the negative result
// skips the remaining ones and is returned, so no container is closed after an error.
int CStatusNotifierItem::AppendPictures(sd_bus_message* reply) const
{
    int result = sd_bus_message_open_container(reply, 'a', "(iiay)");
    // An icon that was not set yet has no entry here, and the array goes out empty but well
    // formed.
    const auto pictures = m_pictures.constFind(m_iconKey);
    if (pictures != m_pictures.constEnd()) {
        for (const Picture& picture : *pictures) {
            if (result >= 0)
                result = sd_bus_message_open_container(reply, 'r', "iiay");
            if (result >= 0)
                result = sd_bus_message_append(reply, "ii", picture.width, picture.height);
            if (result >= 0)
                result = sd_bus_message_append_array(reply, 'y', picture.argb.constData(),
                                                     static_cast<size_t>(picture.argb.size()));
            if (result >= 0)
                result = sd_bus_message_close_container(reply);
        }
    }
    return result < 0 ? result : sd_bus_message_close_container(reply);
}

// Answers reads of all the properties in the table; what each branch appends must match the
// signature declared there. Names without a branch end at the empty string, so a new property of
// another type needs a branch of its own.
int CStatusNotifierItem::Property(sd_bus*, const char*, const char*, const char* property,
                                  sd_bus_message* reply, void* self, sd_bus_error*)
{
    const auto* item = static_cast<const CStatusNotifierItem*>(self);
    const auto is = [property](const char* name) { return std::strcmp(property, name) == 0; };
    if (is("Category"))
        return sd_bus_message_append(reply, "s", "ApplicationStatus");
    if (is("Id"))
        return sd_bus_message_append(reply, "s",
                                     QCoreApplication::applicationName().toUtf8().constData());
    if (is("Title"))
        return sd_bus_message_append(reply, "s", "澜岫音乐伴侣");
    if (is("Status"))
        return sd_bus_message_append(reply, "s", "Active");
    if (is("WindowId"))
        return sd_bus_message_append(reply, "i", 0);
    // An object path cannot be empty, so having no menu needs a placeholder path.
    if (is("Menu"))
        return sd_bus_message_append(reply, "o", item->m_menu ? kMenuPath : "/NO_DBUSMENU");
    if (is("ItemIsMenu"))
        return sd_bus_message_append(reply, "b", 0);
    if (is("IconPixmap"))
        return item->AppendPictures(reply);
    // The 0 is the element count of the picture array, so the next argument is already the tip.
    // The temporary UTF-8 copy lives until the append call has returned.
    if (is("ToolTip")) {
        // The panel shows the item's own icon beside the text.
        return sd_bus_message_append(reply, "(sa(iiay)ss)", "", 0, item->m_tip.toUtf8().constData(),
                                     "");
    }
    // A count of 0 writes an empty array, and no element arguments follow.
    if (is("OverlayIconPixmap") || is("AttentionIconPixmap"))
        return sd_bus_message_append(reply, "a(iiay)", 0);
    // The names of themed icons, and the movie: the item has pictures instead.
    return sd_bus_message_append(reply, "s", "");
}
