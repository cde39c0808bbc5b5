#pragma once
// The one message between the program and its login-item launcher: "killLauncher", telling the launcher
// to quit. Its argument is the sender's application id.
#include <QObject>
#include <QString>

namespace velmora::platform {

inline const QString killLauncherSignalName = QStringLiteral("killLauncher");

class LauncherSignal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Sends "killLauncher" with `senderAppId`; false when it could not be sent. Returns once it has left.
    virtual bool postKillLauncher(const QString& senderAppId) = 0;
    // Starts listening for "killLauncher" sent by the program `mainAppId` (and no one else).
    virtual bool observeKillLauncher(const QString& mainAppId) = 0;

Q_SIGNALS:
    void killLauncherReceived();
};

}  // namespace velmora::platform
