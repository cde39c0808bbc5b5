// The notification daemon of the test session (dunst).
#include "platform/linux/dbuslocalnotifications.h"
#include "waitfor.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

TEST(DesktopNotifications, theSessionsNotificationDaemonTakesANotificationAndItCanBeTakenAway)
{
    DBusLocalNotifications notifications;
    // Both spies are connected before the delivery, so a signal sent during the call itself is
    // counted too.
    QSignalSpy delivered(&notifications, &LocalNotifications::delivered);
    QSignalSpy failed(&notifications, &LocalNotifications::deliveryFailed);
    const QVariantMap info{{QStringLiteral("VelmoraNotificationType"), QStringLiteral("INFORMATIVE")}};
    const QString id = notifications.deliver({QStringLiteral("Day Changed!"),
                                              QStringLiteral("Well done! You got 42 points today and your stats are updated 🙌"),
                                              info, QString()});
    // Waiting for either signal lets a failure end the wait at once, and the next check then
    // prints its reason.
    ASSERT_TRUE(waitFor([&] { return !delivered.isEmpty() || !failed.isEmpty(); }));
    ASSERT_TRUE(failed.isEmpty()) << failed.front().at(1).toString().toStdString();
    EXPECT_EQ(delivered.front().at(0).toString(), id);
    // The info map has to come back unchanged with the id that deliver returned.
    EXPECT_EQ(delivered.front().at(1).toMap(), info);
    notifications.remove(id);
}

}  // namespace
