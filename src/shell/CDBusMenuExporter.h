#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <systemd/sd-bus.h>

#include <cstdint>

class CSdBusConnection;
class QAction;
class QMenu;

// Offers a flat QMenu over com.canonical.dbusmenu, so that a StatusNotifierItem panel can show
// it: its actions become items (separators, check marks and disabled items included) and a
// click on an item triggers its action. Changes to the menu's actions are announced.
class CDBusMenuExporter : public QObject
{
    Q_OBJECT

public:
    CDBusMenuExporter(CSdBusConnection& connection, const char* path, QMenu& menu);
    ~CDBusMenuExporter() override;
    CDBusMenuExporter(const CDBusMenuExporter&) = delete;
    CDBusMenuExporter& operator=(const CDBusMenuExporter&) = delete;

    bool IsExported() const { return m_slot != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static int MenuProperty(sd_bus* bus, const char* path, const char* interface,
                            const char* property, sd_bus_message* reply, void* self,
                            sd_bus_error* error);
    static int GetLayout(sd_bus_message* call, void* self, sd_bus_error* error);
    static int GetGroupProperties(sd_bus_message* call, void* self, sd_bus_error* error);
    static int GetProperty(sd_bus_message* call, void* self, sd_bus_error* error);
    static int Event(sd_bus_message* call, void* self, sd_bus_error* error);
    static int EventGroup(sd_bus_message* call, void* self, sd_bus_error* error);
    static int AboutToShow(sd_bus_message* call, void* self, sd_bus_error* error);
    static int AboutToShowGroup(sd_bus_message* call, void* self, sd_bus_error* error);

    // The menu's own item is 0; each action keeps the number it was first given.
    int IdOf(QAction* action);
    QAction* ActionOf(int id) const;
    bool IsKnown(int id) const { return id == 0 || ActionOf(id) != nullptr; }
    int AppendItem(sd_bus_message* reply, int id, int depth, char** names);
    int AppendProperties(sd_bus_message* reply, int id, char** names);
    bool Click(int id, const char* eventId);
    void AnnounceLayout();

    CSdBusConnection& m_connection;
    QByteArray m_path;
    QPointer<QMenu> m_menu;
    sd_bus_slot* m_slot = nullptr;
    QHash<QAction*, int> m_ids;
    QHash<int, QPointer<QAction>> m_actions;
    int m_nextId = 1;
    uint32_t m_revision = 1;
    bool m_bAnnouncing = false;
};
