#pragma once
#include "platform/localnotifications.h"

#include <QDBusConnection>
#include <QHash>
#include <QSet>

namespace velmora::platform {

// Notifications through org.freedesktop.Notifications on the session bus. A click is the notification's
// "default" action; only signals from the owner of the service's name are taken.
class DBusLocalNotifications : public LocalNotifications {
    Q_OBJECT
public:
    explicit DBusLocalNotifications(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    QString deliver(const LocalNotification& notification) override;
    void remove(const QString& identifier) override;

private Q_SLOTS:
    void actionInvoked(uint serverId, const QString& actionKey);
    void notificationClosed(uint serverId, uint reason);

private:
    struct Shown {
        QString identifier;
        QVariantMap userInfo;
    };
    void send(const QString& identifier, const LocalNotification& notification);
    void accepted(const QString& identifier, uint serverId, const QVariantMap& userInfo);
    void close(uint serverId);

    QDBusConnection m_bus;
    // Only touched on this object's thread.
    QHash<uint, Shown> m_shown;
    QHash<QString, uint> m_serverIds;
    QSet<QString> m_pending;          // sent, not answered yet
    QSet<QString> m_removedWhilePending;
};

}  // namespace velmora::platform
