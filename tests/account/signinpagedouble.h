#pragma once
// The sign-in window as a provider sees it: it records what it was asked to show, and the test plays the
// browser (calls the callback or abandons the page).
#include "../server/wiresupport.h"
#include "account/signinpage.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace velmora::testing {

class SignInPageDouble final : public SignInPage {
public:
    QList<QUrl> opened;
    int closes = 0;
    std::function<void(const QUrl&)> callback;
    std::function<void()> abandoned;
    void open(const QUrl& url, std::function<void(const QUrl&)> onCallback, std::function<void()> onAbandoned) override
    {
        opened << url;
        callback = std::move(onCallback);
        abandoned = std::move(onAbandoned);
    }
    void close() override { ++closes; }

    // Plays the browser on the last page shown: the authorize request (no redirect followed), then the redirect
    // page's query as the callback URL the page sends on.
    QUrl callbackFromAuthorize()
    {
        QNetworkAccessManager http;
        QNetworkRequest request(opened.last());
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply(http.get(request));
        EXPECT_TRUE(server::testing::spinUntil([&] { return reply->isFinished(); }));
        const QUrl redirectPage = opened.last().resolved(reply->header(QNetworkRequest::LocationHeader).toUrl());
        EXPECT_EQ(redirectPage.path(), "/oauth-redirect.html");
        return QUrl(QStringLiteral("velmora://oauth-velmora-callback?") + redirectPage.query(QUrl::FullyEncoded));
    }
};

}  // namespace velmora::testing
