#pragma once
#include "platform/singleinstance.h"

#include <QDBusConnection>

#include <memory>

class QLocalServer;
class QLockFile;

namespace velmora::platform {

// The claim is the application id owned as a session-bus name; the owner answers "showWindow" at
// /org/velmora/Velmora (interface org.velmora.Velmora). Without a session bus a lock file
// <runtime dir>/<appId>.lock stands in for the name, and the holder takes "showWindow" on a local socket
// <runtime dir>/<appId>.socket that only the user can open. "openUrl" hands over a URL the same two ways
// (on the socket as the line "openUrl <url>").
class DBusSingleInstance : public SingleInstance {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.velmora.Velmora")
public:
    // `runtimeDir` empty: $XDG_RUNTIME_DIR.
    explicit DBusSingleInstance(QDBusConnection bus = QDBusConnection::sessionBus(), QString runtimeDir = {},
                                QObject* parent = nullptr);
    ~DBusSingleInstance() override;

    bool claim(const QString& appId) override;
    void release() override;
    bool isRunning(const QString& appId) const override;
    bool askToShowWindow(const QString& appId) override;
    bool askToOpenUrl(const QString& appId, const QString& url) override;

public Q_SLOTS:
    // Called over the bus by a second instance.
    Q_SCRIPTABLE void showWindow();
    Q_SCRIPTABLE void openUrl(const QString& url);

private:
    bool claimBusName(const QString& appId);
    bool claimLockFile(const QString& appId);
    bool askOverLocalSocket(const QString& appId, const QByteArray& request);
    bool askOverBus(const QString& appId, const QString& method, const QVariantList& arguments);
    void listenOnLocalSocket(const QString& appId);
    QString runtimePath(const QString& appId, const char* suffix) const;

    QDBusConnection m_bus;
    QString m_runtimeDir;
    QString m_claimed;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_localServer = nullptr;
};

}  // namespace velmora::platform
