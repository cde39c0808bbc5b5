// The sign-in window with the double's LinkedIn pages, in its own window program: the callback is caught
// however the page sends it, every other ending abandons the attempt, and the window program ends either way.
#include "../../server/wiresupport.h"

#include "ui/signin/signinwindow.h"

#include <QTcpServer>
#include <QUrlQuery>

#include <csignal>
#include <vector>

using namespace velmora;
using namespace velmora::server::testing;
namespace fixture = testsupport::fixture;

class SignInWindowTest : public ServerWire {
protected:
    QUrl authorizeUrl(const QString& state = QStringLiteral("abcdefghij0123456789")) const
    {
        QUrl url(QString::fromStdString(server().urls().liWww) + QStringLiteral("/uas/oauth2/authorization"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
        query.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(fixture::linkedInClientId));
        query.addQueryItem(QStringLiteral("redirect_uri"),
                           QString::fromStdString(server().urls().admin) + QStringLiteral("/oauth-redirect.html"));
        query.addQueryItem(QStringLiteral("state"), state);
        url.setQuery(query);
        return url;
    }

    void open(const QUrl& url)
    {
        window.open(
            url, [this](const QUrl& callback) { callbacks << callback; }, [this] { ++abandoned; });
    }
    // Waits until the window has gone and its program (with the web engine's processes) has ended.
    bool windowGone(qint64 pid)
    {
        return spinUntil([&] { return !window.isOpen() && ::kill(pid_t(pid), 0) != 0; }, std::chrono::seconds(60));
    }

    SignInWindow window{QStringLiteral("LinkedIn"), QStringLiteral(SIGNIN_WINDOW_PROGRAM)};
    QList<QUrl> callbacks;
    int abandoned = 0;
};

TEST_F(SignInWindowTest, theCallbackAfterARedirectAndAScriptIsHandedOverOnce)
{
    open(authorizeUrl());
    ASSERT_TRUE(window.isOpen());
    const qint64 pid = window.processId();
    EXPECT_EQ(window.title(), QStringLiteral("Sign in with LinkedIn — 127.0.0.1"));
    ASSERT_TRUE(spinUntil([this] { return !callbacks.isEmpty(); }, std::chrono::seconds(60)));
    // The test closes the window as the provider does once the callback has come; the attempt ends with it,
    // so nothing can be handed over after.
    window.close();
    EXPECT_TRUE(windowGone(pid));
    ASSERT_EQ(callbacks.size(), 1);
    EXPECT_EQ(callbacks.at(0).scheme(), "velmora");
    EXPECT_EQ(callbacks.at(0).host(), "oauth-velmora-callback");
    EXPECT_EQ(QUrlQuery(callbacks.at(0)).queryItemValue("code"), "li-code-0001");
    EXPECT_EQ(QUrlQuery(callbacks.at(0)).queryItemValue("state"), "abcdefghij0123456789");
    EXPECT_EQ(abandoned, 0);
}

TEST_F(SignInWindowTest, theProvidersOwnPagesStayInTheWindow)
{
    server().setOAuth({{"consentPage", true}});
    open(authorizeUrl());
    const qint64 pid = window.processId();
    ASSERT_TRUE(spinUntil([this] { return window.pagesLoaded() >= 1; }, std::chrono::seconds(60)));
    spinUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_TRUE(window.isOpen());
    EXPECT_TRUE(callbacks.isEmpty());
    EXPECT_EQ(abandoned, 0);
    // The news that the window has gone comes once its program has ended, not while its window still shows.
    std::vector<bool> endedWithTheProgramRunning;
    QObject::connect(&window, &SignInWindow::attemptEnded,
                     [&] { endedWithTheProgramRunning.push_back(::kill(pid_t(pid), 0) == 0); });
    window.close();
    EXPECT_TRUE(windowGone(pid));
    EXPECT_TRUE(spinUntil([&] { return !endedWithTheProgramRunning.empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(endedWithTheProgramRunning, std::vector<bool>{false});
    EXPECT_EQ(abandoned, 0);
}

TEST_F(SignInWindowTest, aFailingPageOrAClosedWindowAbandonsTheAttempt)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl nobody(QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
    closed.close();
    open(nobody);
    const qint64 failing = window.processId();
    ASSERT_TRUE(spinUntil([this] { return abandoned == 1; }, std::chrono::seconds(60)));
    EXPECT_TRUE(windowGone(failing));

    // A window program that ends without a callback (here: ended from outside) abandons the attempt.
    server().setOAuth({{"consentPage", true}});
    open(authorizeUrl());
    ASSERT_TRUE(window.isOpen());
    const qint64 ended = window.processId();
    ASSERT_TRUE(spinUntil([this] { return window.pagesLoaded() >= 1; }, std::chrono::seconds(60)));
    ::kill(pid_t(ended), SIGTERM);
    ASSERT_TRUE(spinUntil([this] { return abandoned == 2; }, std::chrono::seconds(60)));
    EXPECT_TRUE(windowGone(ended));
    EXPECT_TRUE(callbacks.isEmpty());

    // So does one that cannot start.
    SignInWindow missing(QStringLiteral("LinkedIn"), QStringLiteral("/nonexistent/velmora-signin-window"));
    missing.open(authorizeUrl(), [this](const QUrl& callback) { callbacks << callback; }, [this] { ++abandoned; });
    EXPECT_TRUE(spinUntil([this] { return abandoned == 3; }, std::chrono::seconds(30)));
    EXPECT_FALSE(missing.isOpen());
}

TEST_F(SignInWindowTest, onlyThePageItselfGoingToTheExactCallbackIsHandedOver)
{
    // The redirect page's stand-in: a frame inside it goes to the callback, the page itself stays.
    const auto redirectPage = [](const std::string& html) {
        server().addFault({{"match", {{"service", "admin"}, {"path", "^/oauth-redirect.html$"}}},
                           {"status", 200},
                           {"headers", {{"Content-Type", "text/html; charset=utf-8"}}},
                           {"body", "<!doctype html><html><head><title>Velmora sign-in</title></head><body>" + html
                                        + "</body></html>"},
                           {"times", 1}});
    };
    redirectPage(R"(<iframe src="velmora://oauth-velmora-callback?code=li-code-0009&state=abcdefghij0123456789"></iframe>)");
    open(authorizeUrl());
    const qint64 framed = window.processId();
    ASSERT_TRUE(spinUntil([this] { return window.pagesLoaded() >= 1; }, std::chrono::seconds(60)));
    spinUntil([] { return false; }, std::chrono::milliseconds(1500));
    EXPECT_TRUE(callbacks.isEmpty());
    EXPECT_TRUE(window.isOpen());
    EXPECT_EQ(abandoned, 0);
    window.close();
    EXPECT_TRUE(windowGone(framed));

    // The callback host in another scheme ends the attempt at once, handing nothing over.
    redirectPage(R"(<script>location.replace("https://oauth-velmora-callback/?code=li-code-0009&state=abcdefghij0123456789");</script>)");
    open(authorizeUrl());
    const qint64 otherScheme = window.processId();
    ASSERT_TRUE(spinUntil([this] { return abandoned == 1; }, std::chrono::seconds(60)));
    EXPECT_TRUE(windowGone(otherScheme));
    EXPECT_TRUE(callbacks.isEmpty());
}

TEST_F(SignInWindowTest, aPageThatDoesNotLoadWithinTheLimitAbandonsTheAttempt)
{
    server().addFault({{"match", {{"service", "liWww"}, {"path", "^/uas/oauth2/authorization$"}}}, {"hang", true}, {"times", 1}});
    window.setPageLoadLimit(1500);
    open(authorizeUrl());
    const qint64 pid = window.processId();
    ASSERT_TRUE(spinUntil([this] { return abandoned == 1; }, std::chrono::seconds(60)));
    EXPECT_TRUE(windowGone(pid));
    EXPECT_TRUE(callbacks.isEmpty());
    EXPECT_EQ(window.pagesLoaded(), 0);
}

TEST_F(SignInWindowTest, aWindowProgramWaitsInStandbyForTheNextAttemptAndEndsWhenNoLongerWanted)
{
    window.setStandbyDelay(0);
    window.setStandbyWanted(true);
    ASSERT_TRUE(spinUntil([this] { return window.isStandbyReady(); }, std::chrono::seconds(60)));
    const qint64 waiting = window.standbyProcessId();
    EXPECT_FALSE(window.isOpen());

    // The click hands the waiting program the page.
    open(authorizeUrl());
    EXPECT_EQ(window.processId(), waiting);
    EXPECT_EQ(window.standbyProcessId(), 0);
    ASSERT_TRUE(spinUntil([this] { return !callbacks.isEmpty(); }, std::chrono::seconds(60)));
    window.close();
    EXPECT_TRUE(windowGone(waiting));
    EXPECT_EQ(QUrlQuery(callbacks.at(0)).queryItemValue("code"), "li-code-0001");

    // Once the attempt has ended, the next one waits; it ends when no longer wanted.
    ASSERT_TRUE(spinUntil([this] { return window.standbyProcessId() != 0; }, std::chrono::seconds(60)));
    const qint64 next = window.standbyProcessId();
    EXPECT_NE(next, waiting);
    window.setStandbyWanted(false);
    EXPECT_EQ(window.standbyProcessId(), 0);
    EXPECT_TRUE(spinUntil([next] { return ::kill(pid_t(next), 0) != 0; }, std::chrono::seconds(60)));
    EXPECT_EQ(abandoned, 0);
}

TEST(SignInWindowPages, onlyHttpsOrLoopbackHttpIsShown)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://www.linkedin.example/uas/oauth2/authorization", true},
        {"http://127.0.0.1:8080/oauth-redirect.html", true},
        {"http://localhost/", true},
        {"http://www.linkedin.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,hi", false},
    };
    for (const auto& [url, shown] : cases)
        EXPECT_EQ(SignInWindow::mayShow(QUrl(QString::fromLatin1(url))), shown) << url;
}

TEST(SignInWindowPages, aRefusedFirstPageAbandonsAtOnce)
{
    SignInWindow window(QStringLiteral("LinkedIn"), QStringLiteral(SIGNIN_WINDOW_PROGRAM));
    int abandoned = 0;
    window.open(QUrl(QStringLiteral("file:///etc/passwd")), [](const QUrl&) {}, [&abandoned] { ++abandoned; });
    EXPECT_EQ(abandoned, 1);
    EXPECT_FALSE(window.isOpen());
}
