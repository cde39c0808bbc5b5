// The application ends while large pictures are decoded: its end waits for no decode (each stops at its next
// read), hands over no picture once it has begun, and the process ends as a quit does.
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

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
