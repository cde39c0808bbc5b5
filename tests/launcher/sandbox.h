#pragma once
// A login session of the tests' own: a temporary HOME with its XDG folders, a private session bus, and
// the environment a program started in that session sees.
#include "privatebus.h"

#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

inline const QString mainAppId = QStringLiteral("org.velmora.Velmora");
inline const QString launcherAppId = QStringLiteral("org.velmora.Velmora.launcher");

class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    bool isReady() const { return m_root.isValid() && !m_bus.address().isEmpty() && m_connection.isConnected(); }
    QString path(const QString& relative) const { return m_root.filePath(relative); }
    QProcessEnvironment environment() const { return m_environment; }
    void setEnvironment(const QString& name, const QString& value) { m_environment.insert(name, value); }

    // The settings file shared by velmora and its launcher.
    QString suitePath() const;
    void writeSuite(const QByteArray& content) const;

    // The test's own connection to the session's bus.
    QDBusConnection& bus() { return m_connection; }
    bool isOwned(const QString& busName);
    QString busAddress() const { return m_bus.address(); }
    // Sends "killLauncher" with `appId` as velmora does, over `connection` (the test's own by default).
    void sendKillLauncher(const QString& appId, QDBusConnection* connection = nullptr);
    // Ends the process that owns `busName` and waits until the name is free.
    void endOwnerOf(const QString& busName);

private:
    QTemporaryDir m_root;
    PrivateBus m_bus;
    QString m_connectionName;
    QDBusConnection m_connection;
    QProcessEnvironment m_environment;
};
