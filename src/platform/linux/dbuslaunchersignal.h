#pragma once
#include "platform/launchersignal.h"

#include <QDBusConnection>

namespace velmora::platform {

// "killLauncher" as a session-bus signal: path /org/velmora/Velmora, interface org.velmora.Velmora, one
// string argument (the sender's application id). Only a signal sent by the owner of the main program's
// bus name, naming that program, is taken.
class DBusLauncherSignal : public LauncherSignal {
    Q_OBJECT
public:
    explicit DBusLauncherSignal(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    bool postKillLauncher(const QString& senderAppId) override;
    bool observeKillLauncher(const QString& mainAppId) override;

private Q_SLOTS:
    void killLauncherArrived(const QString& senderAppId);

private:
    QDBusConnection m_bus;
    QString m_mainAppId;
};

}  // namespace velmora::platform
