// The feedback mail's text and its attachment: the body as the team has always read it, and a debug log
// that carries no secret and stays small enough for the mail service.
#include "foundation/knownsecrets.h"
#include "foundation/log.h"
#include "foundation/logsetup.h"
#include "foundation/redact.h"
#include "foundation/userdefaults.h"
#include "ui/feedback/feedbackmail.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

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

TEST(FeedbackMail, logLosesTheSecretsThisRunKnowsAlsoFromLinesOfEarlierRuns)
{
    const QString token = QStringLiteral("tok-mail-5c2e9a");
    const QString password = QStringLiteral("M@il-Pass-77");
    const QByteArray joined = "****************Details of Log file 1 **********\n\n"
                              "Rejected: token tok-mail-5c2e9a of ada@example.com (Ada Lovelace), password M@il-Pass-77\n";
    redact::rememberSecret(token);
    redact::rememberSecret(password);
    const QString log = QString::fromUtf8(preparedLog(joined));
    EXPECT_FALSE(log.contains(token)) << log.toStdString();
    EXPECT_FALSE(log.contains(password)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Rejected: token <redacted, 15 chars> of ada@example.com (Ada Lovelace), "
                                            "password <redacted, 12 chars>\n")))
        << log.toStdString();
}

// Each form a secret takes in a log line, with the secret marked %1.
struct SecretForm {
    const char* name;
    QString text;
    QString secret;
};

const QString word = QStringLiteral("Zq7Kx2Lm9Pw4Rt6Yv8Nb3Hc5");
const SecretForm secretForms[] = {
    {"JSON string", R"({"jwt":"%1","ok":true})", word},
    {"JSON number", R"({"checksum":%1,"ok":true})", QStringLiteral("975318642097531864209753")},
    {"coupon code", R"({"couponCode":"%1","pointsSpent":200})", word},
    {"OAuth code", QStringLiteral("velmora://oauth-velmora-callback?code=%1&state=abc"), word},
    {"Basic mid-line", QStringLiteral("sent with Authorization: Basic %1 to the proxy"), word},
    {"password in a URL", QStringLiteral("through https://ada:%1@proxy.example/path"), word},
    {"Bearer token", QStringLiteral("with Bearer %1 today"), word},
    {"MAC address", QStringLiteral("MAC Address: %1, more"), QStringLiteral("a4:5e:60:c2:9f:1b")},
    {"serial number", QStringLiteral("Serial: %1, more"), word},
    {"public IP", QStringLiteral("IP: %1 more"), QStringLiteral("203.0.113.77")},
    {"JSON text in a string value", R"({"event":"X","data":"{\"jwt\":\"%1\",\"n\":1}"})", word},
    {"map in Qt's debug form", R"(QMap(("password", QVariant(QString, "%1"))("n", QVariant(int, 1))))", word},
};

// The first 6-character piece of `secret` found in `text`, or nothing.
std::optional<QString> pieceOf(const QString& secret, const QString& text)
{
    for (qsizetype at = 0; at + 6 <= secret.size(); ++at) {
        if (text.contains(secret.mid(at, 6)))
            return secret.mid(at, 6);
    }
    return std::nullopt;
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(FeedbackMail, aSecretCutShortLeavesNoPieceOnDiskOrInTheAttachmentAndTheNextLinesStay)
{
    QTemporaryDir logs;
    ASSERT_TRUE(logging::setupLogger(logs.path()));
    constexpr qsizetype limit = 80;
    int lines = 0;
    for (const SecretForm& form : secretForms) {
        const qsizetype start = form.text.indexOf(QLatin1String("%1"));
        const qsizetype length = form.secret.size();
        // The cut goes just after the secret's first character, through its middle and before its last one.
        for (const qsizetype cutInSecret : {qsizetype(1), length / 2, length - 1}) {
            const QString padding = QString(limit - start - cutInSecret - 1, QLatin1Char('.')) + QLatin1Char(' ');
            const QString text = padding + form.text.arg(form.secret) + QStringLiteral(" and the rest of the answer");
            ASSERT_EQ(text.indexOf(form.secret) + cutInSecret, limit) << form.name;
            LOG_ERROR(QStringLiteral("answer: ") + redact::redactedExcerpt(text, limit));
            LOG_INFO(QStringLiteral("the line after %1").arg(++lines));
        }
    }
    // An older build cut before redacting, leaving a string without its closing quote.
    LOG_ERROR(QStringLiteral(R"(Error data is - {"jwt":"jwt-ada-00…)"));
    LOG_INFO(QStringLiteral("the line after %1").arg(++lines));
    logging::flush();

    const auto joined = logging::joinDebugLog();
    ASSERT_TRUE(joined);
    const auto attachment = readPreparedLog(joined);
    ASSERT_TRUE(attachment);
    const QString onDisk = readAll(QDir(logs.path()).filePath(RollingLogFiles::fileNameFor(QDate::currentDate())));
    const QString mailed = QString::fromUtf8(*attachment);
    for (const SecretForm& form : secretForms) {
        EXPECT_EQ(pieceOf(form.secret, onDisk), std::nullopt) << form.name << " on disk";
        EXPECT_EQ(pieceOf(form.secret, mailed), std::nullopt) << form.name << " in the attachment";
    }
    EXPECT_FALSE(mailed.contains(QLatin1String("jwt-ada-00")));
    for (int line = 1; line <= lines; ++line)
        EXPECT_TRUE(mailed.contains(QStringLiteral("the line after %1\n").arg(line))) << line;
}

// The log joined for the mail is the user's alone, as every file of the program, whatever the umask and
// however an earlier run left the file it replaces.
TEST(FeedbackMail, theJoinedLogIsTheUsersAlone)
{
    const mode_t umaskBefore = ::umask(022);
    QTemporaryDir logs;
    ASSERT_TRUE(logging::setupLogger(logs.path()));
    const QString earlier = QDir(logs.path()).filePath(QStringLiteral("velmora_log.txt"));
    QFile left(earlier);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    ASSERT_TRUE(left.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    LOG_INFO("FeedbackMail: a line for the joined log....");
    logging::flush();
    const auto joined = logging::joinDebugLog();
    ::umask(umaskBefore);
    ASSERT_TRUE(joined);
    EXPECT_EQ(*joined, earlier);
    EXPECT_EQ(QFile::permissions(*joined) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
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
