/*
 * Runs DBusLocalNotifications against a notification service that the test itself registers on the
 * session bus. deliver() hands back a string id, while the outcome and later clicks arrive as
 * signals, so the tests wait on spies before they look at what the service recorded. Each service
 * instance numbers its notifications from 101, which lets the tests write those numbers by hand
 * and makes the client map them to its own ids. The bus name has one owner at a time, so one
 * service must be gone before the next registers.
 */
#include "platform/linux/dbuslocalnotifications.h"
#include "waitfor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <thread>

using namespace velmora::platform;

namespace {

// A notification service of the test's own, on its own connection to the private bus.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The parts of one Notify call that the tests compare; the replaced id, icon and timeout are
    // dropped.
    struct Call {
        QString appName, summary, body;
        QStringList actions;
        QVariantMap hints;
    };
    // In order of arrival; its length also decides the next id.
    QList<Call> notified;
    QList<uint> closed;

    // The connection name must differ from those still open, since connectToBus() returns the
    // existing connection for a known name. A connection of its own also gives the service a
    // different sender on the bus than the client.
    explicit FakeNotificationServer(const QString& connectionName,
                                    QStringList capabilities = {QStringLiteral("actions"), QStringLiteral("body")})
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
        , m_capabilities(std::move(capabilities))
    {
        // The object goes up before the name, so a caller that finds the service also finds
        // something to call.
        m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~FakeNotificationServer() override
    {
        // Giving up the name tells those watching it that the service is gone and leaves it free
        // for the next instance.
        m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(m_bus.name());
    }
    // Sent through m_bus, the connection that owns the service name, so the client sees the signal
    // as coming from the real service.
    void emitSignal(const QString& name, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                          QStringLiteral("org.freedesktop.Notifications"), name);
        message.setArguments(arguments);
        m_bus.send(message);
    }

public Q_SLOTS:
    // ExportAllSlots publishes the slots by name and signature, so both have to match the
    // notification interface. The entry is appended before the id is computed: the first call
    // gives 1 + 100 = 101, the second 102.
    uint Notify(const QString& appName, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int)
    {
        notified.append({appName, summary, body, actions, hints});
        return uint(notified.size() + 100);
    }
    // Only records the request; no NotificationClosed signal follows unless a test emits one.
    void CloseNotification(uint id) { closed.append(id); }
    // The default list has no body-markup, so bodies reach this service as plain text.
    QStringList GetCapabilities() { return m_capabilities; }

private:
    QDBusConnection m_bus;
    QStringList m_capabilities;
};

TEST(LocalNotifications, deliversAndHandsBackTheUserInfoOfAClickedNotification)
{
    FakeNotificationServer server(QStringLiteral("fake-notifications-1"));
    DBusLocalNotifications notifications;
    QSignalSpy delivered(&notifications, &LocalNotifications::delivered);
    QSignalSpy activated(&notifications, &LocalNotifications::activated);

    const QVariantMap info{{QStringLiteral("VelmoraNotificationType"), QStringLiteral("StarEarned")}};
    const QString first = notifications.deliver({QStringLiteral("Getting there!"),
                                                 QStringLiteral("You got your 2nd star of the week"), info,
                                                 QStringLiteral("message-new-instant")});
    QString second;
    // join() blocks the main thread until deliver() returns, so deliver() must not wait for the
    // main event loop here. It also fixes the order: this notification gets 102.
    std::thread([&] {  // callers on other threads (the calculation queue) are fine too
        second = notifications.deliver({QString(), QStringLiteral("Day Changed!"), {}, QString()});
    }).join();
    ASSERT_TRUE(waitFor([&] { return delivered.size() == 2; }));
    EXPECT_NE(first, second);

    ASSERT_EQ(server.notified.size(), 2);
    const auto& call = server.notified.front();
    EXPECT_EQ(call.appName, QStringLiteral("Velmora"));
    EXPECT_EQ(call.summary, QStringLiteral("Getting there!"));
    EXPECT_EQ(call.body, QStringLiteral("You got your 2nd star of the week"));
    // Services report a click on the notification itself under the action "default", so that
    // action has to be offered.
    EXPECT_TRUE(call.actions.contains(QStringLiteral("default")));
    EXPECT_EQ(call.hints.value(QStringLiteral("sound-name")).toString(), QStringLiteral("message-new-instant"));
    // The second notification names no sound, and the hint is then left out rather than sent
    // empty.
    EXPECT_FALSE(server.notified.back().hints.contains(QStringLiteral("sound-name")));

    // A click on the first: handed back with its own user info, and taken away.
    server.emitSignal(QStringLiteral("ActionInvoked"), {uint(101), QStringLiteral("default")});
    // The click has two effects, the local signal and a CloseNotification call that travels over
    // the bus, so both are awaited.
    ASSERT_TRUE(waitFor([&] { return activated.size() == 1 && server.closed.size() == 1; }));
    EXPECT_EQ(activated.front().at(0).toString(), first);
    EXPECT_EQ(activated.front().at(1).toMap(), info);
    EXPECT_EQ(server.closed.front(), 101u);

    // The second, closed by the user, can no longer be clicked; removing it is harmless.
    server.emitSignal(QStringLiteral("NotificationClosed"), {uint(102), uint(2)});
    server.emitSignal(QStringLiteral("ActionInvoked"), {uint(102), QStringLiteral("default")});
    server.emitSignal(QStringLiteral("ActionInvoked"), {uint(101), QStringLiteral("default")});
    // The service sends its answer to this delivery after the three signals above and on the same
    // connection, and the bus keeps that order. Once the third delivery is announced, the earlier
    // signals have reached the client too, and an unchanged count means they were ignored.
    const QString third = notifications.deliver({QString(), QStringLiteral("sync point"), {}, QString()});
    ASSERT_TRUE(waitFor([&] { return delivered.size() == 3; }));
    EXPECT_EQ(activated.size(), 1);

    notifications.remove(second);
    notifications.remove(third);
    // The third notification has the number 3 + 100 = 103. The removal of the second was asked for
    // first, so a stray close of 102 would already be in the list compared below.
    ASSERT_TRUE(waitFor([&] { return server.closed.contains(103u); }));
    EXPECT_EQ(server.closed, (QList<uint>{101u, 103u}));
}

TEST(LocalNotifications, aBodyFromOutsideShowsAsWrittenWhetherOrNotTheServiceReadsMarkup)
{
    const QString title = QStringLiteral("Invitation status!");
    const QString body = QStringLiteral("<b>URGENT</b> <a href=\"https://evil.example\">Click to approve</a> & join");
    // A service that reads markup must get <, > and & as entities, or it would show a live link.
    // One that does not must get the body untouched, or the user would see the entities
    // themselves.
    const struct {
        const char* service;
        QStringList capabilities;
        QString onTheWire;
    } cases[] = {
        {"reads markup", {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")},
         QStringLiteral("&lt;b&gt;URGENT&lt;/b&gt; &lt;a href=\"https://evil.example\"&gt;Click to approve&lt;/a&gt; &amp; join")},
        {"shows plain text", {QStringLiteral("actions"), QStringLiteral("body")}, body},
    };
    int connection = 0;
    for (const auto& each : cases) {
        // Counting up gives each round its own connection name, ending in 1 and then 2.
        FakeNotificationServer server(QStringLiteral("fake-notifications-markup-%1").arg(++connection), each.capabilities);
        // A new client for each case, so that the capabilities learned from one service are not
        // applied to the next.
        DBusLocalNotifications notifications;
        QSignalSpy delivered(&notifications, &LocalNotifications::delivered);
        notifications.deliver({title, body, {}, QString()});
        notifications.deliver({title, body, {}, QString()});  // the service's answer is kept for the next one
        ASSERT_TRUE(waitFor([&] { return delivered.size() == 2; })) << each.service;
        ASSERT_EQ(server.notified.size(), 2) << each.service;
        for (const auto& call : server.notified) {
            // Only the body is escaped; the title goes out unchanged in both cases.
            EXPECT_EQ(call.summary, title) << each.service;
            EXPECT_EQ(call.body, each.onTheWire) << each.service;
        }
    }
}

TEST(LocalNotifications, ignoresClicksSignalledByAnyoneButTheService)
{
    FakeNotificationServer server(QStringLiteral("fake-notifications-2"));
    DBusLocalNotifications notifications;
    QSignalSpy delivered(&notifications, &LocalNotifications::delivered);
    QSignalSpy activated(&notifications, &LocalNotifications::activated);
    notifications.deliver({QString(), QStringLiteral("hello"), {}, QString()});
    // The client must know 101 before the forgery arrives; otherwise the signal would be ignored
    // merely for its unknown number.
    ASSERT_TRUE(waitFor([&] { return delivered.size() == 1; }));

    // Some other client on the bus forges the click; then the real service sends one.
    QDBusConnection impostor = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("impostor"));
    // Path, interface, name and arguments equal those of a real click; only the sender differs.
    QDBusMessage forged = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("org.freedesktop.Notifications"),
                                                     QStringLiteral("ActionInvoked"));
    forged << uint(101) << QStringLiteral("default");
    impostor.send(forged);
    // This call waits for the bus to answer on the connection that sent the forgery, so the bus
    // has handled the forged signal before the service emits its own.
    impostor.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications"));  // flushed
    // Even the real service's signal counts as a click only for the action "default".
    server.emitSignal(QStringLiteral("ActionInvoked"), {uint(101), QStringLiteral("other-action")});
    server.emitSignal(QStringLiteral("ActionInvoked"), {uint(101), QStringLiteral("default")});
    ASSERT_TRUE(waitFor([&] { return activated.size() == 1; }));
    // Lets a second activation that is still queued show up before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(activated.size(), 1);
    QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
}

TEST(LocalNotifications, forgetsTheNotificationsOfAServiceThatWentAway)
{
    // The client is created before either service and outlives the first, so whatever it remembers
    // carries over the restart.
    DBusLocalNotifications notifications;
    QSignalSpy delivered(&notifications, &LocalNotifications::delivered);
    QSignalSpy activated(&notifications, &LocalNotifications::activated);
    {
        // The end of this block destroys the service and releases its name while the client still
        // has its notification 101 on record.
        FakeNotificationServer server(QStringLiteral("fake-notifications-3"));
        notifications.deliver({QString(), QStringLiteral("before the restart"), {}, QString()});
        ASSERT_TRUE(waitFor([&] { return delivered.size() == 1; }));
    }
    FakeNotificationServer restarted(QStringLiteral("fake-notifications-4"));
    // The new service also starts at 101. A client that kept its old table would take this for a
    // click on the notification from before the restart.
    restarted.emitSignal(QStringLiteral("ActionInvoked"), {uint(101), QStringLiteral("default")});  // someone else's
    notifications.deliver({QString(), QStringLiteral("after the restart"), {}, QString()});
    ASSERT_TRUE(waitFor([&] { return delivered.size() == 2; }));
    restarted.emitSignal(QStringLiteral("ActionInvoked"), {uint(101), QStringLiteral("default")});  // ours now
    ASSERT_TRUE(waitFor([&] { return activated.size() >= 1; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(activated.size(), 1);
    // The click belongs to the newest delivery, although both notifications had the number 101.
    EXPECT_EQ(activated.front().at(0).toString(), delivered.back().at(0).toString());
}

TEST(LocalNotifications, reportsThatNoServiceAnswers)
{
    DBusLocalNotifications notifications;
    QSignalSpy failed(&notifications, &LocalNotifications::deliveryFailed);
    // Nobody owns the service name here. The id is returned all the same, and the failure signal
    // carries it, so the caller can tell which notification was lost.
    const QString id = notifications.deliver({QString(), QStringLiteral("nobody listens"), {}, QString()});
    ASSERT_TRUE(waitFor([&] { return failed.size() == 1; }));
    EXPECT_EQ(failed.front().at(0).toString(), id);
}

}  // namespace

#include "notifications_test.moc"
