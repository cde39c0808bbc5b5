// The doubles other layers test with behave like the real services where those layers can tell.
#include "platform/fake/fakelaunchersignal.h"
#include "platform/fake/fakelocalnotifications.h"
#include "platform/fake/fakesingleinstance.h"
#include "platform/fake/fakeupdatechecker.h"
#include "waitfor.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

// Delivery is announced by a signal, so the test waits for it before clicking. The first click
// uses the notification up: the same id is refused the second time, activated stays at one, and
// nothing is left in shown().
TEST(Fakes, aClickedNotificationComesBackWithItsUserInfoOnce)
{
    FakeLocalNotifications notifications;
    QSignalSpy delivered(&notifications, &LocalNotifications::delivered);
    QSignalSpy activated(&notifications, &LocalNotifications::activated);
    const QVariantMap info{{QStringLiteral("VelmoraNotificationType"), QStringLiteral("WORKFLOW_NOTIFICATION")}};
    const QString id = notifications.deliver({QStringLiteral("Getting there!"), QStringLiteral("text"), info, {}});
    ASSERT_TRUE(waitFor([&] { return delivered.size() == 1; }));
    ASSERT_TRUE(notifications.click(id));
    EXPECT_FALSE(notifications.click(id));
    ASSERT_EQ(activated.size(), 1);
    // Argument 0 of activated is the id, argument 1 the user info, which must come back unchanged.
    EXPECT_EQ(activated.front().at(1).toMap(), info);
    EXPECT_TRUE(notifications.shown().isEmpty());
}

TEST(Fakes, launcherAndInstanceAndUpdateDoublesAnswer)
{
    FakeLauncherSignal launcher;
    QSignalSpy killed(&launcher, &LauncherSignal::killLauncherReceived);
    launcher.observeKillLauncher(QStringLiteral("org.velmora.Velmora"));
    // Only a post naming the observed id counts: two posts, one match, so the spy holds 1. The
    // fake emits within the call, so there is nothing to wait for.
    launcher.postKillLauncher(QStringLiteral("org.other.App"));
    launcher.postKillLauncher(QStringLiteral("org.velmora.Velmora"));
    EXPECT_EQ(killed.size(), 1);

    FakeSingleInstance instance;
    // An id in running plays another instance that already holds it: claim() then fails, and
    // askToShowWindow() has somebody to ask.
    instance.running.insert(QStringLiteral("org.velmora.Velmora"));
    EXPECT_FALSE(instance.claim(QStringLiteral("org.velmora.Velmora")));
    EXPECT_TRUE(instance.askToShowWindow(QStringLiteral("org.velmora.Velmora")));

    FakeUpdateChecker updates;
    // The answer has to be set before the check starts; it then arrives through finished.
    updates.nextResult.outcome = UpdateCheckResult::Outcome::UpToDate;
    QSignalSpy finished(&updates, &UpdateChecker::finished);
    updates.checkForUpdates(true);
    ASSERT_TRUE(waitFor([&] { return finished.size() == 1; }));
    EXPECT_EQ(finished.front().at(0).value<UpdateCheckResult>().outcome, UpdateCheckResult::Outcome::UpToDate);
}

}  // namespace
