#pragma once
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

namespace velmora::launcher {

// The login item's whole job: at login it starts velmora when the user asked for that and velmora is not
// running yet, then waits until velmora tells it to quit ("killLauncher" on the session bus).
//
// "Running" means owning the program's application id as a session-bus name: velmora owns
// org.velmora.Velmora, the launcher org.velmora.Velmora.launcher, which is how velmora finds it.
class Launcher : public QObject {
    Q_OBJECT
public:
    explicit Launcher(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // Runs the start sequence. True when the launcher must now wait for "killLauncher"; false when it is
    // done and ends at once (velmora already runs, another launcher waits, or there is no bus to wait on).
    bool start();

Q_SIGNALS:
    void quitRequested();

private Q_SLOTS:
    void killLauncherArrived(const QString& senderAppId, const QDBusMessage& message);

private:
    enum class Claim { Ours, Taken, Failed };

    bool listenForKillLauncher();
    Claim claimLauncherName();
    bool isMainProgramRunning();
    // Without a bus to wait on, the launcher can only start velmora when asked and leave.
    bool startOnceAndEnd(bool openAtLogin, const QString& why);
    void startMainProgramIfAsked(bool openAtLogin);

    QDBusConnection m_bus;
};

}  // namespace velmora::launcher
