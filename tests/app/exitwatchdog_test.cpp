// The exit ends however stuck the main thread is when the signal comes: the watchdog the signal arms
// needs nothing of the main thread, ends the process with the status of a quit and names in the log
// what was not done by then.
#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

namespace {

struct Case {
    const char* name;
    int signal;
    const char* stage;
    const char* logged;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class StuckMainThread : public ::testing::TestWithParam<Case> {};

TEST_P(StuckMainThread, endsWithTheStatusOfAQuitAndNamesWhatWasLost)
{
    const Case& c = GetParam();
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(VELMORA_EXIT_HELPER), {QString::fromLatin1(c.stage)});
    ASSERT_TRUE(program.waitForStarted(10'000));
    QByteArray output;
    while (!output.contains("ready\n") && program.waitForReadyRead(60'000))
        output += program.readAll();
    ASSERT_TRUE(output.contains("ready\n")) << output.toStdString();
    ::kill(pid_t(program.processId()), c.signal);
    const bool ended = program.waitForFinished(60'000);
    if (!ended)
        program.kill();
    ASSERT_TRUE(ended) << "the program did not end";
    output += program.readAll();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(output.contains(c.logged)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Exit, StuckMainThread,
    ::testing::Values(
        Case{"SigtermBeforeTheSteps", SIGTERM, "before-steps", "before the termination steps could run"},
        Case{"SigintDuringTheSteps", SIGINT, "in-steps", "during the termination steps"},
        Case{"SighupInTheTeardown", SIGHUP, "after-steps", "everything was stored"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv)
{
    // Started from a shell under nohup, the helper would inherit an ignored hang-up.
    std::signal(SIGHUP, SIG_DFL);
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
