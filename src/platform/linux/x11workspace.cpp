/*
 * Tells which application is in front and which ones run, by turning X windows into application
 * identities. start() opens a connection, reads the active window once and then leaves the work to
 * a socket notifier: readEvents() drains the queue, activeWindowChanged() compares the new window
 * with the remembered one, and applicationActivated() goes out only when the application differs.
 * Both that path and runningApplications() resolve windows through identityOfWindow(). A lost
 * display is reported once, whether Qt's connection or this one breaks first, and drops this
 * connection, after which no running applications are listed.
 */
#include "platform/linux/x11workspace.h"

#include "foundation/log.h"
#include "platform/linux/desktopinstalledapplications.h"
#include "platform/linux/qtdisplaylosswatch.h"
#include "platform/linux/xconnection.h"
#include "platform/linux/xproperty.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <utility>

namespace velmora::platform {
namespace {

// Both the key of our own desktop entry and the identity used when that entry is not installed.
const QString ownApplicationId = QStringLiteral("org.velmora.Velmora");

// Two windows of one process match, two processes of one application do not: the same id with pids
// 4100 and 4200 counts as two.
bool sameApplication(const AppIdentity& a, const AppIdentity& b) { return a.bundleId == b.bundleId && a.pid == b.pid; }

}  // namespace

X11Workspace::X11Workspace(QByteArray displayName, DesktopEntries entries, QObject* parent)
    : Workspace(parent), m_displayName(std::move(displayName)), m_entries(std::move(entries))
{
    connect(&m_sleepWatcher, &LogindSleepWatcher::willSleep, this, &Workspace::willSleep);
    connect(&m_sleepWatcher, &LogindSleepWatcher::didWake, this, &Workspace::didWake);
}

// Defined here, where the types behind the unique_ptr members are complete. Members end in reverse
// order, so the notifier goes before the connection closes the descriptor it watches.
X11Workspace::~X11Workspace() = default;

void X11Workspace::start()
{
    // A second call changes nothing while connected. After a failed open m_connection is empty
    // again, so start() may be called once more.
    if (m_connection)
        return;
    m_sleepWatcher.start();
    // Qt may notice first that the display went away, and then ends the process at once.
    if (!m_qtDisplayWatch) {
        m_qtDisplayWatch = std::make_unique<QtDisplayLossWatch>([this] {
            LOG_ERROR(QStringLiteral("X11Workspace: Qt's connection to the X display broke, Qt ends the process next...."));
            reportDisplayLost();
        });
    }
    m_connection = std::make_unique<XConnection>(m_displayName);
    if (!m_connection->isOpen()) {
        LOG_ERROR(QStringLiteral("X11Workspace: cannot open the X display, the frontmost application is unknown...."));
        m_connection.reset();
        return;
    }
    Display* display = m_connection->display();
    m_activeWindowAtom = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    m_pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    m_clientListAtom = XInternAtom(display, "_NET_CLIENT_LIST", False);
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);

    // Read after the events were selected: a switch in between arrives as an event instead of
    // being missed. The application found here is only remembered, no applicationActivated() is
    // emitted for it.
    const auto active = longProperty(display, DefaultRootWindow(display), m_activeWindowAtom);
    m_activeWindow = active.empty() ? 0 : active.front();
    if (m_activeWindow)
        m_frontmost = identityOfWindow(m_activeWindow);

    m_notifier = std::make_unique<QSocketNotifier>(m_connection->fileDescriptor(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11Workspace::readEvents);
    // The requests above may have pulled events into Xlib's queue, for which the notifier would
    // not fire.
    readEvents();
}

void X11Workspace::readEvents()
{
    if (!m_connection)
        return;
    Display* display = m_connection->display();
    // activeWindowChanged() makes requests of its own that can queue further events, so the queue
    // is asked again until it is empty.
    while (!m_connection->isLost() && XEventsQueued(display, QueuedAfterReading) > 0) {
        // A burst of changes is looked at once, after all of it has been read.
        bool activeChanged = false;
        while (!m_connection->isLost() && XEventsQueued(display, QueuedAlready) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            activeChanged |= event.type == PropertyNotify && event.xproperty.atom == m_activeWindowAtom;
        }
        if (activeChanged && !m_connection->isLost())
            activeWindowChanged();
    }
    if (m_connection->isLost()) {
        LOG_ERROR(QStringLiteral("X11Workspace: lost the connection to the X display, application switches are no longer seen...."));
        // Disabled before the reset below closes the descriptor it watches.
        m_notifier->setEnabled(false);
        m_notifier.release()->deleteLater();  // we run inside its signal
        m_connection.reset();
        reportDisplayLost();
    }
}

void X11Workspace::reportDisplayLost()
{
    // Qt's watch and readEvents() can both notice the same loss; the flag is set with the first
    // report and lets no second one through.
    if (std::exchange(m_displayLostReported, true))
        return;
    Q_EMIT displayLost();
}

// Queued rather than called directly, so that signals from readEvents() go out after the const
// caller has returned its result.
void X11Workspace::readEventsSoon() const
{
    // Our own requests may have read events off the socket into Xlib's queue, where the socket notifier
    // no longer sees them.
    QMetaObject::invokeMethod(const_cast<X11Workspace*>(this), &X11Workspace::readEvents, Qt::QueuedConnection);
}

void X11Workspace::activeWindowChanged()
{
    Display* display = m_connection->display();
    const auto active = longProperty(display, DefaultRootWindow(display), m_activeWindowAtom);
    const unsigned long window = active.empty() ? 0 : active.front();
    // No active window (the desktop has the focus) leaves the application in front as it was; window
    // managers also write the same window again.
    if (window == 0 || window == m_activeWindow)
        return;
    m_activeWindow = window;
    const auto app = identityOfWindow(window);
    if (!app) {
        LOG_DEBUG(QStringLiteral("X11Workspace: the active window went away before it could be read...."));
        return;
    }
    // A switch between two windows of one process ends here: m_activeWindow has moved on, but the
    // application in front is the same.
    if (m_frontmost && sameApplication(*m_frontmost, *app))
        return;
    m_frontmost = app;
    Q_EMIT applicationActivated(*app);
}

std::optional<AppIdentity> X11Workspace::identityOfWindow(unsigned long window) const
{
    Display* display = m_connection->display();
    // Drops an error left by earlier requests, so that the check below speaks of this window
    // alone.
    m_connection->takeError();
    XClassHint hint{};
    QString instance;
    QString windowClass;
    if (XGetClassHint(display, window, &hint)) {
        instance = QString::fromLocal8Bit(hint.res_name);
        windowClass = QString::fromLocal8Bit(hint.res_class);
        // Xlib allocates both strings for the caller, and they are copied into QStrings before
        // they are freed.
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    const auto pids = longProperty(display, window, m_pidAtom);
    if (m_connection->takeError() != 0 || m_connection->isLost())
        return std::nullopt;  // BadWindow: it closed while we asked
    // 0 stands for a window that names no process; the executable then stays empty and only the
    // class and instance can identify it.
    const qint64 pid = pids.empty() ? 0 : static_cast<qint64>(pids.front());
    // Our own windows get the same identity that currentApplication() gives, whatever their class
    // says.
    if (pid != 0 && pid == QCoreApplication::applicationPid())
        return currentApplication();
    const QString executable = pid ? QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() : QString();

    std::optional<AppIdentity> app = identityFromEntries(instance, windowClass, executable);
    if (!app) {
        // Without a desktop entry the first non-empty name wins: class, then instance, then the
        // file name, so /usr/bin/foo with neither class nor instance becomes "foo". It serves as
        // id and name alike.
        const QString name = !windowClass.isEmpty() ? windowClass : !instance.isEmpty() ? instance : QFileInfo(executable).fileName();
        if (name.isEmpty())
            return std::nullopt;
        app = executableIdentity(executable);
        app->bundleId = app->name = name;
    }
    app->pid = pid;
    return app;
}

std::optional<AppIdentity> X11Workspace::identityFromEntries(const QString& instance, const QString& windowClass,
                                                             const QString& executable) const
{
    const DesktopEntry* entry = m_entries.forWindow(instance, windowClass, executable);
    // An application installed since the entries were read: read them again, once per class.
    if (!entry && !m_reloadedFor.contains(windowClass)) {
        // Noted before the reread, so a class that still has no entry afterwards does not cause a
        // reread for each of its windows.
        m_reloadedFor.insert(windowClass);
        m_entries.reload();
        // Looked up afresh, since the reread may replace the entries.
        entry = m_entries.forWindow(instance, windowClass, executable);
    }
    if (!entry)
        return std::nullopt;
    return DesktopEntries::identityOf(*entry);
}

std::vector<AppIdentity> X11Workspace::runningApplications() const
{
    std::vector<AppIdentity> apps;
    if (!m_connection)
        return apps;
    Display* display = m_connection->display();
    // An application with three windows in one process is listed once, at the place of its first
    // window; windows that can't be identified are left out.
    for (unsigned long window : longProperty(display, DefaultRootWindow(display), m_clientListAtom)) {
        const auto app = identityOfWindow(window);
        if (app && std::none_of(apps.begin(), apps.end(), [&](const AppIdentity& known) { return sameApplication(known, *app); }))
            apps.push_back(*app);
    }
    readEventsSoon();
    return apps;
}

AppIdentity X11Workspace::currentApplication() const
{
    AppIdentity app;
    if (const DesktopEntry* entry = m_entries.byId(ownApplicationId)) {
        app = DesktopEntries::identityOf(*entry);
    } else {
        app.bundleId = ownApplicationId;
        app.name = QStringLiteral("Velmora");
        app.path = QCoreApplication::applicationFilePath();
    }
    // Set on both ways, since sameApplication() compares the pid too.
    app.pid = QCoreApplication::applicationPid();
    return app;
}

}  // namespace velmora::platform
