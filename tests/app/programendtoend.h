#pragma once
// The base of the tests that run the real program against the product-server double: a home folder of
// the test's own, a private session bus with the fake notification server, the screen probe to ask the
// running program about its windows, and what the program has logged.
#include "desktoptools.h"
#include "privatesessionbus.h"
#include "screenprobeclient.h"
#include "storedsession.h"
#include "support/programhome.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <initializer_list>
#include <memory>

namespace velmora::testsupport {

class ProgramEndToEnd : public ::testing::Test {
protected:
    explicit ProgramEndToEnd(QString busName) : m_busName(std::move(busName)) {}

    static void SetUpTestSuite()
    {
        if (!s_server)
            s_server = std::make_unique<ProductServerDouble>();
    }

    void SetUp() override
    {
        server.reset();
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(bus.start(home.path(), m_busName));
        prepareProgramHome(home.path());
    }

    QString settingsPath() const { return home.filePath(".config/Velmora/Velmora.conf"); }
    // The program's settings point at the double and hold ada's session, signed in and confirmed.
    void storeAdasSession() const
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        writeDoubleSettings(settings, server.urls());
        writeSession(settings, fixture::adaId, fixture::adaEmail, fixture::adaJwt, true);
        settings.sync();
    }

    // Starts the program with this test's home and bus; `withProbe`: with the screen probe in it (one start
    // at a time, the one that `probe` asks).
    void startProgram(QProcess& process, const QString& path, bool withProbe = false)
    {
        const QProcessEnvironment environment = programEnvironment(home.path(), bus.address);
        process.setProcessEnvironment(withProbe ? probeEnvironment(environment, probeSocket) : environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(path, {});
        ASSERT_TRUE(process.waitForStarted(10'000));
    }
    // Everything the program has logged so far.
    QByteArray logs() const
    {
        QByteArray text;
        QDirIterator files(home.filePath(".local/share/Velmora/Logs"), QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                text += file.readAll();
        }
        return text;
    }
    // Presses the key once, then waits until the named widget has the keyboard.
    ::testing::AssertionResult step(const QString& key, const QString& focusThen)
    {
        if (probe.press({key}) && probe.waitFocus(focusThen))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << key.toStdString() << " did not lead to " << focusThen.toStdString()
                                             << ": " << probe.focusDescription();
    }
    // Ends each program still running: asked first, killed when it does not go.
    static void stopPrograms(std::initializer_list<QProcess*> processes)
    {
        for (QProcess* process : processes) {
            if (process->state() == QProcess::NotRunning)
                continue;
            ::kill(pid_t(process->processId()), SIGTERM);
            if (!process->waitForFinished(10'000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    static inline std::unique_ptr<ProductServerDouble> s_server;
    ProductServerDouble& server = *s_server;
    QTemporaryDir home;
    PrivateSessionBus bus;
    QString probeSocket = home.filePath(QStringLiteral("screen-probe"));
    ScreenProbeClient probe{probeSocket};

private:
    QString m_busName;
};

}  // namespace velmora::testsupport
