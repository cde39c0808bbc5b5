#include "foundation/userdefaults.h"
#include "platform/linux/appcastupdatechecker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::platform;
using Outcome = UpdateCheckResult::Outcome;

namespace {

TEST(Versions, compareByTheirParts)
{
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"1.0.0", "1.0.0", 0}, {"1.10", "1.9", 1},   {"2.0", "2", 0},      {"2.0.1", "2", 1},
        {"1.0b2", "1.0", -1},  {"1.0b2", "1.0b10", -1}, {"1.0.1", "1.0b", 1}, {"0.9.9", "1.0", -1},
        {"1.01", "1.1", 0},    {"10.0", "9.9.9", 1}, {"1.0-rc1", "1.0-RC1", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(compareVersions(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), -c.order) << c.b << " vs " << c.a;
    }
}

// Answers every request on 127.0.0.1 with one fixed HTTP response.
class FeedServer : public QTcpServer {
public:
    QByteArray response;
    int requests = 0;
    int delayMs = 0;  // how long each answer takes

    FeedServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    QTimer::singleShot(delayMs, socket, [this, socket] {
                        socket->write(response);
                        socket->disconnectFromHost();
                    });
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/appcast.xml").arg(serverPort()); }
    void serve(int status, const QByteArray& body)
    {
        response = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/xml\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
};

QByteArray appcast(const QList<QByteArray>& items)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel><title>Velmora</title>)";
    for (const QByteArray& item : items)
        xml += "<item>" + item + "</item>";
    return xml + "</channel></rss>";
}

class UpdateCheckerTest : public testing::Test {
protected:
    UpdateCheckerTest() : m_defaults(m_dir.filePath(QStringLiteral("Velmora.conf"))) {}

    std::optional<UpdateCheckResult> check(const QString& currentVersion, bool userInitiated = false)
    {
        AppcastUpdateChecker checker(m_defaults, currentVersion);
        std::optional<UpdateCheckResult> result;
        bool reportedUserInitiated = !userInitiated;
        QObject::connect(&checker, &UpdateChecker::finished, [&](const UpdateCheckResult& r, bool user) {
            result = r;
            reportedUserInitiated = user;
        });
        checker.checkForUpdates(userInitiated);
        const QDeadlineTimer deadline(20000);
        while (!result && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(reportedUserInitiated, userInitiated);
        EXPECT_FALSE(checker.isChecking());
        return result;
    }

    QTemporaryDir m_dir;
    UserDefaults m_defaults;
    FeedServer m_server;
};

TEST_F(UpdateCheckerTest, reportsANewerVersionFromTheNewestItem)
{
    m_server.serve(200, appcast({
        R"(<title>Version 1.2</title><sparkle:version>12</sparkle:version><sparkle:shortVersionString>1.2</sparkle:shortVersionString>
           <enclosure url="https://example.org/velmora-1.2.tar.gz" length="1" type="application/octet-stream"/>)",
        R"(<title>Version 1.10</title><enclosure url="https://example.org/velmora-1.10.tar.gz"
           sparkle:version="110" sparkle:shortVersionString="1.10" length="1" type="application/octet-stream"/>)",
        R"(<title>Version 1.9</title><sparkle:version>1.9</sparkle:version>)",
        R"(<title>No version at all</title>)",
    }));
    m_defaults.setValue(AppcastUpdateChecker::feedUrlKey, m_server.url());

    const auto result = check(QStringLiteral("1.0.0"), true);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, Outcome::NewerVersionAvailable);
    EXPECT_EQ(result->latestVersion, QStringLiteral("1.10"));
    EXPECT_EQ(result->downloadUrl, QStringLiteral("https://example.org/velmora-1.10.tar.gz"));
    EXPECT_TRUE(result->message.contains(QStringLiteral("1.10")));
    EXPECT_EQ(m_server.requests, 1);

    const auto same = check(QStringLiteral("1.10"));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->outcome, Outcome::UpToDate);
    const auto newer = check(QStringLiteral("2.0"));
    ASSERT_TRUE(newer);
    EXPECT_EQ(newer->outcome, Outcome::UpToDate);
}

TEST_F(UpdateCheckerTest, passesOnADownloadLinkOnlyWhenItIsHttpsOrLoopbackHttp)
{
    const std::pair<const char*, bool> links[] = {
        {"file:///etc/passwd", false},
        {"http://example.org/velmora-3.0.tar.gz", false},
        {"http://192.168.1.20/velmora-3.0.tar.gz", false},
        {"https://user:pass@example.org/velmora-3.0.tar.gz", false},
        {"https://example.org/velmora-3.0.tar.gz", true},
        {"http://127.0.0.1:8080/velmora-3.0.tar.gz", true},
    };
    m_defaults.setValue(AppcastUpdateChecker::feedUrlKey, m_server.url());
    for (const auto& [link, passedOn] : links) {
        m_server.serve(200, appcast({QByteArray(R"(<enclosure url=")") + link + R"(" sparkle:version="3.0"/>)"}));
        const auto result = check(QStringLiteral("1.0.0"));
        ASSERT_TRUE(result) << link;
        EXPECT_EQ(result->outcome, Outcome::NewerVersionAvailable) << link;
        EXPECT_EQ(result->downloadUrl, passedOn ? QString::fromUtf8(link) : QString()) << link;
    }
}

TEST_F(UpdateCheckerTest, readsAFeedInTheEncodingItDeclares)
{
    m_server.serve(200, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                        "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
                        "<item><title>Caf\xe9 release</title><sparkle:version>1.1</sparkle:version></item>"
                        "</channel></rss>");
    m_defaults.setValue(AppcastUpdateChecker::feedUrlKey, m_server.url());
    const auto result = check(QStringLiteral("1.0.0"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, Outcome::NewerVersionAvailable);
    EXPECT_EQ(result->latestVersion, QStringLiteral("1.1"));
}

TEST_F(UpdateCheckerTest, reportsBrokenFeedsAndServerErrorsAsFailures)
{
    m_defaults.setValue(AppcastUpdateChecker::feedUrlKey, m_server.url());
    const struct {
        int status;
        QByteArray body;
    } cases[] = {
        {200, "<rss><channel><item><title>unclosed"},
        {200, appcast({"<title>no version</title>"})},
        {200, "not xml at all"},
        {404, "<html>not found</html>"},
        {500, appcast({"<sparkle:version>9.0</sparkle:version>"})},
    };
    for (const auto& c : cases) {
        m_server.serve(c.status, c.body);
        const auto result = check(QStringLiteral("1.0.0"));
        ASSERT_TRUE(result) << c.body.constData();
        EXPECT_EQ(result->outcome, Outcome::Failed) << c.body.constData();
        EXPECT_FALSE(result->message.isEmpty());
    }
}

TEST_F(UpdateCheckerTest, checksNothingWithoutAFeedAddressItMayUse)
{
    for (const char* url : {"", "  ", "file:///etc/passwd", "ftp://127.0.0.1/feed", "http://", "http://example.org/appcast.xml",
                            "http://192.168.1.20/appcast.xml", "https://user:pass@example.org/appcast.xml"}) {
        m_defaults.setValue(AppcastUpdateChecker::feedUrlKey, QString::fromUtf8(url));
        const auto result = check(QStringLiteral("1.0.0"));
        ASSERT_TRUE(result) << url;
        const bool given = QByteArray(url).trimmed().size() > 0;
        EXPECT_EQ(result->outcome, given ? Outcome::Failed : Outcome::NotConfigured) << url;
        // The user reads a sentence, not the setting's name.
        if (given)
            EXPECT_EQ(result->message,
                      QStringLiteral("The update check failed: the address of the update feed cannot be used."))
                << url;
    }
    EXPECT_EQ(m_server.requests, 0);
}

TEST_F(UpdateCheckerTest, reportsAnUnreachableServer)
{
    const QString url = m_server.url();
    m_server.close();
    m_defaults.setValue(AppcastUpdateChecker::feedUrlKey, url);
    const auto result = check(QStringLiteral("1.0.0"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, Outcome::Failed);
}

TEST_F(UpdateCheckerTest, aUserWhoAsksWhileTheStartUpCheckRunsIsShownItsAnswer)
{
    m_server.serve(200, appcast({R"(<title>2.0</title><enclosure url="https://example.test/v.tar.gz" sparkle:version="2.0"/>)"}));
    m_server.delayMs = 800;
    m_defaults.setValue(AppcastUpdateChecker::feedUrlKey, m_server.url());
    AppcastUpdateChecker checker(m_defaults, QStringLiteral("1.0.0"));
    QList<bool> answers;  // userInitiated of each report
    QObject::connect(&checker, &UpdateChecker::finished,
                     [&](const UpdateCheckResult&, bool userInitiated) { answers << userInitiated; });
    checker.checkForUpdates(false);  // at start-up
    checker.checkForUpdates(true);   // the menu, while it runs
    const QDeadlineTimer deadline(20000);
    while (answers.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const QDeadlineTimer settle(300);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(answers, QList<bool>{true});
    EXPECT_EQ(m_server.requests, 1);

    // The next background check is the background's again.
    answers.clear();
    m_server.delayMs = 0;
    checker.checkForUpdates(false);
    const QDeadlineTimer again(20000);
    while (answers.isEmpty() && !again.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(answers, QList<bool>{false});
}

}  // namespace
