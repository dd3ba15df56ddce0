/*
 * Lets one start own a bus name and take the files of later starts. Claim comes first, and its
 * Role decides what follows: HandOver for Second, SetReceiver for First. In the owner, Open has
 * the paths checked on another thread, answers the caller and puts the accepted ones in m_pending,
 * which Deliver empties into the receiver. Requests finished before a receiver is set wait there.
 */
#include "platform/CSingleInstance.h"

#include "base/FileName.h"
#include "platform/CDelayedReply.h"
#include "platform/IOpenCheck.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

CSingleInstance::CSingleInstance(const QDBusConnection& bus,
                                 std::shared_ptr<const IOpenCheck> check,
                                 const QString& serviceName, QObject* parent)
    : QObject(parent), m_bus(bus), m_check(std::move(check)), m_serviceName(serviceName)
{
}

CSingleInstance::~CSingleInstance()
{
    // The name goes before the object, the reverse of Claim, so a start that still sees the name
    // finds something to call. A failed Claim has already removed its object.
    if (m_owner) {
        m_bus.unregisterService(m_serviceName);
        m_bus.unregisterObject(kObjectPath);
    }
}

CSingleInstance::Role CSingleInstance::Claim()
{
    if (!m_bus.isConnected() || m_bus.interface() == nullptr)
        return Role::Alone;
    // The object is there before the name, so a start that finds the name can call it.
    if (!m_bus.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots))
        return Role::Alone;
    // Without queueing, a start that loses the name learns so at once, and does not inherit it
    // later when the owner ends.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_bus.interface()->registerService(m_serviceName,
                                           QDBusConnectionInterface::DontQueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_owner = true;
        return Role::First;
    }
    m_bus.unregisterObject(kObjectPath);
    // A failed query reads as false, so a bus error leads to Alone and not to handing files to
    // nobody.
    if (m_bus.interface()->isServiceRegistered(m_serviceName).value())
        return Role::Second;
    return Role::Alone;
}

bool CSingleInstance::HandOver(const QStringList& paths) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_serviceName, kObjectPath, kInterface,
                                                       QStringLiteral("Open"));
    // A D-Bus string is UTF-8, which not every file name is: names travel as file URLs.
    QStringList urls;
    for (const QString& path : paths)
        urls.append(FileName::ToUrl(path).toString(QUrl::FullyEncoded));
    call << urls;
    // Events go on meanwhile, should the running player be in this very process.
    return m_bus.call(call, QDBus::BlockWithGui).type() == QDBusMessage::ReplyMessage;
}

void CSingleInstance::SetReceiver(Receiver receiver)
{
    m_receiver = std::move(receiver);
    // Queued, so the receiver is not called from within SetReceiver; the waiting requests arrive
    // once the event loop runs.
    if (!m_pending.isEmpty())
        QMetaObject::invokeMethod(this, &CSingleInstance::Deliver, Qt::QueuedConnection);
}

void CSingleInstance::Open(const QStringList& urls, const QDBusMessage& call)
{
    struct Sorted
    {
        QStringList taken;
        QStringList refused;
    };
    const CDelayedReply reply(m_bus, call);
    // Captures copies and not this, because a check stuck on a mount may outlive the object.
    const auto sort = [check = m_check, urls] {
        Sorted sorted;
        for (const QString& url : urls) {
            const QString path = FileName::FromUrl(QUrl(url));
            const IOpenCheck::Verdict verdict = check->CheckPath(path);
            if (verdict.IsAccepted())
                sorted.taken.append(verdict.path);
            else
                sorted.refused.append(FileName::Display(path) + QStringLiteral(": ") +
                                      verdict.refusal);
        }
        return sorted;
    };
    // This part may use this: the runner is a member and calls it on the owner's thread only while
    // it exists.
    const bool started = m_runner.Run<Sorted>(sort, [this, reply](const Sorted& sorted) {
        if (sorted.refused.isEmpty())
            reply.Accept();
        else
            reply.Refuse(QDBusError::InvalidArgs, sorted.refused.join(QLatin1Char('\n')));
        // Those taken are opened all the same; the player may show a box meanwhile.
        m_pending.append(sorted.taken);
        // A request with no accepted paths is delivered as an empty list, so a start without files
        // still reaches the receiver.
        Deliver();
    });
    // With kMaxRunning (8) checks still running, the callback above will never run, so the caller
    // gets its answer here.
    if (!started)
        reply.RefuseBusy();
}

void CSingleInstance::Deliver()
{
    if (!m_receiver)
        return;
    // Emptied before the calls: a receiver that shows a box runs events, and an Open finishing
    // then calls Deliver again, which would otherwise hand over the same requests twice.
    const QList<QStringList> requests = std::exchange(m_pending, {});
    for (const QStringList& paths : requests)
        m_receiver(paths);
}
