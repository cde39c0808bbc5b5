/*
 * Checks the autostart entries XdgLoginItems writes by reading them back from disk. The fixture
 * points XDG_CONFIG_HOME at a temporary folder before each of its tests and restores the value
 * afterwards, so the user's real autostart folder stays out of it. The quoting test needs no
 * fixture, because execArgument() only turns one string into another.
 */
#include "platform/linux/xdgloginitems.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using velmora::platform::XdgLoginItems;

namespace {

const QString launcherId = QStringLiteral("org.velmora.Velmora.launcher");

class LoginItemsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    }
    // A variable that was unset before comes back empty, which the XDG base directory rules treat
    // the same way.
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_previous); }

    // The fixture never creates config/autostart, so the first setEnabled() has to make the
    // folders itself.
    QString entryFile() const { return m_home.filePath(QStringLiteral("config/autostart/") + launcherId + ".desktop"); }
    QString entryText() const
    {
        // A file that cannot be opened reads as empty text, which then fails the startsWith check.
        QFile file(entryFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_home;
    QByteArray m_previous;
};

TEST_F(LoginItemsTest, writesTheAutostartEntryAndRemovesItAgain)
{
    XdgLoginItems items(QStringLiteral("/opt/velmora/bin/velmora-launcher"));
    EXPECT_FALSE(items.isEnabled(launcherId));

    ASSERT_TRUE(items.setEnabled(launcherId, true));
    EXPECT_TRUE(items.isEnabled(launcherId));
    const QString text = entryText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    // The newlines on both sides pin the whole line, so a longer key or a value with something
    // after it does not match.
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/velmora/bin/velmora-launcher\"\n")));
    // Whoever can write this file chooses what runs at login, so other users must not be able to.
    EXPECT_EQ(QFile(entryFile()).permissions() & QFile::WriteOther, QFile::Permissions());

    // Enabling twice rewrites the entry in place; disabling twice is fine.
    ASSERT_TRUE(items.setEnabled(launcherId, true));
    ASSERT_TRUE(items.setEnabled(launcherId, false));
    EXPECT_FALSE(QFile::exists(entryFile()));
    EXPECT_TRUE(items.setEnabled(launcherId, false));
    EXPECT_FALSE(items.isEnabled(launcherId));
}

TEST_F(LoginItemsTest, refusesIdsThatWouldLeaveTheAutostartFolder)
{
    XdgLoginItems items(QStringLiteral("/usr/bin/velmora-launcher"));
    // The last id is the valid one plus a newline: a check that overlooks trailing whitespace
    // would let it through.
    for (const char* id : {"../evil", "org.velmora/../../x", "", "noDots", "org.velmora.Velmora.launcher\n"})
        EXPECT_FALSE(items.setEnabled(QString::fromUtf8(id), true)) << id;
    EXPECT_FALSE(QFile::exists(m_home.filePath(QStringLiteral("evil.desktop"))));
}

TEST_F(LoginItemsTest, refusesARelativeOrControlCharacterPath)
{
    EXPECT_FALSE(XdgLoginItems(QStringLiteral("velmora-launcher")).setEnabled(launcherId, true));
    // A line break inside the path would end the Exec line early and turn the rest into a line of
    // its own.
    EXPECT_FALSE(XdgLoginItems(QStringLiteral("/opt/a\nb/velmora-launcher")).setEnabled(launcherId, true));
    EXPECT_FALSE(QFile::exists(entryFile()));
}

// Each path as the quoted Exec argument a desktop-entry reader must turn back into that path.
TEST(LoginItemsExec, quotesAndEscapesPerTheDesktopEntryRules)
{
    // Two layers of escaping add up. Inside the quotes a dollar sign, backtick, quote or backslash
    // gets a backslash, and then each backslash is doubled for the file's string syntax: $ becomes
    // \$ and then \\$, and a single backslash ends up as four. A percent sign is doubled because a
    // single one starts a field code. Spaces need only the quotes.
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/velmora-launcher", R"("/usr/bin/velmora-launcher")"},
        {"/home/a b/velmora-launcher", R"("/home/a b/velmora-launcher")"},
        {"/home/$USER/`x`/l", R"("/home/\\$USER/\\`x\\`/l")"},
        {"/a\"b/l", R"("/a\\"b/l")"},
        {"/a\\b/l", R"("/a\\\\b/l")"},
        {"/100%/l", R"("/100%%/l")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XdgLoginItems::execArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
}

}  // namespace
