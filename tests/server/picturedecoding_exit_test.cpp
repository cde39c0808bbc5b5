// The application ends while large pictures are decoded: its end waits for them a moment at most (each
// stops at its next read), hands over no picture once it has begun, and the process ends as a quit does. A
// decode under way stops at the end whoever waits for it: one on a thread the end's wait does not cover
// goes on for a small part of a whole decode, and gives no picture.
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(PictureDecoding, theEndWaitsForNoDecodeAndHandsOverNothing)
{
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(VELMORA_PICTURE_EXIT_HELPER), QStringList());
    ASSERT_TRUE(helper.waitForFinished(120'000));
    const auto ended = Clock::now();
    const QString output = QString::fromLatin1(helper.readAllStandardOutput());
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0) << output.toStdString();

    const auto decode = QRegularExpression(QStringLiteral("decode-ms (\\d+)\n")).match(output);
    const auto ending = QRegularExpression(QStringLiteral("ending (\\d+)\n")).match(output);
    ASSERT_TRUE(decode.hasMatch() && ending.hasMatch()) << output.toStdString();
    const milliseconds decodeTime{decode.captured(1).toLongLong()};
    const Clock::time_point endingAt{std::chrono::nanoseconds(ending.captured(1).toLongLong())};
    const auto endTime = std::chrono::duration_cast<milliseconds>(ended - endingAt);
    EXPECT_FALSE(output.mid(ending.capturedEnd()).contains(QLatin1String("delivered"))) << output.toStdString();
    // Both decodes had begun: an end that waited for them would take about as long as one decode.
    EXPECT_LT(endTime, decodeTime / 2) << "the end took " << endTime.count() << " ms, a decode " << decodeTime.count()
                                       << " ms";
}

struct HelperRun {
    int exitCode = -1;
    QString output;
};

HelperRun runHelper(const QStringList& arguments)
{
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(VELMORA_PICTURE_EXIT_HELPER), arguments);
    EXPECT_TRUE(helper.waitForFinished(120'000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    return {helper.exitCode(), QString::fromLatin1(helper.readAllStandardOutput())};
}

long long numberAfter(const QString& output, const QString& name)
{
    const auto match = QRegularExpression(name + QStringLiteral(" (\\d+)\n")).match(output);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

TEST(PictureDecoding, aDecodeUnderWayStopsAtTheEndWhoeverWaitsForIt)
{
    const HelperRun run = runHelper({QStringLiteral("--own-thread")});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const long long decodeMs = numberAfter(run.output, QStringLiteral("decode-ms"));
    const long long wentOnMs = numberAfter(run.output, QStringLiteral("went-on-ms"));
    ASSERT_GT(decodeMs, 0) << run.output.toStdString();
    ASSERT_GE(wentOnMs, 0) << run.output.toStdString();
    // A decode that read on to its end would go on for about a whole decode.
    EXPECT_LT(wentOnMs, decodeMs / 2) << "the decode went on " << wentOnMs << " ms after the end, a decode takes "
                                      << decodeMs << " ms";
    EXPECT_EQ(numberAfter(run.output, QStringLiteral("picture")), 0);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
