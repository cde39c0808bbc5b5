/*
 * Shows notifications through the desktop's notification service and reports clicks on them.
 * deliver returns an identifier of our own at once; send holds the notification back until the
 * service has said whether it reads markup, then notify makes the call and accepted links our
 * identifier to the number the service chose. m_shown and m_serverIds are the two directions of
 * that link and must change together. A removal that comes before the number is known is
 * remembered and carried out on acceptance.
 */
#include "platform/linux/dbuslocalnotifications.h"

#include "foundation/log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QUuid>

#include <utility>

namespace velmora::platform {

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString clickAction = QStringLiteral("default");

// The body as a service that reads markup shows it as written.
QString escapedMarkup(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    // One pass over the original characters, so the ampersand of an entity written here is not
    // escaped again.
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            escaped += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            escaped += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}
}  // namespace

DBusLocalNotifications::DBusLocalNotifications(QDBusConnection bus, QObject* parent)
    : LocalNotifications(parent), m_bus(std::move(bus))
{
    m_bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint,QString)));
    m_bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(notificationClosed(uint,uint)));
    // A new notification service numbers its notifications afresh: ours of the old one are gone.
    auto* watcher = new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    // Entries left over could match a number that the new service gives to something else. The
    // markup answer is forgotten too, because the new service may differ.
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        m_shown.clear();
        m_serverIds.clear();
        m_bodyMarkup.reset();
    });
}

QString DBusLocalNotifications::deliver(const LocalNotification& notification)
{
    const QString identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // On this object's own thread send runs right away; from another thread it is queued here,
    // which keeps the tables on one thread without a lock.
    QMetaObject::invokeMethod(this, [this, identifier, notification] { send(identifier, notification); });
    return identifier;
}

void DBusLocalNotifications::send(const QString& identifier, const LocalNotification& notification)
{
    // Pending starts here, not at the Notify call, so a removal is also noticed while the
    // notification still waits for the capabilities.
    m_pending.insert(identifier);
    if (m_bodyMarkup) {
        notify(identifier, notification, *m_bodyMarkup);
        return;
    }
    m_waitingForCapabilities.append({identifier, notification});
    // One question serves all notifications that queue up meanwhile.
    if (!m_askingCapabilities)
        askCapabilities();
}

void DBusLocalNotifications::askCapabilities()
{
    m_askingCapabilities = true;
    const QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_askingCapabilities = false;
        const QDBusPendingReply<QStringList> reply = *watcher;
        // Without an answer the body is escaped: shown with entities at worst, never read as markup.
        const bool bodyMarkup = reply.isError() || reply.value().contains(QStringLiteral("body-markup"));
        // An error is not remembered: the waiting notifications go out escaped, and the next send
        // asks again.
        if (!reply.isError())
            m_bodyMarkup = bodyMarkup;
        // The list is emptied before the loop, and its notifications go out in the order in which
        // they were queued.
        const QList<Waiting> waiting = std::exchange(m_waitingForCapabilities, {});
        for (const Waiting& each : waiting)
            notify(each.identifier, each.notification, bodyMarkup);
    });
}

void DBusLocalNotifications::notify(const QString& identifier, const LocalNotification& notification, bool bodyMarkup)
{
    QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("org.velmora.Velmora")}};
    if (!notification.soundName.isEmpty())
        hints.insert(QStringLiteral("sound-name"), notification.soundName);
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // The casts matter because the D-Bus types follow the C++ types: 0 as an unsigned number means
    // a new notification instead of a replacement, -1 as a signed one leaves the display time to
    // the service. Actions are pairs of key and label, so clickAction comes back in actionInvoked.
    // Only the body is escaped, not the title.
    call << QStringLiteral("Velmora") << uint(0) << QString() << notification.title
         << (bodyMarkup ? escapedMarkup(notification.text) : notification.text)
         << QStringList{clickAction, QStringLiteral("Open")} << hints << int(-1);

    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, identifier, userInfo = notification.userInfo] {
                watcher->deleteLater();
                // From here on remove must find the identifier in m_serverIds instead; accepted
                // enters it there in the same run of this lambda.
                m_pending.remove(identifier);
                const QDBusPendingReply<uint> reply = *watcher;
                if (reply.isError()) {
                    // A refused notification has nothing to close, so a remembered removal is
                    // dropped with it.
                    m_removedWhilePending.remove(identifier);
                    LOG_ERROR(QStringLiteral("NotificationService: the notification service refused a notification: %1")
                                  .arg(reply.error().message()));
                    Q_EMIT deliveryFailed(identifier, reply.error().message());
                    return;
                }
                accepted(identifier, reply.value(), userInfo);
            });
}

void DBusLocalNotifications::accepted(const QString& identifier, uint serverId, const QVariantMap& userInfo)
{
    // Removed before the service answered: it is closed now that its number is known, and
    // delivered is not emitted.
    if (m_removedWhilePending.remove(identifier)) {
        close(serverId);
        return;
    }
    m_shown.insert(serverId, {identifier, userInfo});
    m_serverIds.insert(identifier, serverId);
    Q_EMIT delivered(identifier, userInfo);
}

void DBusLocalNotifications::remove(const QString& identifier)
{
    // Moved to this object's thread like send. An identifier that is unknown, already closed or
    // already clicked is ignored.
    QMetaObject::invokeMethod(this, [this, identifier] {
        if (m_pending.contains(identifier)) {
            m_removedWhilePending.insert(identifier);
            return;
        }
        const auto it = m_serverIds.constFind(identifier);
        if (it == m_serverIds.cend())
            return;
        const uint serverId = *it;
        m_serverIds.erase(it);
        m_shown.remove(serverId);
        close(serverId);
    });
}

void DBusLocalNotifications::close(uint serverId)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"));
    call << serverId;
    // The answer is not awaited; callers have already taken the entry out of the tables.
    m_bus.asyncCall(call);
}

void DBusLocalNotifications::actionInvoked(uint serverId, const QString& actionKey)
{
    if (actionKey != clickAction)
        return;
    const auto it = m_shown.constFind(serverId);
    if (it == m_shown.cend())
        return;  // another program's notification
    // A copy, because erasing invalidates the iterator while the identifier and user info are
    // still needed for the signal.
    const Shown shown = *it;
    m_shown.erase(it);
    m_serverIds.remove(shown.identifier);
    close(serverId);
    // Emitted last, with both tables already updated: a listener that calls remove for this
    // identifier finds nothing, and neither does the service's later closing signal.
    Q_EMIT activated(shown.identifier, shown.userInfo);
}

void DBusLocalNotifications::notificationClosed(uint serverId, uint /*reason*/)
{
    const auto it = m_shown.constFind(serverId);
    if (it == m_shown.cend())
        return;
    // This line reads through the iterator, so it has to stay before the erase.
    m_serverIds.remove(it->identifier);
    m_shown.erase(it);
}

}  // namespace velmora::platform
