#pragma once
#include "platform/localnotifications.h"

#include <QList>
#include <mutex>

namespace velmora::platform {

// Keeps what was delivered; `click` plays the user's click.
class FakeLocalNotifications : public LocalNotifications {
    Q_OBJECT
public:
    struct Shown {
        QString identifier;
        LocalNotification notification;
    };
    using LocalNotifications::LocalNotifications;

    QString deliver(const LocalNotification& notification) override;
    void remove(const QString& identifier) override;

    QList<Shown> shown() const;
    // Clicks a shown notification: it goes away and `activated` carries its user info. False when unknown.
    bool click(const QString& identifier);

private:
    mutable std::mutex m_mutex;
    QList<Shown> m_shown;
};

}  // namespace velmora::platform
