#include "platform/linux/gnomedonotdisturb.h"

#include "foundation/log.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using velmora::Deadline;
using velmora::platform::GnomeDoNotDisturb;

namespace {

// GNOME's settings kept in a key file of a temporary folder, so that the real gsettings can be used.
class DoNotDisturbTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_saved = {qgetenv("XDG_CONFIG_HOME"), qgetenv("GSETTINGS_BACKEND")};
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        qputenv("GSETTINGS_BACKEND", "keyfile");
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", m_saved.first);
        qputenv("GSETTINGS_BACKEND", m_saved.second);
    }
    static QString showBanners()
    {
        QProcess gsettings;
        gsettings.start(QStringLiteral("gsettings"),
                        {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.notifications"), QStringLiteral("show-banners")});
        gsettings.waitForFinished(10000);
        return QString::fromUtf8(gsettings.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir m_dir;
    std::pair<QByteArray, QByteArray> m_saved;
};

TEST_F(DoNotDisturbTest, turnsGnomesBannersOffAndOnAgain)
{
    GnomeDoNotDisturb dnd(QStringLiteral("ubuntu:GNOME"));
    ASSERT_TRUE(dnd.isSupported()) << "needs gsettings and the GNOME desktop schemas";
    EXPECT_TRUE(dnd.unsupportedReason().isEmpty());
    EXPECT_EQ(dnd.isEnabled(), false);

    ASSERT_TRUE(dnd.enable());
    EXPECT_EQ(dnd.isEnabled(), true);
    EXPECT_EQ(showBanners(), QStringLiteral("false"));

    ASSERT_TRUE(dnd.disable());
    EXPECT_EQ(dnd.isEnabled(), false);
    EXPECT_EQ(showBanners(), QStringLiteral("true"));
}

TEST_F(DoNotDisturbTest, isClearlyUnsupportedElsewhere)
{
    const struct {
        const char* desktop;
        const char* program;
    } cases[] = {{"XFCE", "gsettings"}, {"", "gsettings"}, {"GNOME", "/nonexistent/gsettings"}, {"GNOME", "false"}};
    for (const auto& c : cases) {
        GnomeDoNotDisturb dnd(QString::fromUtf8(c.desktop), QString::fromUtf8(c.program));
        EXPECT_FALSE(dnd.isSupported()) << c.desktop << " " << c.program;
        EXPECT_FALSE(dnd.unsupportedReason().isEmpty());
        EXPECT_FALSE(dnd.enable());
        EXPECT_FALSE(dnd.disable());
    }
    EXPECT_EQ(showBanners(), QStringLiteral("true"));  // nothing was switched
}

// A desktop whose gsettings never answers (its settings daemon hangs): the quit switches do-not-disturb
// off with one run of it, given up at the quit's deadline and logged as what it is. Checking support
// first would run it twice, 3 seconds each.
TEST_F(DoNotDisturbTest, theQuitRunsAHangingGsettingsOnceAndGivesUpAtItsDeadline)
{
    const QString runs = m_dir.filePath(QStringLiteral("runs"));
    const QString hanging = m_dir.filePath(QStringLiteral("gsettings"));
    {
        QFile script(hanging);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\nexec sleep 60\n").arg(runs).toUtf8());
    }
    QFile::setPermissions(hanging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    GnomeDoNotDisturb dnd(QStringLiteral("GNOME"), hanging);

    ::testing::internal::CaptureStderr();
    const auto switchedOff = dnd.beginDisabling();
    QElapsedTimer started;
    started.start();
    while (QFile(runs).size() == 0 && started.elapsed() < 30'000)
        QThread::msleep(10);  // the run has begun
    QElapsedTimer quitting;
    quitting.start();
    EXPECT_FALSE(switchedOff(Deadline::in(std::chrono::milliseconds(300))));
    const qint64 took = quitting.elapsed();
    velmora::logging::flush();
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_LT(took, 2000);  // the time limit of a run is 3 seconds
    QFile ran(runs);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(ran.readAll(), QByteArray("set org.gnome.desktop.notifications show-banners true\n"));
    EXPECT_NE(log.find("gsettings did not answer in time"), std::string::npos) << log;
    EXPECT_EQ(log.find("not supported"), std::string::npos) << log;
}

}  // namespace
