#include "platform/linux/gnomedonotdisturb.h"

#include "foundation/log.h"
#include "waitfor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <optional>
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

    // A gsettings that never answers (its settings daemon hangs); each run adds "<pid> <arguments>" to runs().
    QString hangingGsettings()
    {
        const QString hanging = m_dir.filePath(QStringLiteral("gsettings"));
        QFile script(hanging);
        if (!script.open(QIODevice::WriteOnly))
            return {};
        script.write(QStringLiteral("#!/bin/sh\necho \"$$ $*\" >> '%1'\nexec sleep 60\n").arg(runsPath()).toUtf8());
        script.close();
        QFile::setPermissions(hanging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return hanging;
    }
    QString runsPath() const { return m_dir.filePath(QStringLiteral("runs")); }
    QStringList runs() const
    {
        QFile file(runsPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    std::pair<QByteArray, QByteArray> m_saved;
};

bool processGone(const QString& pid) { return !QFile::exists(QStringLiteral("/proc/") + pid); }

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

// The switch the live statistics turn leaves the main thread free: the answer comes with the event loop.
TEST_F(DoNotDisturbTest, turnsInTheBackgroundAndSaysWhenItIsDone)
{
    // A real gsettings with its settings daemon may take longer than the usual limit on a busy machine.
    GnomeDoNotDisturb dnd(QStringLiteral("GNOME"), QStringLiteral("gsettings"), 60'000);
    ASSERT_TRUE(dnd.isSupported()) << "needs gsettings and the GNOME desktop schemas";
    for (const bool on : {true, false}) {
        std::optional<bool> turned;
        dnd.turnInBackground(on, [&](bool done) { turned = done; });
        ASSERT_TRUE(waitFor([&] { return turned.has_value(); }));
        EXPECT_TRUE(*turned);
        EXPECT_EQ(showBanners(), on ? QStringLiteral("false") : QStringLiteral("true"));
    }
}

// A gsettings that hangs while do-not-disturb is switched on: the switch returns at once, and says that
// it was not turned once its time limit is up.
TEST_F(DoNotDisturbTest, aHangingSwitchOnReturnsAtOnceAndIsNotTurned)
{
    // The limit leaves the hanging gsettings time to start and note its run on a busy machine.
    GnomeDoNotDisturb dnd(QStringLiteral("GNOME"), hangingGsettings(), 3000);
    ::testing::internal::CaptureStderr();
    std::optional<bool> turned;
    dnd.turnInBackground(true, [&](bool done) { turned = done; });
    EXPECT_FALSE(turned.has_value());
    ASSERT_TRUE(waitFor([&] { return turned.has_value(); }));
    velmora::logging::flush();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(*turned);
    EXPECT_NE(log.find("gsettings did not answer in time"), std::string::npos) << log;
    ASSERT_EQ(runs().size(), 1);
    EXPECT_TRUE(runs().at(0).endsWith(QStringLiteral(" set org.gnome.desktop.notifications show-banners false")));
}

// The quit while a switch-on still waits for gsettings: the switch-on is stopped before the quit's
// switch-off runs, so that it cannot land after it, and it says nothing more.
TEST_F(DoNotDisturbTest, theQuitStopsASwitchOnStillUnderWay)
{
    GnomeDoNotDisturb dnd(QStringLiteral("GNOME"), hangingGsettings());
    int answers = 0;
    dnd.turnInBackground(true, [&](bool) { ++answers; });
    ASSERT_TRUE(waitFor([&] { return runs().size() == 1; }));
    const QString switchingOn = runs().at(0).section(u' ', 0, 0);
    const auto switchedOff = dnd.beginDisabling();
    EXPECT_TRUE(waitFor([&] { return processGone(switchingOn); })) << "the switch-on still runs";
    // The switch-off has started: it is seen once it has said so, before its deadline ends it.
    ASSERT_TRUE(waitFor([&] { return runs().size() == 2; })) << "no switch-off was started";
    EXPECT_FALSE(switchedOff(Deadline::in(std::chrono::milliseconds(100))));
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(runs().at(1).endsWith(QStringLiteral(" set org.gnome.desktop.notifications show-banners true")));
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
    GnomeDoNotDisturb dnd(QStringLiteral("GNOME"), hangingGsettings());

    ::testing::internal::CaptureStderr();
    const auto switchedOff = dnd.beginDisabling();
    QElapsedTimer started;
    started.start();
    while (runs().isEmpty() && started.elapsed() < 30'000)
        QThread::msleep(10);  // the run has begun
    QElapsedTimer quitting;
    quitting.start();
    EXPECT_FALSE(switchedOff(Deadline::in(std::chrono::milliseconds(300))));
    const qint64 took = quitting.elapsed();
    velmora::logging::flush();
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_LT(took, 2000);  // the time limit of a run is 3 seconds
    ASSERT_EQ(runs().size(), 1);
    EXPECT_TRUE(runs().at(0).endsWith(QStringLiteral(" set org.gnome.desktop.notifications show-banners true")));
    EXPECT_NE(log.find("gsettings did not answer in time"), std::string::npos) << log;
    EXPECT_EQ(log.find("not supported"), std::string::npos) << log;
}

}  // namespace
