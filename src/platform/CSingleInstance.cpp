#include "platform/CSingleInstance.h"

#include "platform/FileName.h"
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
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_bus.interface()->registerService(m_serviceName,
                                           QDBusConnectionInterface::DontQueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_owner = true;
        return Role::First;
    }
    m_bus.unregisterObject(kObjectPath);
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
    if (!m_pending.isEmpty())
        QMetaObject::invokeMethod(this, &CSingleInstance::Deliver, Qt::QueuedConnection);
}

void CSingleInstance::Open(const QStringList& urls)
{
    const QDBusMessage call = message();
    const QDBusConnection bus = connection();
    setDelayedReply(true);
    const auto answer = [bus, call](const QDBusMessage& reply) {
        if (call.isReplyRequired())
            bus.send(reply);
    };
    const auto check = [check = m_check, urls] {
        QList<IOpenCheck::Verdict> verdicts;
        for (const QString& url : urls) {
            const QString path = FileName::FromUrl(QUrl(url));
            IOpenCheck::Verdict verdict = check->CheckPath(path);
            if (!verdict.IsAccepted())
                verdict.path = path;
            verdicts.append(verdict);
        }
        return verdicts;
    };
    const bool started = m_runner.Run<QList<IOpenCheck::Verdict>>(
        check, [this, answer, call](const QList<IOpenCheck::Verdict>& verdicts) {
            QStringList paths;
            QStringList refused;
            for (const IOpenCheck::Verdict& verdict : verdicts) {
                if (verdict.IsAccepted())
                    paths.append(verdict.path);
                else
                    refused.append(FileName::Display(verdict.path) + QStringLiteral(": ") +
                                   verdict.refusal);
            }
            answer(refused.isEmpty() ? call.createReply()
                                     : call.createErrorReply(QDBusError::InvalidArgs,
                                                             refused.join(QLatin1Char('\n'))));
            // The player may show a box while it opens the files.
            m_pending.append(paths);
            Deliver();
        });
    if (!started)
        answer(call.createErrorReply(QDBusError::LimitsExceeded,
                                     QStringLiteral("earlier files are still being looked at")));
}

void CSingleInstance::Deliver()
{
    if (!m_receiver)
        return;
    const QList<QStringList> requests = std::exchange(m_pending, {});
    for (const QStringList& paths : requests)
        m_receiver(paths);
}
