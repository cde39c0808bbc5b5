// The sign-in window with the double's LinkedIn pages: the callback is caught however the page sends it,
// every other ending abandons the attempt, and the window goes either way.
#include "../../server/wiresupport.h"

#include "ui/signin/signinwindow.h"

#include <QTcpServer>
#include <QUrlQuery>
#include <QWebEngineView>
#include <QWidget>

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
    // Waits until the window has gone (its frame is deleted on the next turn of the event loop).
    bool windowGone() { return spinUntil([this] { return window.window() == nullptr; }, std::chrono::seconds(60)); }

    SignInWindow window{QStringLiteral("LinkedIn")};
    QList<QUrl> callbacks;
    int abandoned = 0;
};

TEST_F(SignInWindowTest, theCallbackAfterARedirectAndAScriptIsHandedOverOnce)
{
    open(authorizeUrl());
    ASSERT_NE(window.window(), nullptr);
    EXPECT_EQ(window.window()->windowTitle(), QStringLiteral("Sign in with LinkedIn — 127.0.0.1"));
    ASSERT_TRUE(spinUntil([this] { return !callbacks.isEmpty(); }, std::chrono::seconds(60)));
    // The test closes the window as the provider does once the callback has come.
    window.close();
    EXPECT_TRUE(windowGone());
    spinUntil([] { return false; }, std::chrono::milliseconds(300));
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
    ASSERT_TRUE(spinUntil([this] { return window.view() && window.view()->title().contains("test double"); },
                          std::chrono::seconds(60)));
    spinUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_NE(window.window(), nullptr);
    EXPECT_TRUE(callbacks.isEmpty());
    EXPECT_EQ(abandoned, 0);
    window.close();
    EXPECT_TRUE(windowGone());
    EXPECT_EQ(abandoned, 0);
}

TEST_F(SignInWindowTest, aFailingPageOrAClosedWindowAbandonsTheAttempt)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl nobody(QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
    closed.close();
    open(nobody);
    ASSERT_TRUE(spinUntil([this] { return abandoned == 1; }, std::chrono::seconds(60)));
    EXPECT_TRUE(windowGone());

    server().setOAuth({{"consentPage", true}});
    open(authorizeUrl());
    ASSERT_NE(window.window(), nullptr);
    window.window()->close();
    EXPECT_EQ(abandoned, 2);
    EXPECT_TRUE(windowGone());
    EXPECT_TRUE(callbacks.isEmpty());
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
    SignInWindow window(QStringLiteral("LinkedIn"));
    int abandoned = 0;
    window.open(QUrl(QStringLiteral("file:///etc/passwd")), [](const QUrl&) {}, [&abandoned] { ++abandoned; });
    EXPECT_EQ(abandoned, 1);
    EXPECT_EQ(window.window(), nullptr);
}
