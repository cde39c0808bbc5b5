#include "ui/shell/notificationservice.h"

#include "foundation/userdefaults.h"
#include "platform/localnotifications.h"
#include "tracking/daychangenotification.h"

namespace velmora {

const QStringList& NotificationService::workFlowNotifications() { return velmora::workFlowNotifications(); }

NotificationService::NotificationService(platform::LocalNotifications& notifications, UserDefaults& defaults)
    : m_notifications(notifications)
    , m_defaults(defaults)
{
    QObject::connect(&notifications, &platform::LocalNotifications::activated, &notifications,
                     [this](const QString&, const QVariantMap& userInfo) {
                         notificationClicked(userInfo.value(velmoraNotificationTypeKey).toString());
                     });
}

void NotificationService::showNotification(const QString& text, const QString& title, const QString& type)
{
    platform::LocalNotification notification;
    notification.title = title;
    notification.text = text;
    notification.userInfo.insert(velmoraNotificationTypeKey, type);
    if (m_defaults.boolean(QStringLiteral("ALERT_WITH_SOUND")))
        notification.soundName = QStringLiteral("message-new-instant");
    m_notifications.deliver(notification);
}

void NotificationService::setDelegate(NotificationClickListener* delegate)
{
    std::lock_guard lock(m_mutex);
    m_delegate = delegate;
}

void NotificationService::notificationClicked(const QString& type)
{
    NotificationClickListener* delegate;
    {
        std::lock_guard lock(m_mutex);
        delegate = m_delegate;
    }
    if (delegate)
        delegate->notificationClicked(type);
}

}  // namespace velmora
