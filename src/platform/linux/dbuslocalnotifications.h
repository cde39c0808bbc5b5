#pragma once
#include "platform/localnotifications.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

namespace velmora::platform {

// Notifications through org.freedesktop.Notifications on the session bus. A click is the notification's
// "default" action; only signals from the owner of the service's name are taken. Texts are plain: a body
// goes to a service that reads markup with its markup characters escaped.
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
    struct Waiting {
        QString identifier;
        LocalNotification notification;
    };
    void send(const QString& identifier, const LocalNotification& notification);
    void askCapabilities();
    void notify(const QString& identifier, const LocalNotification& notification, bool bodyMarkup);
    void accepted(const QString& identifier, uint serverId, const QVariantMap& userInfo);
    void close(uint serverId);

    QDBusConnection m_bus;
    // Only touched on this object's thread.
    QHash<uint, Shown> m_shown;
    QHash<QString, uint> m_serverIds;
    QSet<QString> m_pending;          // sent, not answered yet
    QSet<QString> m_removedWhilePending;
    // Whether the current service reads markup in bodies; unknown until it has answered.
    std::optional<bool> m_bodyMarkup;
    bool m_askingCapabilities = false;
    QList<Waiting> m_waitingForCapabilities;
};

}  // namespace velmora::platform
