#pragma once
// The base of the tests that run the real program against the product-server double: a home folder of
// the test's own, a private session bus with the fake notification server, and a wait that pumps events.
#include "privatesessionbus.h"
#include "storedsession.h"
#include "support/programhome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velmora::testsupport {

inline bool pumpUntil(const std::function<bool()>& done, int seconds = 40)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

// Waits the given time with the event loop running (the notification server answers meanwhile).
inline void pumpFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    pumpUntil([&] { return timer.elapsed() >= milliseconds; });
}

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

    static inline std::unique_ptr<ProductServerDouble> s_server;
    ProductServerDouble& server = *s_server;
    QTemporaryDir home;
    PrivateSessionBus bus;

private:
    QString m_busName;
};

}  // namespace velmora::testsupport
