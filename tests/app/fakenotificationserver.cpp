#include "fakenotificationserver.h"

FakeNotificationServer::FakeNotificationServer(QDBusConnection bus)
{
    new FakeNotificationAdaptor(this);
    m_registered = bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this)
        && bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

FakeNotificationAdaptor::FakeNotificationAdaptor(FakeNotificationServer* server)
    : QDBusAbstractAdaptor(server)
    , m_server(server)
{
}

uint FakeNotificationAdaptor::Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                                     const QStringList&, const QVariantMap&, int)
{
    m_server->shown << summary + " | " + body;
    return m_nextId++;
}

// Like the desktops' notification services, it reads markup in a body.
QStringList FakeNotificationAdaptor::GetCapabilities()
{
    return {QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("actions")};
}

void FakeNotificationAdaptor::CloseNotification(uint) {}

QString FakeNotificationAdaptor::GetServerInformation(QString& vendor, QString& version, QString& specVersion)
{
    vendor = QStringLiteral("test");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
}
