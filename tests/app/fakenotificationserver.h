#pragma once
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QStringList>
#include <QVariantMap>

// org.freedesktop.Notifications on a bus of the test's own: keeps every Notify call.
class FakeNotificationServer : public QObject {
    Q_OBJECT
public:
    explicit FakeNotificationServer(QDBusConnection bus);
    bool isRegistered() const { return m_registered; }
    QStringList shown;  // "summary | body", the body as it came on the wire

private:
    bool m_registered = false;
};

class FakeNotificationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit FakeNotificationAdaptor(FakeNotificationServer* server);

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    QStringList GetCapabilities();
    void CloseNotification(uint id);
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

private:
    FakeNotificationServer* m_server;
    uint m_nextId = 1;
};
