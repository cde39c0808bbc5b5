#include "platform/linux/gnomedonotdisturb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

}  // namespace
