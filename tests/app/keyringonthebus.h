#pragma once
// The desktop's keyring: gnome-keyring on a session bus of the test's own, unlocked, keeping its files in the
// home the environment names. It can be paused, as a keyring slower than the program is.
#include "privatesessionbus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>

class KeyringOnTheBus {
public:
    // `environment`: the program's, with the home and the bus's address in it.
    bool start(const QProcessEnvironment& environment, const PrivateSessionBus& bus)
    {
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral("gnome-keyring-daemon"),
                        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!m_process.waitForStarted(10'000))
            return false;
        m_process.write("velmora-test-keyring");
        m_process.closeWriteChannel();
        const QDeadlineTimer deadline(std::chrono::seconds(30));
        while (!bus.ownsName(QStringLiteral("org.freedesktop.secrets")) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(20);
        }
        return bus.ownsName(QStringLiteral("org.freedesktop.secrets"));
    }
    // The keyring stops answering until resumed; what it is asked meanwhile waits for it.
    void pause() const { ::kill(pid_t(m_process.processId()), SIGSTOP); }
    void resume() const { ::kill(pid_t(m_process.processId()), SIGCONT); }
    ~KeyringOnTheBus()
    {
        resume();
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
};
