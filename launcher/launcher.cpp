#include "launcher.h"

#include "openatlogin.h"
#include "programstarter.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <cstdio>

namespace velmora::launcher {

namespace {
// The names both programs agree on; the launcher keeps its own copy, as it shares no code with velmora.
const QString mainAppId = QStringLiteral("org.velmora.Velmora");
const QString launcherAppId = mainAppId + QStringLiteral(".launcher");
const QString signalPath = QStringLiteral("/org/velmora/Velmora");
const QString signalInterface = QStringLiteral("org.velmora.Velmora");
const QString killLauncherName = QStringLiteral("killLauncher");

// The launcher keeps no log; what went wrong goes to stderr, which the session collects.
void tell(const QString& text)
{
    std::fprintf(stderr, "velmora-launcher: %s\n", qPrintable(text));
}
}  // namespace

Launcher::Launcher(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus)) {}

bool Launcher::start()
{
    QString problem;
    const bool openAtLogin = readOpenAtLogin(sharedSuitePath(), &problem);
    if (!problem.isEmpty())
        tell(problem + QStringLiteral("; taking \"Open at Login\" as off"));

    if (!m_bus.isConnected())
        return startOnceAndEnd(openAtLogin, QStringLiteral("no session bus (%1)").arg(m_bus.lastError().message()));
    // Listening comes before the claim: once the name is ours, velmora may tell us to quit at any moment.
    if (!listenForKillLauncher())
        return startOnceAndEnd(openAtLogin, QStringLiteral("can't listen for killLauncher"));
    switch (claimLauncherName()) {
    case Claim::Ours:
        break;
    case Claim::Taken:
        tell(QStringLiteral("another launcher is already waiting"));
        return false;
    case Claim::Failed:
        return startOnceAndEnd(openAtLogin, QStringLiteral("can't own %1").arg(launcherAppId));
    }
    if (isMainProgramRunning())
        return false;
    startMainProgramIfAsked(openAtLogin);
    return true;
}

bool Launcher::listenForKillLauncher()
{
    // The sender is checked on arrival rather than by naming velmora's bus name here: Qt learns of a new
    // owner of that name a moment after the bus does, and a velmora that says killLauncher right after
    // taking its name would be turned away.
    return m_bus.connect(QString(), signalPath, signalInterface, killLauncherName, this,
                         SLOT(killLauncherArrived(QString,QDBusMessage)));
}

Launcher::Claim Launcher::claimLauncherName()
{
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        launcherAppId, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        tell(reply.error().message());
        return Claim::Failed;
    }
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? Claim::Ours : Claim::Taken;
}

bool Launcher::isMainProgramRunning()
{
    const QDBusReply<bool> reply = m_bus.interface()->isServiceRegistered(mainAppId);
    return reply.isValid() && reply.value();
}

bool Launcher::startOnceAndEnd(bool openAtLogin, const QString& why)
{
    tell(why + QStringLiteral(": can't wait for velmora, ending after the start"));
    startMainProgramIfAsked(openAtLogin);
    return false;
}

void Launcher::startMainProgramIfAsked(bool openAtLogin)
{
    if (!openAtLogin)
        return;
    QString problem;
    const QString started = startMainProgram(&problem);
    if (started.isEmpty())
        tell(QStringLiteral("can't start velmora: ") + problem);
    else
        tell(QStringLiteral("started ") + started);
}

void Launcher::killLauncherArrived(const QString& senderAppId, const QDBusMessage& message)
{
    if (senderAppId != mainAppId)
        return;
    // Only velmora itself may end the launcher: the sender must own velmora's name.
    const QDBusReply<QString> owner = m_bus.interface()->serviceOwner(mainAppId);
    if (owner.isValid() && owner.value() == message.service())
        Q_EMIT quitRequested();
}

}  // namespace velmora::launcher
