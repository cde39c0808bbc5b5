#include "platform/fake/fakelocalnotifications.h"

#include <QUuid>

namespace velmora::platform {

QString FakeLocalNotifications::deliver(const LocalNotification& notification)
{
    const QString identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        std::lock_guard lock(m_mutex);
        m_shown.append({identifier, notification});
    }
    QMetaObject::invokeMethod(this, [this, identifier, info = notification.userInfo] {
        Q_EMIT delivered(identifier, info);
    }, Qt::QueuedConnection);
    return identifier;
}

void FakeLocalNotifications::remove(const QString& identifier)
{
    std::lock_guard lock(m_mutex);
    m_shown.removeIf([&](const Shown& shown) { return shown.identifier == identifier; });
}

QList<FakeLocalNotifications::Shown> FakeLocalNotifications::shown() const
{
    std::lock_guard lock(m_mutex);
    return m_shown;
}

bool FakeLocalNotifications::click(const QString& identifier)
{
    QVariantMap info;
    {
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_shown.begin(), m_shown.end(),
                                     [&](const Shown& shown) { return shown.identifier == identifier; });
        if (it == m_shown.end())
            return false;
        info = it->notification.userInfo;
        m_shown.erase(it);
    }
    Q_EMIT activated(identifier, info);
    return true;
}

}  // namespace velmora::platform
