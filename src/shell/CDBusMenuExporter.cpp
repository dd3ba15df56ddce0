/*
 * Publishes one flat QMenu over D-Bus under the com.canonical.dbusmenu interface, so that a panel
 * can draw it and send clicks back. sd-bus calls the static handlers with the exporter as user
 * data; they find actions by number, where 0 is the menu itself and IdOf numbers the others when
 * they are first described. Menu changes reach eventFilter, are gathered by AnnounceLayout and go
 * out as LayoutUpdated with a raised revision, after which a panel can fetch the menu through
 * GetLayout. Clicks come in through Event or EventGroup and end in Click, which triggers the
 * action from the event loop.
 */
#include "shell/CDBusMenuExporter.h"

#include "shell/CSdBusConnection.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr const char* kInterface = "com.canonical.dbusmenu";

// sd_bus_message_read_strv hands over a null-terminated array that the caller owns: each string
// and the array itself are freed separately.
struct StrvFree
{
    void operator()(char** list) const
    {
        if (list == nullptr)
            return;
        for (char** item = list; *item != nullptr; ++item)
            std::free(*item);
        std::free(list);
    }
};
using Strv = std::unique_ptr<char*, StrvFree>;

// Drops the one reference held, so an early return from a handler does not leak a half-built
// reply.
struct MessageUnref
{
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

// One property of an item: a string ('s') or a number ('i', or 'b' as 0 and 1).
struct Property
{
    const char* key;
    char type;
    QByteArray text;
    int number = 0;
};

bool Wanted(char** names, const char* key)
{
    // No names asked for means all of them.
    if (names == nullptr || *names == nullptr)
        return true;
    for (char** name = names; *name != nullptr; ++name) {
        if (std::strcmp(*name, key) == 0)
            return true;
    }
    return false;
}

// Qt marks a mnemonic with '&', dbusmenu with '_'.
QByteArray Label(const QString& text)
{
    // Two ampersands stand for a literal one, and a literal underscore is doubled so that it does
    // not read as a mnemonic: "A&&B &C_D" becomes "A&B _C__D".
    QString label;
    label.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                label += QLatin1Char('&');
                ++i;
            } else {
                label += QLatin1Char('_');
            }
        } else if (c == QLatin1Char('_')) {
            label += QStringLiteral("__");
        } else {
            label += c;
        }
    }
    return label.toUtf8();
}

// Only what differs from dbusmenu's defaults (a visible, enabled, plain item) is sent.
std::vector<Property> PropertiesOf(const QAction* action)
{
    std::vector<Property> properties;
    if (action == nullptr) {
        properties.push_back({"children-display", 's', QByteArrayLiteral("submenu")});
        return properties;
    }
    if (action->isSeparator()) {
        properties.push_back({"type", 's', QByteArrayLiteral("separator")});
    } else {
        properties.push_back({"label", 's', Label(action->text())});
        if (!action->isEnabled())
            properties.push_back({"enabled", 'b', {}, 0});
        if (action->isCheckable()) {
            const QActionGroup* group = action->actionGroup();
            const bool radio = group != nullptr && group->isExclusive();
            properties.push_back(
                {"toggle-type", 's', radio ? QByteArrayLiteral("radio") : "checkmark"});
            properties.push_back({"toggle-state", 'i', {}, action->isChecked() ? 1 : 0});
        }
    }
    if (!action->isVisible())
        properties.push_back({"visible", 'b', {}, 0});
    return properties;
}

int AppendValue(sd_bus_message* message, const Property& property)
{
    // The variant's signature is the one-letter type itself, so a disabled item's "enabled" goes
    // out as a variant of type b holding 0.
    const char signature[2] = {property.type, '\0'};
    int result = sd_bus_message_open_container(message, 'v', signature);
    if (result >= 0) {
        // sd-bus wants the string pointer itself for 's' but the address of the value for numbers;
        // a D-Bus boolean is read from an int, so number serves both 'i' and 'b'.
        result = property.type == 's'
                     ? sd_bus_message_append_basic(message, 's', property.text.constData())
                     : sd_bus_message_append_basic(message, property.type, &property.number);
    }
    return result < 0 ? result : sd_bus_message_close_container(message);
}

int ReadIds(sd_bus_message* call, std::vector<int32_t>& ids)
{
    const void* data = nullptr;
    size_t size = 0;
    const int result = sd_bus_message_read_array(call, 'i', &data, &size);
    if (result >= 0 && size > 0) {
        // The size is in bytes: 12 bytes make 3 ids. They are copied because data points into the
        // message and lives no longer than it.
        ids.resize(size / sizeof(int32_t));
        std::memcpy(ids.data(), data, ids.size() * sizeof(int32_t));
    }
    return result;
}

int SendReply(Message& reply)
{
    return sd_bus_send(nullptr, reply.get(), nullptr);
}

// Chains steps that each return a negative errno on failure.
#define SONVIRA_TRY(call)                                                                          \
    do {                                                                                           \
        const int step_ = (call);                                                                  \
        if (step_ < 0)                                                                             \
            return step_;                                                                          \
    } while (false)
} // namespace

CDBusMenuExporter::CDBusMenuExporter(CSdBusConnection& connection, const char* path, QMenu& menu)
    : m_connection(connection), m_path(path), m_menu(&menu)
{
    // The table is static because sd-bus keeps a pointer to it instead of a copy. What the
    // handlers append must match the result signatures declared here.
    static const sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_PROPERTY("Version", "u", &CDBusMenuExporter::MenuProperty, 0,
                        SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_PROPERTY("TextDirection", "s", &CDBusMenuExporter::MenuProperty, 0,
                        SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_PROPERTY("Status", "s", &CDBusMenuExporter::MenuProperty, 0,
                        SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_PROPERTY("IconThemePath", "as", &CDBusMenuExporter::MenuProperty, 0,
                        SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_METHOD("GetLayout", "iias", "u(ia{sv}av)", &CDBusMenuExporter::GetLayout, 0),
        SD_BUS_METHOD("GetGroupProperties", "aias", "a(ia{sv})",
                      &CDBusMenuExporter::GetGroupProperties, 0),
        SD_BUS_METHOD("GetProperty", "is", "v", &CDBusMenuExporter::GetProperty, 0),
        SD_BUS_METHOD("Event", "isvu", "", &CDBusMenuExporter::Event, 0),
        SD_BUS_METHOD("EventGroup", "a(isvu)", "ai", &CDBusMenuExporter::EventGroup, 0),
        SD_BUS_METHOD("AboutToShow", "i", "b", &CDBusMenuExporter::AboutToShow, 0),
        SD_BUS_METHOD("AboutToShowGroup", "ai", "aiai", &CDBusMenuExporter::AboutToShowGroup, 0),
        SD_BUS_SIGNAL("ItemsPropertiesUpdated", "a(ia{sv})a(ias)", 0),
        SD_BUS_SIGNAL("LayoutUpdated", "ui", 0),
        SD_BUS_SIGNAL("ItemActivationRequested", "iu", 0),
        SD_BUS_VTABLE_END};
    // Without a bus, or when registering fails, m_slot stays null: nothing is published and
    // AnnounceLayout returns at once, while the menu itself works on.
    if (sd_bus* bus = m_connection.Bus();
        bus == nullptr ||
        sd_bus_add_object_vtable(bus, &m_slot, m_path.constData(), kInterface, vtable, this) < 0)
        m_slot = nullptr;
    menu.installEventFilter(this);
}

CDBusMenuExporter::~CDBusMenuExporter()
{
    // Releasing the slot takes the object off the bus, so no handler runs with a pointer to a
    // destroyed exporter.
    sd_bus_slot_unref(m_slot);
}

bool CDBusMenuExporter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
    case QEvent::ActionChanged:
        // A menu gets these events for its own actions, and ActionChanged also covers text,
        // enabled and checked state. The event is then passed on so that the menu still updates
        // itself.
        AnnounceLayout();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CDBusMenuExporter::AnnounceLayout()
{
    // Several changes in one turn of the event loop make one announcement.
    if (m_bAnnouncing || m_slot == nullptr)
        return;
    m_bAnnouncing = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared first so that a later change schedules a new announcement. The
        // revision is raised before the signal, so a GetLayout that follows reports the announced
        // number; three actions added in one turn raise it by one.
        m_bAnnouncing = false;
        ++m_revision;
        if (sd_bus* bus = m_connection.Bus()) {
            sd_bus_emit_signal(bus, m_path.constData(), kInterface, "LayoutUpdated", "ui",
                               m_revision, 0);
            m_connection.Rearm();
        }
    });
}

// A number is given once and kept, so an action has the same id from one layout to the next. Both
// maps are filled together because ActionOf needs the way back. 0 is taken by the menu itself and
// must not be handed out.
int CDBusMenuExporter::IdOf(QAction* action)
{
    auto known = m_ids.constFind(action);
    if (known != m_ids.constEnd())
        return *known;
    const int id = m_nextId++;
    m_ids.insert(action, id);
    m_actions.insert(id, action);
    return id;
}

QAction* CDBusMenuExporter::ActionOf(int id) const
{
    QAction* action = m_actions.value(id);
    // An action taken out of the menu is no longer one of its items.
    return action != nullptr && m_menu && m_menu->actions().contains(action) ? action : nullptr;
}

int CDBusMenuExporter::AppendProperties(sd_bus_message* reply, int id, char** names)
{
    // The dictionary is written even when it ends up empty, since the enclosing signature requires
    // it.
    SONVIRA_TRY(sd_bus_message_open_container(reply, 'a', "{sv}"));
    for (const Property& property : PropertiesOf(id == 0 ? nullptr : ActionOf(id))) {
        if (!Wanted(names, property.key))
            continue;
        SONVIRA_TRY(sd_bus_message_open_container(reply, 'e', "sv"));
        SONVIRA_TRY(sd_bus_message_append_basic(reply, 's', property.key));
        SONVIRA_TRY(AppendValue(reply, property));
        SONVIRA_TRY(sd_bus_message_close_container(reply));
    }
    return sd_bus_message_close_container(reply);
}

int CDBusMenuExporter::AppendItem(sd_bus_message* reply, int id, int depth, char** names)
{
    SONVIRA_TRY(sd_bus_message_open_container(reply, 'r', "ia{sv}av"));
    SONVIRA_TRY(sd_bus_message_append_basic(reply, 'i', &id));
    SONVIRA_TRY(AppendProperties(reply, id, names));
    // The array of children is part of each item's signature, so a leaf writes an empty one.
    SONVIRA_TRY(sd_bus_message_open_container(reply, 'a', "v"));
    // The menu is flat: only its own item has children. A negative depth means all levels.
    if (id == 0 && depth != 0 && m_menu) {
        for (QAction* action : m_menu->actions()) {
            SONVIRA_TRY(sd_bus_message_open_container(reply, 'v', "(ia{sv}av)"));
            // For GetLayout(0, -1) the menu passes -2 to its actions, which stop because their id
            // is not 0. A depth of 0 lists the menu without its actions, 1 with them.
            SONVIRA_TRY(AppendItem(reply, IdOf(action), depth - 1, names));
            SONVIRA_TRY(sd_bus_message_close_container(reply));
        }
    }
    SONVIRA_TRY(sd_bus_message_close_container(reply));
    return sd_bus_message_close_container(reply);
}

bool CDBusMenuExporter::Click(int id, const char* eventId)
{
    // False means only that the id is unknown, which callers report; a known item that is not
    // triggered still counts as handled.
    if (!IsKnown(id))
        return false;
    QAction* action = ActionOf(id);
    // Events other than a click, such as "hovered", and clicks on a disabled or removed item are
    // accepted without effect.
    if (action == nullptr || std::strcmp(eventId, "clicked") != 0 || !action->isEnabled())
        return true;
    // Later, from the event loop: the action may open a dialog, whose own loop must not run
    // inside the bus's callback.
    QTimer::singleShot(0, action, [action] { action->trigger(); });
    return true;
}

int CDBusMenuExporter::MenuProperty(sd_bus*, const char*, const char*, const char* property,
                                    sd_bus_message* reply, void*, sd_bus_error*)
{
    if (std::strcmp(property, "Version") == 0)
        return sd_bus_message_append(reply, "u", 3u);
    if (std::strcmp(property, "TextDirection") == 0)
        return sd_bus_message_append(
            reply, "s", QGuiApplication::layoutDirection() == Qt::RightToLeft ? "rtl" : "ltr");
    if (std::strcmp(property, "Status") == 0)
        return sd_bus_message_append(reply, "s", "normal");
    // What is left is IconThemePath, answered with an empty array; a property added to the table
    // needs its own branch above.
    return sd_bus_message_append(reply, "as", 0);
}

int CDBusMenuExporter::GetLayout(sd_bus_message* call, void* self, sd_bus_error* error)
{
    auto* exporter = static_cast<CDBusMenuExporter*>(self);
    int32_t parent = 0;
    int32_t depth = -1;
    char** rawNames = nullptr;
    SONVIRA_TRY(sd_bus_message_read(call, "ii", &parent, &depth));
    SONVIRA_TRY(sd_bus_message_read_strv(call, &rawNames));
    // Taken over right after reading, so that each return below frees the list.
    const Strv names(rawNames);
    // Setting the error also returns a negative number, which makes sd-bus send the error as the
    // reply.
    if (!exporter->IsKnown(parent))
        return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS, "No item %d", parent);
    sd_bus_message* raw = nullptr;
    SONVIRA_TRY(sd_bus_message_new_method_return(call, &raw));
    Message reply(raw);
    SONVIRA_TRY(sd_bus_message_append_basic(reply.get(), 'u', &exporter->m_revision));
    SONVIRA_TRY(exporter->AppendItem(reply.get(), parent, depth, names.get()));
    return SendReply(reply);
}

int CDBusMenuExporter::GetGroupProperties(sd_bus_message* call, void* self, sd_bus_error*)
{
    auto* exporter = static_cast<CDBusMenuExporter*>(self);
    std::vector<int32_t> ids;
    char** rawNames = nullptr;
    SONVIRA_TRY(ReadIds(call, ids));
    SONVIRA_TRY(sd_bus_message_read_strv(call, &rawNames));
    const Strv names(rawNames);
    if (ids.empty() && exporter->m_menu) {
        // None asked for: all of them.
        ids.push_back(0);
        for (QAction* action : exporter->m_menu->actions())
            ids.push_back(exporter->IdOf(action));
    }
    sd_bus_message* raw = nullptr;
    SONVIRA_TRY(sd_bus_message_new_method_return(call, &raw));
    Message reply(raw);
    SONVIRA_TRY(sd_bus_message_open_container(reply.get(), 'a', "(ia{sv})"));
    for (int32_t id : ids) {
        // Unknown ids are left out instead of failing the whole call, so the answer can be shorter
        // than the request; each entry carries its id.
        if (!exporter->IsKnown(id))
            continue;
        SONVIRA_TRY(sd_bus_message_open_container(reply.get(), 'r', "ia{sv}"));
        SONVIRA_TRY(sd_bus_message_append_basic(reply.get(), 'i', &id));
        SONVIRA_TRY(exporter->AppendProperties(reply.get(), id, names.get()));
        SONVIRA_TRY(sd_bus_message_close_container(reply.get()));
    }
    SONVIRA_TRY(sd_bus_message_close_container(reply.get()));
    return SendReply(reply);
}

int CDBusMenuExporter::GetProperty(sd_bus_message* call, void* self, sd_bus_error* error)
{
    auto* exporter = static_cast<CDBusMenuExporter*>(self);
    int32_t id = 0;
    const char* key = nullptr;
    SONVIRA_TRY(sd_bus_message_read(call, "is", &id, &key));
    if (!exporter->IsKnown(id))
        return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS, "No item %d", id);
    for (const Property& property : PropertiesOf(id == 0 ? nullptr : exporter->ActionOf(id))) {
        if (std::strcmp(property.key, key) != 0)
            continue;
        sd_bus_message* raw = nullptr;
        SONVIRA_TRY(sd_bus_message_new_method_return(call, &raw));
        Message reply(raw);
        SONVIRA_TRY(AppendValue(reply.get(), property));
        return SendReply(reply);
    }
    // Defaults are not in the list, so asking an enabled item for "enabled" also ends here.
    return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS, "Item %d has no %s", id, key);
}

int CDBusMenuExporter::Event(sd_bus_message* call, void* self, sd_bus_error* error)
{
    auto* exporter = static_cast<CDBusMenuExporter*>(self);
    int32_t id = 0;
    const char* eventId = nullptr;
    SONVIRA_TRY(sd_bus_message_read(call, "is", &id, &eventId));
    if (!exporter->Click(id, eventId))
        return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS, "No item %d", id);
    return sd_bus_reply_method_return(call, "");
}

int CDBusMenuExporter::EventGroup(sd_bus_message* call, void* self, sd_bus_error*)
{
    auto* exporter = static_cast<CDBusMenuExporter*>(self);
    std::vector<int32_t> unknown;
    SONVIRA_TRY(sd_bus_message_enter_container(call, 'a', "(isvu)"));
    int entered = 0;
    // Entering gives a positive number for each event, 0 at the end of the array and a negative
    // number on failure.
    while ((entered = sd_bus_message_enter_container(call, 'r', "isvu")) > 0) {
        int32_t id = 0;
        const char* eventId = nullptr;
        SONVIRA_TRY(sd_bus_message_read(call, "is", &id, &eventId));
        // An item can only be left once its contents are used up, so the unread data and timestamp
        // are skipped.
        SONVIRA_TRY(sd_bus_message_skip(call, "vu"));
        SONVIRA_TRY(sd_bus_message_exit_container(call));
        if (!exporter->Click(id, eventId))
            unknown.push_back(id);
    }
    // The loop also stops on a failure; this returns it instead of answering with a partial list.
    SONVIRA_TRY(entered);
    SONVIRA_TRY(sd_bus_message_exit_container(call));
    sd_bus_message* raw = nullptr;
    SONVIRA_TRY(sd_bus_message_new_method_return(call, &raw));
    Message reply(raw);
    // The length is in bytes: two unknown ids make 8. With none the array is empty.
    SONVIRA_TRY(sd_bus_message_append_array(reply.get(), 'i', unknown.data(),
                                            unknown.size() * sizeof(int32_t)));
    return SendReply(reply);
}

int CDBusMenuExporter::AboutToShow(sd_bus_message* call, void* self, sd_bus_error* error)
{
    auto* exporter = static_cast<CDBusMenuExporter*>(self);
    int32_t id = 0;
    SONVIRA_TRY(sd_bus_message_read(call, "i", &id));
    if (!exporter->IsKnown(id))
        return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS, "No item %d", id);
    // Every change is announced as it happens: the panel never needs to ask again.
    return sd_bus_reply_method_return(call, "b", 0);
}

int CDBusMenuExporter::AboutToShowGroup(sd_bus_message* call, void* self, sd_bus_error*)
{
    auto* exporter = static_cast<CDBusMenuExporter*>(self);
    std::vector<int32_t> ids;
    SONVIRA_TRY(ReadIds(call, ids));
    std::vector<int32_t> unknown;
    for (int32_t id : ids) {
        if (!exporter->IsKnown(id))
            unknown.push_back(id);
    }
    sd_bus_message* raw = nullptr;
    SONVIRA_TRY(sd_bus_message_new_method_return(call, &raw));
    Message reply(raw);
    // The first array would name items to fetch again and stays empty, as changes are announced on
    // their own; the second lists the unknown ids.
    SONVIRA_TRY(sd_bus_message_append_array(reply.get(), 'i', nullptr, 0));
    SONVIRA_TRY(sd_bus_message_append_array(reply.get(), 'i', unknown.data(),
                                            unknown.size() * sizeof(int32_t)));
    return SendReply(reply);
}
