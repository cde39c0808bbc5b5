/*
 * Starts a dbus-daemon on a socket in a temporary folder and keeps the address it prints, which
 * stays empty when the daemon does not start or prints nothing in time. The destructor stops it,
 * by force if needed.
 */
#include "privatebus.h"

#include "support/peerready.h"

namespace {
const int peerReadyMs = int(std::chrono::milliseconds(velmora::testsupport::peerReadyTime).count());
}

PrivateBus::PrivateBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                    QStringLiteral("--config-file=" VELMORA_SESSION_BUS_CONFIG),
                    QStringLiteral("--address=unix:dir=") + m_dir.path()});
    if (!m_daemon.waitForStarted(peerReadyMs))
        return;
    // The waiting happens in the condition: it ends with a complete line, or when no more output
    // comes.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(peerReadyMs)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000))
        m_daemon.kill();
    m_daemon.waitForFinished(5000);
}
