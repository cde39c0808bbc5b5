#include "account/linkedinloginprovider.h"

#include "account/oauthcallbackrouter.h"
#include "account/oauthreplyhandler.h"
#include "account/signinpage.h"
#include "foundation/log.h"
#include "platform/secretstore.h"
#include "server/redirectrule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace velmora {

namespace {
constexpr int kRequestTimeoutMs = 60 * 1000;
// Nothing posts for the user, so the scope asks for reading only.
const QString kScope = QStringLiteral("r_emailaddress,r_liteprofile");
}  // namespace

LinkedinLoginProvider::LinkedinLoginProvider(LinkedInServices services, LinkedInConfig config)
    : SocialLoginProviderBase(services.rest, services.checksumKey, config.substitutions)
    , m_services(services)
    , m_config(std::move(config))
    , m_context(std::make_unique<QObject>())
    , m_network(new QNetworkAccessManager(m_context.get()))
    , m_replyHandler(new OAuthReplyHandler(m_config.redirectUri, m_context.get()))
    , m_flow(new QOAuth2AuthorizationCodeFlow(m_config.clientId, m_network, m_context.get()))
{
    m_network->setTransferTimeout(kRequestTimeoutMs);
    // The token request carries the client secret and the reads carry the access token.
    server::followRedirectsWithinOrigin(*m_network);
    m_flow->setAuthorizationUrl(m_config.authorizationUrl);
    m_flow->setAccessTokenUrl(m_config.tokenUrl);
    m_flow->setClientIdentifierSharedKey(m_config.clientSecret);
    m_flow->setScope(kScope);
    m_flow->setReplyHandler(m_replyHandler);
    QObject::connect(m_flow, &QAbstractOAuth::authorizeWithBrowser, m_context.get(), [this](const QUrl& url) {
        std::weak_ptr<bool> alive = m_alive;
        m_services.page.open(
            url,
            [this, alive](const QUrl& callback) {
                // The window has gone with the callback: one the router refuses (another scheme, another
                // attempt's state) can never be followed by a good one, so the attempt ends here.
                if (!alive.expired() && !m_services.router.handleCallbackURL(callback))
                    fail(QStringLiteral("the sign-in window's callback was refused"));
            },
            [this, alive] {
                if (!alive.expired())
                    fail(QStringLiteral("the sign-in window was closed or its page failed"));
            });
    });
    QObject::connect(m_flow, &QAbstractOAuth::granted, m_context.get(), [this] { tokenGranted(); });
    QObject::connect(m_replyHandler, &OAuthReplyHandler::tokenRequestFailed, m_context.get(),
                     [this](const QString& why) { fail(QStringLiteral("the token request failed: ") + why); });
}

LinkedinLoginProvider::~LinkedinLoginProvider()
{
    if (m_completion)
        m_services.router.end();
    if (m_deadline)
        m_deadline->invalidate();
}

QString LinkedinLoginProvider::newState()
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString state;
    for (int i = 0; i < 20; ++i)
        state += alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size()))));
    return state;
}

void LinkedinLoginProvider::registerUser(Completion completion)
{
    m_userInfo = std::make_shared<UserInfo>();
    m_completion = std::move(completion);
    LOG_DEBUG("User choose to login with: Linkedin");
    const QString state = newState();
    m_flow->setState(state);
    std::weak_ptr<bool> alive = m_alive;
    m_services.router.begin(state, [this, alive](const QUrl& url) {
        if (!alive.expired())
            callbackArrived(url);
    });
    m_deadline = m_services.clock.schedule(kSignInAttemptLimit, false, [this, alive] {
        if (!alive.expired())
            fail(QStringLiteral("no answer within ten minutes"));
    });
    m_flow->grant();
}

void LinkedinLoginProvider::cancel() { fail(QStringLiteral("the user cancelled the sign-in")); }

void LinkedinLoginProvider::callbackArrived(const QUrl& url)
{
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("error"))) {
        fail(QStringLiteral("LinkedIn answered ") + query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded).left(64));
        return;
    }
    if (query.queryItemValue(QStringLiteral("code")).isEmpty()) {
        fail(QStringLiteral("the callback has no code"));
        return;
    }
    m_services.page.close();
    m_replyHandler->feedCallback(url);
}

void LinkedinLoginProvider::tokenGranted()
{
    if (!m_completion)
        return;
    const QString token = m_flow->token();
    m_userInfo->token = token;
    std::weak_ptr<bool> alive = m_alive;
    m_services.secrets.write(kLinkedInTokenKey, token.toUtf8(), [this, alive](bool ok, QString error) {
        if (alive.expired())
            return;
        if (!ok)
            LOG_ERROR(QStringLiteral("LinkedIn: the access token could not be stored in the keychain: ") + error);
        getEmailAddress();
    });
}

QNetworkReply* LinkedinLoginProvider::authorisedGet(const QString& pathAndQuery)
{
    QUrl url(m_config.apiBaseUrl.toString() + pathAndQuery, QUrl::TolerantMode);
    return m_flow->get(url);
}

std::optional<QString> LinkedinLoginProvider::emailAddressOf(const QByteArray& reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    const QJsonValue elements = document.object().value(QStringLiteral("elements"));
    if (!elements.isArray() || elements.toArray().isEmpty())
        return std::nullopt;
    std::optional<QString> first;
    for (const QJsonValue element : elements.toArray()) {
        const QJsonObject item = element.toObject();
        const QJsonValue address = item.value(QStringLiteral("handle~")).toObject().value(QStringLiteral("emailAddress"));
        if (!item.value(QStringLiteral("handle")).isString() || !address.isString())
            return std::nullopt;
        if (!first)
            first = address.toString();
    }
    return first;
}

void LinkedinLoginProvider::getEmailAddress()
{
    QNetworkReply* reply = authorisedGet(QStringLiteral("/v2/emailAddress?q=members&projection=(elements*(handle~))"));
    QObject::connect(reply, &QNetworkReply::finished, m_context.get(), [this, reply] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            LOG_ERROR(QStringLiteral("LinkedIn get email address API call got failed...") + server::transferFailureText(*reply));
            fail(QStringLiteral("the e-mail read failed"), kNoEmailAddressMessage);
            return;
        }
        const auto address = emailAddressOf(reply->readAll());
        if (!address) {
            fail(QStringLiteral("the e-mail read has no address"), kNoEmailAddressMessage);
            return;
        }
        LOG_INFO("LinkedIn: retrieved the user's e-mail address");
        m_userInfo->userName = *address;
        getLinkedInProfile();
    });
}

QString LinkedinLoginProvider::fullNameOf(const QByteArray& profile)
{
    const QJsonObject object = QJsonDocument::fromJson(profile).object();
    const QString first = object.value(QStringLiteral("localizedFirstName")).toString();
    const QString last = object.value(QStringLiteral("localizedLastName")).toString();
    return (last.isEmpty() ? first : first + QLatin1Char(' ') + last).trimmed();
}

void LinkedinLoginProvider::getLinkedInProfile()
{
    QNetworkReply* reply = authorisedGet(QStringLiteral("/v2/me"));
    QObject::connect(reply, &QNetworkReply::finished, m_context.get(), [this, reply] {
        reply->deleteLater();
        const QByteArray body = reply->readAll();
        if (reply->error() != QNetworkReply::NoError) {
            LOG_ERROR(QStringLiteral("LinkedIn profile API call got failed reponse - ") + server::transferFailureText(*reply));
        } else if (!QJsonDocument::fromJson(body).isObject()) {
            LOG_ERROR("Unable to parse linkedin ProfileAPI response");
        } else {
            m_userInfo->fullName = fullNameOf(body);
        }
        complete(RegisterResult::socialLoginSuccess(m_userInfo));
    });
}

void LinkedinLoginProvider::fail(const QString& why, const QString& message)
{
    if (!m_completion)
        return;
    LOG_ERROR(QStringLiteral("Login with LinkedIn failed - ") + why);
    complete(RegisterResult::failure(message));
}

void LinkedinLoginProvider::complete(RegisterResult result)
{
    if (!m_completion)
        return;
    m_services.router.end();
    m_services.page.close();
    if (m_deadline)
        m_deadline->invalidate();
    // The completion may hold the last reference to this provider: take it out before calling it.
    const Completion completion = std::move(m_completion);
    m_completion = nullptr;
    completion(std::move(result));
}

}  // namespace velmora
