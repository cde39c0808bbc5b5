/*
 * Follows two independent signs of a system tray, the owner of an X selection and the owner of a
 * D-Bus name, and emits changed() as they change. The constructor takes the starting state of
 * both, the bus first, so a display that can't be opened still leaves the bus half working. After
 * that the event loop drives it: the bus watcher updates its flag, and the socket notifier runs
 * readEvents(), which drains the X queue and has followTrayWindow() look up the owner again when a
 * tray came or went.
 */
#include "platform/linux/x11systemtrayhost.h"

#include "foundation/log.h"
#include "platform/linux/xconnection.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QSocketNotifier>
#include <X11/Xlib.h>

#include <string>

namespace velmora::platform {
namespace {
const QString statusNotifierWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
}  // namespace

X11SystemTrayHost::X11SystemTrayHost(QByteArray displayName, QObject* parent)
    : SystemTrayHost(parent), m_connection(std::make_unique<XConnection>(displayName))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        m_busWatcher = new QDBusServiceWatcher(statusNotifierWatcher, bus,
                                               QDBusServiceWatcher::WatchForOwnerChange, this);
        // Connected before the bus is asked below, so an owner that comes or goes in between is
        // still reported once the event loop runs. An empty new owner means that nobody holds the
        // name any more.
        connect(m_busWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& newOwner) {
                    m_statusNotifierWatcher = !newOwner.isEmpty();
                    Q_EMIT changed();
                });
        // Once, at the start, where the toolkit asks the bus the same: a bus that does not answer holds the
        // start up a moment at most.
        QDBusMessage hasOwner = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                               QStringLiteral("/org/freedesktop/DBus"),
                                                               QStringLiteral("org.freedesktop.DBus"),
                                                               QStringLiteral("NameHasOwner"));
        hasOwner << statusNotifierWatcher;
        // Waits at most 1000 ms. An error reply, a timeout or an empty answer all count as no
        // watcher, until an owner change says otherwise.
        const QDBusMessage answer = bus.call(hasOwner, QDBus::Block, 1000);
        m_statusNotifierWatcher = answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()
                                  && answer.arguments().constFirst().toBool();
    }

    if (!m_connection->isOpen()) {
        LOG_WARNING("X11SystemTrayHost: cannot open the X display, no XEmbed tray is seen....");
        m_connection.reset();
        return;
    }
    Display* display = m_connection->display();
    // Screen 0 gives _NET_SYSTEM_TRAY_S0; only the display's default screen is followed.
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    m_selection = XInternAtom(display, selection.c_str(), False);
    m_managerAtom = XInternAtom(display, "MANAGER", False);
    // A tray that takes the selection tells the root window's listeners for its structure.
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
    // The root window is listened to by now, so a tray that takes the selection after this look
    // still announces itself.
    followTrayWindow();
    m_notifier = std::make_unique<QSocketNotifier>(m_connection->fileDescriptor(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11SystemTrayHost::readEvents);
    // The round trips in followTrayWindow() may already have moved events into Xlib's queue, where
    // the notifier, which watches the socket, would not fire for them.
    readEvents();
}

X11SystemTrayHost::~X11SystemTrayHost() = default;

void X11SystemTrayHost::followTrayWindow()
{
    Display* display = m_connection->display();
    // The owner may end between the look and the listening (BadWindow): then there is another look, at the
    // selection as it is after that end.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_connection->takeError();
        const Window owner = XGetSelectionOwner(display, m_selection);
        if (owner != None)
            XSelectInput(display, owner, StructureNotifyMask);
        // XSelectInput has no reply of its own; this round trip brings its BadWindow back before
        // takeError() is asked.
        XSync(display, False);
        if (m_connection->isLost())
            return;
        if (m_connection->takeError() == 0) {
            m_trayWindow = owner;
            return;
        }
    }
    m_trayWindow = 0;
}

void X11SystemTrayHost::readEvents()
{
    if (!m_connection)
        return;
    Display* display = m_connection->display();
    // The inner loop takes what is queued, so a burst costs one look at the selection. That look
    // can itself queue new events, hence the outer loop asks again before returning.
    while (!m_connection->isLost() && XEventsQueued(display, QueuedAfterReading) > 0) {
        bool trayChanged = false;
        while (!m_connection->isLost() && XEventsQueued(display, QueuedAlready) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == m_managerAtom
                && static_cast<unsigned long>(event.xclient.data.l[1]) == m_selection)
                trayChanged = true;
            else if (event.type == DestroyNotify && event.xdestroywindow.window == m_trayWindow)
                trayChanged = true;
        }
        if (trayChanged && !m_connection->isLost()) {
            const unsigned long before = m_trayWindow;
            followTrayWindow();
            if (m_trayWindow != before) {
                LOG_INFO(m_trayWindow ? QStringLiteral("X11SystemTrayHost: a system tray is there....")
                                      : QStringLiteral("X11SystemTrayHost: the system tray went away...."));
                Q_EMIT changed();
            }
        }
    }
    if (m_connection->isLost()) {
        LOG_ERROR("X11SystemTrayHost: lost the connection to the X display, the tray is no longer followed....");
        // Switched off before the connection closes its descriptor below, as the notifier itself
        // lives on until the event loop deletes it.
        m_notifier->setEnabled(false);
        m_notifier.release()->deleteLater();  // we run inside its signal
        m_connection.reset();
    }
}

}  // namespace velmora::platform
