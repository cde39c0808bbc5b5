#pragma once
// The system tray of an X desktop: an XEmbed tray owns the selection _NET_SYSTEM_TRAY_S<screen> (it says so
// with a MANAGER message to the root window when it takes it, and loses it with its window), and a
// StatusNotifierItem host is there while org.kde.StatusNotifierWatcher has an owner on the session bus.
// Followed over a connection of our own for as long as the object lives.
#include "platform/systemtrayhost.h"

#include <QByteArray>

#include <memory>

class QDBusServiceWatcher;
class QSocketNotifier;

namespace velmora::platform {

class XConnection;

class X11SystemTrayHost : public SystemTrayHost {
    Q_OBJECT
public:
    // Follows the display named `displayName`, or $DISPLAY when it is empty, and the session bus.
    explicit X11SystemTrayHost(QByteArray displayName = {}, QObject* parent = nullptr);
    ~X11SystemTrayHost() override;

    bool isPresent() const override { return m_trayWindow != 0 || m_statusNotifierWatcher; }

private:
    void readEvents();
    // Reads which window owns the tray selection now, and listens for that window's end.
    void followTrayWindow();

    std::unique_ptr<XConnection> m_connection;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QDBusServiceWatcher* m_busWatcher = nullptr;
    unsigned long m_selection = 0;
    unsigned long m_managerAtom = 0;
    unsigned long m_trayWindow = 0;
    bool m_statusNotifierWatcher = false;
};

}  // namespace velmora::platform
