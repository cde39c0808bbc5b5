// The exit ends however stuck the main thread is when the signal comes: the watchdog the signal arms
// needs nothing of the main thread, ends the process with the status of a quit by its deadline, counted
// from the signal, and names in the log what was not done by then. The termination steps' own deadline
// counts from the signal too, however late the main thread gets to them.
#include "exitdeadline.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <ostream>

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

struct Case {
    const char* name;
    int signal;
    const char* stage;
    const char* logged;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The helper program, started at `stage` and ready for the signal.
struct Helper {
    QProcess program;
    QByteArray output;

    explicit Helper(const QStringList& arguments)
    {
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(VELMORA_EXIT_HELPER), arguments);
        if (program.waitForStarted(10'000))
            readUntil(QRegularExpression(QStringLiteral("ready\n")));
    }
    ~Helper()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10'000);
        }
    }
    // Reads the output until `line` (a pattern) shows in it.
    QRegularExpressionMatch readUntil(const QRegularExpression& line)
    {
        QRegularExpressionMatch match;
        while (!(match = line.match(QString::fromLatin1(output))).hasMatch() && program.waitForReadyRead(60'000))
            output += program.readAll();
        return match;
    }
    bool isReady() const { return output.contains("ready\n"); }
    // How long the exit took: from the moment the signal armed the exit's deadline, and from the moment
    // this test sent the signal, to the end as this test sees it.
    struct Took {
        milliseconds sinceArmed;
        milliseconds sinceSent;
    };
    // Sends the signal and waits for the end; nothing when it did not end.
    std::optional<Took> endAfter(int signal)
    {
        const auto sent = Clock::now();
        ::kill(pid_t(program.processId()), signal);
        const auto armed = readUntil(QRegularExpression(QStringLiteral("armed-at (\\d+)\n")));
        if (!program.waitForFinished(60'000) || !armed.hasMatch())
            return std::nullopt;
        const auto ended = Clock::now();
        output += program.readAll();
        const Clock::time_point armedAt{std::chrono::nanoseconds(armed.captured(1).toLongLong())};
        return Took{std::chrono::duration_cast<milliseconds>(ended - armedAt),
                    std::chrono::duration_cast<milliseconds>(ended - sent)};
    }
};

class StuckMainThread : public ::testing::TestWithParam<Case> {};

TEST_P(StuckMainThread, endsByTheDeadlineWithTheStatusOfAQuitAndNamesWhatWasLost)
{
    const Case& c = GetParam();
    Helper helper({QString::fromLatin1(c.stage)});
    ASSERT_TRUE(helper.isReady()) << helper.output.toStdString();
    const auto took = helper.endAfter(c.signal);
    ASSERT_TRUE(took) << "the program did not end, or did not say when the signal came: "
                      << helper.output.toStdString();
    EXPECT_EQ(helper.program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.program.exitCode(), 0);
    EXPECT_TRUE(helper.output.contains(c.logged)) << helper.output.toStdString();
    // The steps had their time, and the process ended within the bound from the signal.
    EXPECT_GE(took->sinceArmed, exitTime);
    EXPECT_LT(took->sinceSent, exitBound) << "the exit took " << took->sinceSent.count() << " ms from the signal";
}

INSTANTIATE_TEST_SUITE_P(
    Exit, StuckMainThread,
    ::testing::Values(
        Case{"SigtermBeforeTheSteps", SIGTERM, "before-steps", "before the termination steps could run"},
        Case{"SigintDuringTheSteps", SIGINT, "in-steps", "during the termination steps"},
        Case{"SighupInTheTeardown", SIGHUP, "after-steps", "everything was stored"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A main thread busy for a while when the signal comes starts the steps late: they get what is left of
// their time from the signal, not their whole time from their start.
TEST(LateSteps, haveTheirDeadlineCountedFromTheSignal)
{
    const milliseconds busy = terminationTime / 3;
    Helper helper({QStringLiteral("late-steps"), QString::number(busy.count())});
    ASSERT_TRUE(helper.isReady()) << helper.output.toStdString();
    ::kill(pid_t(helper.program.processId()), SIGTERM);
    const auto given = helper.readUntil(QRegularExpression(QStringLiteral("steps-time (\\d+)\n")));
    ASSERT_TRUE(given.hasMatch()) << helper.output.toStdString();
    const milliseconds stepsTime{given.captured(1).toLongLong()};
    EXPECT_LE(stepsTime, terminationTime - busy) << "the steps were given " << stepsTime.count() << " ms";
}

}  // namespace

int main(int argc, char** argv)
{
    // Started from a shell under nohup, the helper would inherit an ignored hang-up.
    std::signal(SIGHUP, SIG_DFL);
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
