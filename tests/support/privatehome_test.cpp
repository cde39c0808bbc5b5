// A test without a desktop runs in a home of its own (test-home.sh): its HOME and XDG folders lie in a
// private temporary folder, never in the home of whoever runs the tests, and it sees no display and no
// session bus through which it could reach that person's desktop. That HOME is its own: not the one of the
// test runner or of a session around it, which every test they start would share.
#include "support/processtree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Whether `path` is `folder` or lies somewhere under it.
bool liesIn(const fs::path& path, const fs::path& folder)
{
    const fs::path relative = fs::weakly_canonical(path).lexically_relative(fs::weakly_canonical(folder));
    return !relative.empty() && *relative.begin() != "..";
}

// The folder the test's home was made in: HOME's parent.
fs::path privateFolder() { return fs::path(variable("HOME").value_or("/")).parent_path(); }

class PrivateHome : public testing::TestWithParam<const char*> {};

TEST(PrivateHomeFolder, IsNotTheHomeOfAnyProcessThatStartedTheTest)
{
    const auto home = variable("HOME");
    ASSERT_TRUE(home && !home->empty());
    for (qint64 pid = ::getppid(); pid > 1; pid = velmora::testsupport::processParent(pid)) {
        const auto theirs = velmora::testsupport::startEnvironment(pid, "HOME");
        if (theirs && fs::weakly_canonical(theirs->toStdString()) == fs::weakly_canonical(*home)) {
            ADD_FAILURE() << "HOME " << *home << " is the one process " << pid << " ("
                          << velmora::testsupport::processName(pid).toStdString()
                          << ") was started with: every test it starts shares it";
            break;
        }
    }
}

TEST_P(PrivateHome, PointsInsideThePrivateFolder)
{
    const auto value = variable(GetParam());
    ASSERT_TRUE(value && !value->empty()) << GetParam() << " is not set";
    EXPECT_TRUE(fs::is_directory(*value)) << GetParam() << "=" << *value << " is not a folder";
    EXPECT_TRUE(liesIn(*value, privateFolder())) << GetParam() << "=" << *value;
}

INSTANTIATE_TEST_SUITE_P(Folders, PrivateHome,
                         testing::Values("HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                         "XDG_CACHE_HOME"));

class NoSession : public testing::TestWithParam<const char*> {};

TEST_P(NoSession, IsNotSet) { EXPECT_FALSE(variable(GetParam())) << GetParam() << "=" << *variable(GetParam()); }

INSTANTIATE_TEST_SUITE_P(DesktopAndBus, NoSession,
                         testing::Values("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"));

}  // namespace
