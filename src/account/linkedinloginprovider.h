#pragma once
// Sign-in with LinkedIn: the authorization-code grant in the sign-in window, then the member's e-mail address
// and name from LinkedIn's API; the identified user goes to the product server through the social base.
// The access token goes to the keychain as "linkedin_the_token_key" before the e-mail read and nowhere else:
// never to the product server, a log or the settings. Every attempt ends, with the window closed: by the
// callback, a closed window, a failed page, a callback the router refuses, a refused or failed token
// request, the user's cancel, or ten minutes on the clock.
// Main thread only; the completion comes on the main thread.
#include "account/failuremessage.h"
#include "account/linkedinsettings.h"
#include "account/socialloginproviderbase.h"
#include "foundation/clock.h"

#include <QObject>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QOAuth2AuthorizationCodeFlow;

namespace velmora::platform {
class SecretStore;
}

namespace velmora {

class OAuthCallbackRouter;
class OAuthReplyHandler;
class SignInPage;

inline const QString kLinkedInProviderName = QStringLiteral("linkedin");
inline const QString kLinkedInTokenKey = QStringLiteral("linkedin_the_token_key");
inline const QString kNoEmailAddressMessage = QStringLiteral("Failed to get email address.");
inline constexpr TimeInterval kSignInAttemptLimit = 10 * 60;

struct LinkedInServices {
    const server::RestClient& rest;
    const server::ChecksumKey& checksumKey;
    platform::SecretStore& secrets;
    OAuthCallbackRouter& router;
    SignInPage& page;
    Clock& clock;
};

class LinkedinLoginProvider : public SocialLoginProviderBase {
public:
    // Everything in `services` must outlive the provider.
    LinkedinLoginProvider(LinkedInServices services, LinkedInConfig config);
    ~LinkedinLoginProvider() override;

    void registerUser(Completion completion) override;
    // Ends a running attempt (the window closes) with the failure text; nothing once the member is known.
    void cancel() override;

    // 20 characters of [A-Za-z0-9] from the system's random source.
    static QString newState();
    // The profile's "localizedFirstName" and "localizedLastName", joined by one blank, trimmed.
    static QString fullNameOf(const QByteArray& profile);
    // The first element's address when every element has "handle" and "handle~" with "emailAddress".
    static std::optional<QString> emailAddressOf(const QByteArray& reply);

private:
    void callbackArrived(const QUrl& url);
    void tokenGranted();
    void getEmailAddress();
    void getLinkedInProfile();
    void fail(const QString& why, const QString& message = kSomethingWentWrong);
    void complete(RegisterResult result);
    QNetworkReply* authorisedGet(const QString& pathAndQuery);

    LinkedInServices m_services;
    LinkedInConfig m_config;
    std::unique_ptr<QObject> m_context;  // the receiver of every connection: none outlives the provider
    QNetworkAccessManager* m_network;
    OAuthReplyHandler* m_replyHandler;
    QOAuth2AuthorizationCodeFlow* m_flow;
    std::shared_ptr<UserInfo> m_userInfo;
    Completion m_completion;
    TimerPtr m_deadline;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace velmora
