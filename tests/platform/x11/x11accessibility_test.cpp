#include "platform/linux/x11accessibility.h"
#include "platform/platformservices.h"
#include "xtestsupport.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace velmora::platform;
using velmora::testing::PrivateXServer;
using velmora::testing::waitUntil;

namespace {

TEST(X11Accessibility, grantedOnAnX11DisplayWithRawInput)
{
    PrivateXServer server;
    ASSERT_TRUE(server.isRunning());
    X11Accessibility permission(server.name());
    EXPECT_TRUE(permission.isTrusted());
    EXPECT_TRUE(permission.refusalReason().isEmpty());
    EXPECT_FALSE(permission.openSettings());
}

TEST(X11Accessibility, refusedWithTheReasonOnNativeWaylandOrWithoutADisplay)
{
    PrivateXServer server;
    ASSERT_TRUE(server.isRunning());
    X11Accessibility onWayland(server.name());
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_FALSE(onWayland.isTrusted());
    EXPECT_EQ(onWayland.refusalReason(), QStringLiteral("Velmora needs an X11 session to track activities."));
    qunsetenv("WAYLAND_DISPLAY");

    X11Accessibility noDisplay(":4242");
    EXPECT_FALSE(noDisplay.isTrusted());
    EXPECT_EQ(noDisplay.refusalReason(), X11Accessibility::refusalText());
}

TEST(X11Accessibility, announcesAChangeWhenTheDisplayGoesAway)
{
    PrivateXServer server;
    ASSERT_TRUE(server.isRunning());
    X11Accessibility permission(server.name());
    int changes = 0;
    QObject::connect(&permission, &AccessibilityPermission::permissionChanged, [&] { ++changes; });
    ASSERT_TRUE(permission.isTrusted());
    permission.recheck();
    EXPECT_EQ(changes, 0);

    server.kill();
    permission.recheck();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(permission.isTrusted());
    permission.recheck();
    EXPECT_EQ(changes, 1);
}

TEST(X11Accessibility, theProgramsPermissionIsRefusedOnceItsInputMonitorLosesTheDisplay)
{
    PrivateXServer server;
    ASSERT_TRUE(server.isRunning());
    // The program's services watch $DISPLAY.
    const QByteArray sessionDisplay = qgetenv("DISPLAY");
    const auto restoreDisplay = qScopeGuard([&] { qputenv("DISPLAY", sessionDisplay); });
    qputenv("DISPLAY", server.name());
    const auto monitor = createInputMonitor();
    const auto permission = createAccessibilityPermission(monitor.get());
    ASSERT_TRUE(monitor->start());
    ASSERT_TRUE(permission->isTrusted());
    int changes = 0;
    QObject::connect(permission.get(), &AccessibilityPermission::permissionChanged, [&] { ++changes; });

    server.kill();
    ASSERT_TRUE(waitUntil([&] { return changes == 1; }));
    EXPECT_FALSE(permission->isTrusted());
    EXPECT_EQ(permission->refusalReason(), X11Accessibility::refusalText());
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
