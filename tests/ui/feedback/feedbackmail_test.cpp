// The feedback mail's text and its attachment: the body as the team has always read it, and a debug log
// that carries no secret and stays small enough for the mail service.
#include "foundation/userdefaults.h"
#include "ui/feedback/feedbackmail.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace feedbackmail;

TEST(FeedbackMail, bodyIsJoinedFromTheFormInTheFixedOrder)
{
    struct Case {
        QString email, feedback;
        int stars;
        bool logAttached;
        QString expected;
    } cases[] = {
        {"ada@velmora.org", "Charts are great.\nThanks!", 4, true,
         "Hello,\n\n New feedback received from user having email as: ada@velmora.org\n Your feedback: \n"
         "Charts are great.\nThanks!\n\n Stars Provided: 4\n\n Logs files of system are also attached."},
        {"no-at-sign", "Größe ✓", 0, false,
         "Hello,\n\n New feedback received from user having email as: no-at-sign\n Your feedback: \nGröße ✓"
         "\n\n Stars Provided: 0\n\n Logs files of system are also attached.\n\n The log could not be attached."},
        {"a@b.co", "before\n--XXXXboundary text--\nafter", 5, true,
         "Hello,\n\n New feedback received from user having email as: a@b.co\n Your feedback: \n"
         "before\n --XXXXboundary text--\nafter\n\n Stars Provided: 5\n\n Logs files of system are also attached."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(body(c.email, c.feedback, c.stars, c.logAttached).toStdString(), c.expected.toStdString());
}

TEST(FeedbackMail, logLosesItsSecretsAndKeepsTheRest)
{
    const QByteArray joined = "****************Details of Log file 1 **********\n\n"
                              "GET /users/me Authorization: Bearer eyJhbGciOi.payload.sig\n"
                              "request {\"checksum\":\"5d41402abc4b2a76b9719d911017c592\",\"view\":\"profile\"}\n"
                              "stored RESPONSE_ID=eyJ0b2tlbiI6ImFkYSJ9 for later\n"
                              "Tracking started: Größe ✓\n";
    const QString log = QString::fromUtf8(preparedLog(joined));
    for (const char* secret : {"eyJhbGciOi.payload.sig", "5d41402abc4b2a76b9719d911017c592", "eyJ0b2tlbiI6ImFkYSJ9"})
        EXPECT_FALSE(log.contains(QLatin1String(secret))) << secret << "\n" << log.toStdString();
    for (const QString& kept : {QStringLiteral("Details of Log file 1"), QStringLiteral("\"view\":\"profile\""),
                                QStringLiteral("Tracking started: Größe ✓"), QStringLiteral("for later")})
        EXPECT_TRUE(log.contains(kept)) << kept.toStdString();
}

TEST(FeedbackMail, longLogKeepsItsNewestWholeLinesWithinTheLimit)
{
    QByteArray joined;
    int count = 0;
    while (joined.size() < 5 * 1024 * 1024)
        joined += "line " + QByteArray::number(++count).rightJustified(8, '0') + " of the tracker's log, some words\n";
    const QByteArray log = preparedLog(joined);
    EXPECT_LE(log.size(), kLogLimit);
    EXPECT_GT(log.size(), kLogLimit - 100);
    const QList<QByteArray> lines = log.split('\n');
    EXPECT_EQ(lines.at(0), kOlderLinesLeftOut.toUtf8());
    EXPECT_TRUE(lines.at(1).startsWith("line ")) << "the kept part starts at a line start";
    EXPECT_TRUE(lines.at(1).endsWith("some words"));
    EXPECT_TRUE(log.endsWith("line " + QByteArray::number(count).rightJustified(8, '0') + " of the tracker's log, some words\n"));

    const QByteArray small = "one line\n";
    EXPECT_EQ(preparedLog(small), small);
}

TEST(FeedbackMail, missingOrUnreadableLogGivesNone)
{
    QTemporaryDir dir;
    EXPECT_FALSE(readPreparedLog(std::nullopt));
    EXPECT_FALSE(readPreparedLog(dir.filePath("velmora_log.txt")));
    EXPECT_FALSE(readPreparedLog(dir.path())) << "a folder is no log";
}

TEST(FeedbackMail, addressesComeFromTheSettingsAndBothAreNeeded)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath("Velmora.conf"));
    EXPECT_FALSE(configuredAddresses(defaults));
    defaults.setValue(kSenderAddressKey, "support@velmora.org");
    EXPECT_FALSE(configuredAddresses(defaults));
    defaults.setValue(kRecipientAddressKey, "  ");
    EXPECT_FALSE(configuredAddresses(defaults));
    defaults.setValue(kRecipientAddressKey, "team@velmora.org");
    const auto addresses = configuredAddresses(defaults);
    ASSERT_TRUE(addresses);
    EXPECT_EQ(addresses->sender, QStringLiteral("Velmora Dev Support <support@velmora.org>"));
    EXPECT_EQ(addresses->recipient, QStringLiteral("team@velmora.org"));
}

}  // namespace
}  // namespace velmora
