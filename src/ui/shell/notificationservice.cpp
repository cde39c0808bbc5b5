#include "ui/shell/notificationservice.h"

#include "foundation/userdefaults.h"
#include "platform/localnotifications.h"

namespace velmora {

const QStringList NotificationService::workFlowNotifications{
    QStringLiteral("Good work today! You got xxxx points and your stats are updated. Don't stay up too late✨"),
    QStringLiteral("Great work today! You got xxxx points and your stats are updated. Don't let the bed bugs bite 😴"),
    QStringLiteral("Well done! You got xxxx points today and your stats are updated 🙌"),
    QStringLiteral("Awesome! You got xxxx points today. Hope you are doing well 😊"),
    QStringLiteral("Up this late again? Well, you did great! You got xxxx points today and your stats are updated 👌"),
    QStringLiteral("Impressing everyone around you! You got xxxx points and your stats are updated 🔥"),
    QStringLiteral("You are setting the bar high working now! You got xxxx points today. Excellent 🤩"),
};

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
