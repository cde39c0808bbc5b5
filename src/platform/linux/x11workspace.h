#pragma once
// The frontmost application from EWMH's _NET_ACTIVE_WINDOW, the running ones from _NET_CLIENT_LIST, an
// application's identity from its window's WM_CLASS and pid and the .desktop entries, and sleep and wake
// from logind.
#include "platform/linux/desktopentries.h"
#include "platform/linux/logindsleepwatcher.h"
#include "platform/workspace.h"

#include <QByteArray>
#include <QSet>

#include <memory>

class QSocketNotifier;

namespace velmora::platform {

class QtDisplayLossWatch;
class XConnection;

class X11Workspace : public Workspace {
    Q_OBJECT
public:
    // Watches the display named `displayName`, or $DISPLAY when it is empty.
    explicit X11Workspace(QByteArray displayName = {}, DesktopEntries entries = DesktopEntries(), QObject* parent = nullptr);
    ~X11Workspace() override;

    void start() override;
    std::optional<AppIdentity> frontmostApplication() const override { return m_frontmost; }
    std::vector<AppIdentity> runningApplications() const override;
    AppIdentity currentApplication() const override;

private:
    void readEvents();
    void readEventsSoon() const;
    void reportDisplayLost();
    void activeWindowChanged();
    // Nothing when the window is gone or tells nothing about itself.
    std::optional<AppIdentity> identityOfWindow(unsigned long window) const;
    std::optional<AppIdentity> identityFromEntries(const QString& instance, const QString& windowClass, const QString& executable) const;

    QByteArray m_displayName;
    mutable DesktopEntries m_entries;
    mutable QSet<QString> m_reloadedFor;  // classes that already caused a reread of the entries
    std::unique_ptr<XConnection> m_connection;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QtDisplayLossWatch> m_qtDisplayWatch;
    bool m_displayLostReported = false;
    LogindSleepWatcher m_sleepWatcher;
    unsigned long m_activeWindowAtom = 0;
    unsigned long m_pidAtom = 0;
    unsigned long m_clientListAtom = 0;
    unsigned long m_activeWindow = 0;
    std::optional<AppIdentity> m_frontmost;
};

}  // namespace velmora::platform
