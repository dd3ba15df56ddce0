#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

// The answer to a D-Bus call that is given later, once its work is done: QtDBus then sends no
// answer of its own. A caller that asked for no answer gets none.
class CDelayedReply
{
public:
    CDelayedReply(const QDBusConnection& bus, const QDBusMessage& call) : m_bus(bus), m_call(call)
    {
        m_call.setDelayedReply(true);
    }

    void Accept() const { Send(m_call.createReply()); }
    void Refuse(QDBusError::ErrorType type, const QString& why) const
    {
        Send(m_call.createErrorReply(type, why));
    }
    // The calls still being looked at hold every thread allowed.
    void RefuseBusy() const
    {
        Refuse(QDBusError::LimitsExceeded,
               QStringLiteral("earlier files are still being looked at"));
    }

private:
    void Send(const QDBusMessage& reply) const
    {
        if (m_call.isReplyRequired())
            m_bus.send(reply);
    }

    QDBusConnection m_bus;
    QDBusMessage m_call;
};
