/*
 * Writes desktop entry files into two temporary data folders and checks what is made of them: the
 * list of installed applications, the entry that belongs to a window, and the application that a
 * path names. Each test writes its files first and only then builds the entries from both folders
 * and a locale, German unless it asks for another.
 */
#include "platform/linux/desktopentries.h"
#include "platform/linux/desktopinstalledapplications.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

// Two data dirs: `home` comes first and wins for ids found in both.
class DesktopEntriesTest : public ::testing::Test {
protected:
    // A failed assertion leaves only this helper, not the test that called it. The parent folder
    // is created for each file because an entry may sit in a subfolder, such as
    // kde/konsole.desktop.
    void write(const QString& dir, const QString& relativePath, const QByteArray& text)
    {
        const QString path = dir + QStringLiteral("/applications/") + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString home() const { return m_root.path() + QStringLiteral("/home"); }
    QString system() const { return m_root.path() + QStringLiteral("/system"); }
    DesktopEntries entries(const QString& locale = QStringLiteral("de_DE.UTF-8")) const
    {
        // The order of the folders decides which copy of an id wins, so home has to stay first.
        return DesktopEntries({home() + QStringLiteral("/applications"), system() + QStringLiteral("/applications")}, localeKeys(locale));
    }

    QTemporaryDir m_root;
};

QStringList ids(const std::vector<AppIdentity>& apps)
{
    QStringList out;
    for (const AppIdentity& app : apps)
        out << app.bundleId;
    return out;
}

}  // namespace

TEST(DesktopEntryLocale, keysGoFromMostToLeastSpecific)
{
    // The encoding is dropped, and a territory counts for more than a modifier: de_DE comes before
    // de@euro. The C locale gives no keys, which leaves the plain Name.
    EXPECT_EQ(localeKeys(QStringLiteral("de_DE.UTF-8@euro")), (QStringList{"de_DE@euro", "de_DE", "de@euro", "de"}));
    EXPECT_EQ(localeKeys(QStringLiteral("fr")), QStringList{"fr"});
    EXPECT_TRUE(localeKeys(QStringLiteral("C.UTF-8")).isEmpty());
}

TEST_F(DesktopEntriesTest, listsVisibleApplicationsWithLocalizedNamesAndLeavesOutHiddenOnes)
{
    // The action group has a Name of its own, which must not replace the one of the main group.
    write(system(), "org.example.Editor.desktop",
          "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Bearbeiter\nIcon=accessories-text-editor\n"
          "Exec=editor %F\n[Desktop Action new]\nName=Not this one\n");
    write(system(), "helper.desktop", "[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\nExec=helper\n");
    write(system(), "removed.desktop", "[Desktop Entry]\nType=Application\nName=Removed\nExec=removed\n");
    // The hidden copy in home masks the visible system copy with the same id, so neither is
    // listed.
    write(home(), "removed.desktop", "[Desktop Entry]\nType=Application\nName=Removed\nHidden=true\n");
    write(system(), "link.desktop", "[Desktop Entry]\nType=Link\nName=Web\nURL=https://example.org\n");
    write(system(), "kde/konsole.desktop", "[Desktop Entry]\nType=Application\nName=Konsole\nExec=konsole\n");
    write(system(), "broken.desktop", "not an entry at all");
    write(system(), "override.desktop", "[Desktop Entry]\nType=Application\nName=System copy\nExec=a\n");
    write(home(), "override.desktop", "[Desktop Entry]\nType=Application\nName=User copy\nExec=a\n");

    const DesktopInstalledApplications installed(entries());
    const auto apps = installed.list();
    // A subfolder becomes part of the id, joined with a dash: kde/konsole.desktop gives
    // kde-konsole. The order matches the shown names Bearbeiter, Konsole and User copy, not the
    // ids, and the indexes below rely on it.
    EXPECT_EQ(ids(apps), (QStringList{"org.example.Editor", "kde-konsole", "override"}));
    EXPECT_EQ(apps[0].name, QStringLiteral("Bearbeiter"));
    EXPECT_EQ(apps[0].icon, QStringLiteral("accessories-text-editor"));
    EXPECT_EQ(apps[0].path, system() + QStringLiteral("/applications/org.example.Editor.desktop"));
    EXPECT_EQ(apps[2].name, QStringLiteral("User copy"));
    EXPECT_EQ(DesktopInstalledApplications(entries(QStringLiteral("C"))).list()[0].name, QStringLiteral("Editor"));
}

TEST_F(DesktopEntriesTest, findsTheEntryOfAWindowByClassIdOrProgram)
{
    write(system(), "org.gnome.Terminal.desktop", "[Desktop Entry]\nType=Application\nName=Terminal\nExec=gnome-terminal\n");
    // The program here is browser-bin: env and the variable assignment before it have to be
    // skipped.
    write(system(), "browser.desktop",
          "[Desktop Entry]\nType=Application\nName=Browser\nStartupWMClass=Navigator\nExec=env MOZ_X=1 /opt/browser/browser-bin --new\n");
    // The quotes keep the space inside the program's path.
    write(system(), "notes.desktop", "[Desktop Entry]\nType=Application\nName=Notes\nExec=\"/opt/my notes/notes\" %U\n");
    const DesktopEntries all = entries();

    struct Case {
        const char* instance;
        const char* windowClass;
        const char* executable;
        const char* expectedId;
    };
    // The first case finds nothing because gnome-terminal-server merely begins like the program
    // gnome-terminal. In the Navigator case the instance matches StartupWMClass although the class
    // is firefox. The cases with class W can match only by their executable.
    const Case cases[] = {
        {"gnome-terminal-server", "Gnome-terminal", "/usr/libexec/gnome-terminal-server", nullptr},
        {"terminal", "org.gnome.Terminal", "", "org.gnome.Terminal"},
        {"x", "Terminal", "", "org.gnome.Terminal"},
        {"Navigator", "firefox", "/usr/lib/firefox/firefox", "browser"},
        {"w", "W", "/opt/browser/browser-bin", "browser"},
        {"w", "W", "/opt/my notes/notes", "notes"},
        {"unknown", "Unknown", "/usr/bin/unknown", nullptr},
    };
    for (const Case& c : cases) {
        const DesktopEntry* entry = all.forWindow(c.instance, c.windowClass, c.executable);
        SCOPED_TRACE(c.windowClass);
        // A missing entry and a null expectation both become an empty string, so one comparison
        // covers hits and misses.
        EXPECT_EQ(entry ? entry->id : QString(), c.expectedId ? QString(c.expectedId) : QString());
    }
}

TEST_F(DesktopEntriesTest, tellsWhatAnApplicationPathNames)
{
    write(system(), "notes.desktop", "[Desktop Entry]\nType=Application\nName=Notes\nIcon=notes\nExec=notes\n");
    const DesktopInstalledApplications installed(entries());

    const auto byEntry = installed.applicationAt(system() + QStringLiteral("/applications/notes.desktop"));
    ASSERT_TRUE(byEntry);
    EXPECT_EQ(byEntry->bundleId, QStringLiteral("notes"));
    EXPECT_EQ(byEntry->icon, QStringLiteral("notes"));

    // A program without an entry is still described, with its file name as both id and name.
    const auto executable = installed.applicationAt(QStringLiteral("/bin/sh"));
    ASSERT_TRUE(executable);
    EXPECT_EQ(executable->bundleId, QStringLiteral("sh"));
    EXPECT_EQ(executable->name, QStringLiteral("sh"));
    EXPECT_EQ(executable->path, QStringLiteral("/bin/sh"));

    EXPECT_FALSE(installed.applicationAt(QStringLiteral("/nonexistent/app")));
}
