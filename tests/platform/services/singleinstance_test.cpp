#include "helperprocess.h"
#include "platform/linux/dbussingleinstance.h"
#include "uniqueid.h"
#include "waitfor.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

TEST(SingleInstance, theBusNameIsTheClaimAndASecondStartAsksTheFirstToShowItself)
{
    const QString appId = uniqueId("Velmora");
    DBusSingleInstance first;
    QSignalSpy shows(&first, &SingleInstance::showWindowRequested);
    EXPECT_FALSE(first.isRunning(appId));
    ASSERT_TRUE(first.claim(appId));
    EXPECT_TRUE(first.isRunning(appId));

    HelperProcess second({QStringLiteral("claim"), appId});
    EXPECT_EQ(second.nextLine(), QStringLiteral("refused"));
    HelperProcess asker({QStringLiteral("ask"), appId});
    EXPECT_EQ(asker.nextLine(), QStringLiteral("shown"));
    EXPECT_EQ(shows.size(), 1);

    first.release();
    EXPECT_FALSE(DBusSingleInstance().isRunning(appId));
    HelperProcess third({QStringLiteral("claim"), appId});
    EXPECT_EQ(third.nextLine(), QStringLiteral("claimed"));
    EXPECT_TRUE(first.isRunning(appId));
    EXPECT_FALSE(first.claim(appId));
    HelperProcess nobody({QStringLiteral("ask"), uniqueId("NotRunning")});
    EXPECT_EQ(nobody.nextLine(), QStringLiteral("no answer"));
}

TEST(SingleInstance, withoutABusALockFileInTheRuntimeFolderStandsIn)
{
    QTemporaryDir runtime;
    const QString appId = uniqueId("Locked");
    QProcessEnvironment noBus = QProcessEnvironment::systemEnvironment();
    noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + runtime.filePath(QStringLiteral("no-bus")));
    noBus.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    DBusSingleInstance first(QDBusConnection(QStringLiteral("no bus")), runtime.path());
    EXPECT_FALSE(first.isRunning(appId));
    ASSERT_TRUE(first.claim(appId));
    EXPECT_TRUE(QFile::exists(runtime.filePath(appId + QStringLiteral(".lock"))));
    HelperProcess refused({QStringLiteral("claim"), appId}, noBus);
    EXPECT_EQ(refused.nextLine(), QStringLiteral("refused"));
    first.release();
    EXPECT_FALSE(first.askToShowWindow(appId));

    // The holder can be asked to show its window; once it died, its stale lock does not count.
    {
        HelperProcess holder({QStringLiteral("claim"), appId}, noBus);
        ASSERT_EQ(holder.nextLine(), QStringLiteral("claimed"));
        DBusSingleInstance second(QDBusConnection(QStringLiteral("no bus")), runtime.path());
        EXPECT_TRUE(second.isRunning(appId));
        EXPECT_FALSE(second.claim(appId));
        EXPECT_TRUE(second.askToShowWindow(appId));
        EXPECT_EQ(holder.nextLine(), QStringLiteral("show"));
        holder.kill();
    }
    DBusSingleInstance again(QDBusConnection(QStringLiteral("no bus")), runtime.path());
    EXPECT_FALSE(again.isRunning(appId));
    EXPECT_TRUE(again.claim(appId));
    EXPECT_FALSE(again.askToShowWindow(uniqueId("NobodyHere")));
}

const QString callbackUrl = QStringLiteral("velmora://oauth-velmora-callback?code=li-code-0001&state=abc%20def");

TEST(SingleInstance, aSecondStartHandsItsUrlToTheFirstOnceOverTheBus)
{
    const QString appId = uniqueId("Velmora");
    DBusSingleInstance first;
    QSignalSpy opened(&first, &SingleInstance::openUrlRequested);
    ASSERT_TRUE(first.claim(appId));
    HelperProcess opener({QStringLiteral("open"), appId, callbackUrl});
    EXPECT_EQ(opener.nextLine(), QStringLiteral("handed over"));
    ASSERT_TRUE(waitFor([&] { return opened.size() >= 1; }));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), callbackUrl);

    // Refused by the sender, and by the receiver when a caller on the bus sends them anyway.
    const QString refused[] = {QString(), callbackUrl + QStringLiteral("\nsecond"), callbackUrl + QString(9000, u'x')};
    DBusSingleInstance second;
    for (const QString& url : refused) {
        EXPECT_FALSE(second.askToOpenUrl(appId, url));
        first.openUrl(url);
    }
    EXPECT_EQ(opened.size(), 1);
}

TEST(SingleInstance, withoutABusTheUrlGoesOverTheLocalSocket)
{
    QTemporaryDir runtime;
    const QString appId = uniqueId("Locked");
    QProcessEnvironment noBus = QProcessEnvironment::systemEnvironment();
    noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + runtime.filePath(QStringLiteral("no-bus")));
    noBus.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    HelperProcess holder({QStringLiteral("claim"), appId}, noBus);
    ASSERT_EQ(holder.nextLine(), QStringLiteral("claimed"));
    DBusSingleInstance second(QDBusConnection(QStringLiteral("no bus")), runtime.path());
    EXPECT_TRUE(second.askToOpenUrl(appId, callbackUrl));
    EXPECT_EQ(holder.nextLine(), QStringLiteral("open ") + callbackUrl);
    EXPECT_FALSE(second.askToOpenUrl(appId, callbackUrl + QStringLiteral("\r")));
    EXPECT_TRUE(second.askToShowWindow(appId));
    EXPECT_EQ(holder.nextLine(), QStringLiteral("show"));
    holder.kill();
}

TEST(SingleInstance, refusesIdsThatAreNoApplicationIds)
{
    DBusSingleInstance instance;
    for (const char* id : {"", "velmora", "../x.y", "org.velmora.Velmora/../../etc", ":1.42"})
        EXPECT_FALSE(instance.claim(QString::fromUtf8(id))) << id;
}

}  // namespace
