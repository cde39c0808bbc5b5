#pragma once
// Every local notification of the program goes through NotificationService: it attaches the kind,
// plays the sound when the user asked for it, and hands a click to its listener.
#include <QString>
#include <QStringList>
#include <mutex>

namespace velmora {

class UserDefaults;
namespace platform {
class LocalNotifications;
}

inline const QString velmoraNotificationTypeKey = QStringLiteral("VelmoraNotificationType");

namespace notificationKinds {
inline const QString StarEarned = QStringLiteral("StarEarned");
inline const QString FirstPointEarned = QStringLiteral("FIRST_POINT_EARNED");
inline const QString Workflow = QStringLiteral("WORKFLOW_NOTIFICATION");
inline const QString Informative = QStringLiteral("INFORMATIVE");
inline const QString AccountConfirmed = QStringLiteral("AccountConfirmed");
inline const QString UpdateAvailable = QStringLiteral("UpdateAvailable");
}  // namespace notificationKinds

class NotificationClickListener {
public:
    virtual ~NotificationClickListener() = default;
    virtual void notificationClicked(const QString& type) = 0;
};

class NotificationService {
public:
    // Clicks on delivered notifications come back from `notifications` on the main thread.
    NotificationService(platform::LocalNotifications& notifications, UserDefaults& defaults);

    // Any thread. `title` may be empty.
    void showNotification(const QString& text, const QString& title, const QString& type);
    // The user clicked a delivered notification of that kind (empty when it carried none).
    void notificationClicked(const QString& type);

    void setDelegate(NotificationClickListener* delegate);

    // The day-change texts, "xxxx" standing for the day's points (the calculator raises them).
    static const QStringList& workFlowNotifications();

private:
    platform::LocalNotifications& m_notifications;
    UserDefaults& m_defaults;
    std::mutex m_mutex;
    NotificationClickListener* m_delegate = nullptr;
};

}  // namespace velmora
