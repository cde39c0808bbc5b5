/*
 * Sends the kill signal between two processes: the helper listens in one test and sends in the
 * other, with the test process on the opposite side. The lines the helper prints keep the two in
 * step. A signal counts only when its sender owns the program's bus name and names that same id.
 */
#include "helperprocess.h"
#include "platform/linux/dbuslaunchersignal.h"
#include "platform/linux/dbussingleinstance.h"
#include "uniqueid.h"
#include "waitfor.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

TEST(LauncherSignal, theLauncherQuitsWhenTheProgramTellsIt)
{
    const QString mainId = uniqueId("Main");
    HelperProcess launcher({QStringLiteral("listen-kill"), mainId});
    // D-Bus does not keep signals for late listeners, so nothing may be posted before this line
    // arrives.
    ASSERT_EQ(launcher.nextLine(), QStringLiteral("listening"));

    DBusSingleInstance program;  // the program owns its id before it tells the launcher
    ASSERT_TRUE(program.claim(mainId));
    ASSERT_TRUE(DBusLauncherSignal().postKillLauncher(mainId));
    EXPECT_EQ(launcher.nextLine(), QStringLiteral("killed"));
    ASSERT_TRUE(launcher.finished());
    EXPECT_EQ(launcher.exitCode(), 0);
}

TEST(LauncherSignal, onlyTheProgramItselfNamingItselfCounts)
{
    const QString mainId = uniqueId("Main2");
    DBusLauncherSignal launcher;
    ASSERT_TRUE(launcher.observeKillLauncher(mainId));
    QSignalSpy killed(&launcher, &LauncherSignal::killLauncherReceived);

    // Someone who does not own the program's name, then the program naming someone else.
    HelperProcess stranger({QStringLiteral("send-kill"), QStringLiteral("-"), mainId});
    ASSERT_EQ(stranger.nextLine(), QStringLiteral("sent"));
    // This helper owns mainId and names the other id first, then mainId; of the three signals in
    // this test only the last one counts.
    HelperProcess program({QStringLiteral("send-kill"), mainId, uniqueId("Other"), mainId});
    ASSERT_EQ(program.nextLine(), QStringLiteral("sent"));

    ASSERT_TRUE(waitFor([&] { return killed.size() >= 1; }));
    // Gives a surplus signal that is already queued the chance to be counted before the final
    // check.
    QCoreApplication::processEvents();
    EXPECT_EQ(killed.size(), 1);
}

}  // namespace
