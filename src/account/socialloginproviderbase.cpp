#include "account/socialloginproviderbase.h"

#include "account/private/logtext.h"
#include "foundation/knownsecrets.h"
#include "foundation/log.h"
#include "server/answeroutline.h"
#include "server/checksumkey.h"
#include "server/errorbodies.h"
#include "server/requestchecksum.h"
#include "server/restclient.h"
#include "server/serverutilities.h"

#include <algorithm>

namespace velmora {

namespace {

const QString emailTaken = QStringLiteral("Auth.form.error.email.taken");

struct SocialRequest {
    const server::RestClient* client;
    QString email;
    QString password;
    QString fullname;
    QString key;
    QString publicIp;
};

QString checksumOf(const SocialRequest& request)
{
    return server::requestChecksum(request.email, request.password, request.publicIp, request.key);
}

void signIn(const SocialRequest& request, RegistrationProvider::Completion completion)
{
    const QVariantMap body{{QStringLiteral("identifier"), request.email},
                           {QStringLiteral("password"), request.password},
                           {QStringLiteral("velmoraauthtype"), QStringLiteral("social")},
                           {QStringLiteral("checksum"), checksumOf(request)}};
    const server::ServerSettings settings(request.client->defaults());
    request.client->postRequestTo(
        server::serverUrl(settings, QStringLiteral("/auth/local")), server::Origin::userAction, body,
        [completion = std::move(completion)](std::optional<QByteArray> reply, std::optional<server::RestError> error) {
            if (!reply) {
                const QString text = error ? error->description : kSocialNoResponseMessage;
                LOG_ERROR("SocialLogin at server got failed - " + text);
                completion(RegisterResult::failure(text));
                return;
            }
            auto user = UserJsonResponseObject::fromJsonData(*reply);
            if (user) {
                LOG_DEBUG("SocialLogin: User login did finish...");
                completion(RegisterResult::success(std::move(*user.record)));
                return;
            }
            LOG_ERROR("SocialLogin to server received failed response as : " + server::answerOutline(*reply));
            completion(RegisterResult::failure(server::getErrorMessage(reply)));
        },
        server::Delivery::MayRepeat, server::StoredToken::Never);
}

void registrationAnswered(const SocialRequest& request, bool sent, const QByteArray& body, const QString& failure,
                          RegistrationProvider::Completion completion)
{
    if (!sent) {
        LOG_ERROR("SocialLoginProviderBase: failed to register via social login - " + failure);
        completion(RegisterResult::failure(failure.isEmpty() ? kSocialNoResponseMessage : failure));
        return;
    }
    auto user = UserJsonResponseObject::fromJsonData(body);
    if (user) {
        LOG_DEBUG("SocialLoginProviderBase: registration successful...");
        completion(RegisterResult::success(std::move(*user.record)));
        return;
    }
    const auto messages = server::getErrorMessagesByID(body);
    if (!messages || messages->isEmpty()) {
        LOG_ERROR("Invalid or empty response received from server, social registration got failed...");
        completion(RegisterResult::failure(kSocialRegistrationFailedMessage));
        return;
    }
    LOG_DEBUG("SocialLoginProviderBase: registration failed, errors are : " + logtext::describe(messages));
    if (messages->contains(emailTaken)) {
        LOG_DEBUG("Social email is already reigstered at server so need to just get it login...");
        signIn(request, std::move(completion));
        return;
    }
    LOG_ERROR("SocialLoginProviderBase: email is present on server but something else is wrong, errors are - " +
              logtext::describe(messages));
    // The map is ordered by id; the message the user sees is the server's first.
    completion(RegisterResult::failure(server::getErrorMessage(body)));
}

}  // namespace

SocialLoginProviderBase::SocialLoginProviderBase(const server::RestClient& client, const server::ChecksumKey& checksumKey,
                                                 QString substitutions)
    : AppLoginProvider(client), m_checksumKey(checksumKey), m_substitutions(std::move(substitutions))
{
}

bool SocialLoginProviderBase::isUsableSubstitution(const QString& substitutions)
{
    return substitutions.size() == 4 && std::none_of(substitutions.cbegin(), substitutions.cend(), [](QChar c) {
               return c.isSurrogate() || c.isSpace() || c.category() == QChar::Other_Control;
           });
}

QString SocialLoginProviderBase::derivedPassword(const QString& email, const QString& substitutions)
{
    QString text = email;
    if (isUsableSubstitution(substitutions)) {
        text.replace(substitutions[0], substitutions[1]);
        text.replace(substitutions[2], substitutions[3]);
    }
    // Reversed by user-visible characters would change nothing for the ASCII addresses the rule lets in; by
    // UTF-16 units a surrogate pair would break, so reverse by code points.
    QList<uint> points = text.toUcs4();
    std::reverse(points.begin(), points.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

void SocialLoginProviderBase::processRegistratoinAndLoginForSocialLogins(std::shared_ptr<const UserInfo> info,
                                                                          Completion completion)
{
    if (!isUsableSubstitution(m_substitutions)) {
        LOG_ERROR("Social sign-in is off: SOCIAL_PASSWORD_SUBSTITUTIONS is missing or not four characters");
        completion(RegisterResult::failure(kLinkedInNotConfiguredMessage));
        return;
    }
    const auto key = m_checksumKey.value();
    if (!key) {
        server::logSettingErrorOnce(key.error);
        completion(RegisterResult::failure(key.error));
        return;
    }
    email = info && info->userName ? *info->userName : QString();
    fullname = info && info->fullName ? *info->fullName : QString();
    password = derivedPassword(email, m_substitutions);
    redact::rememberSecret(password);
    SocialRequest request{&client(), email, password, fullname, *key, {}};
    // The address is fetched without blocking; the same value serves both checksums.
    client().utilities().getPublicIPAddress([request, completion = std::move(completion)](
                                                std::optional<QString> publicIp) mutable {
        request.publicIp = publicIp.value_or(QString());
        const QVariantMap fields{{QStringLiteral("email"), request.email},
                                 {QStringLiteral("password"), request.password},
                                 {QStringLiteral("fullname"), request.fullname},
                                 {QStringLiteral("username"), request.email},
                                 {QStringLiteral("confirmed"), true},
                                 {QStringLiteral("velmoraauthtype"), QStringLiteral("linkedin")},
                                 {QStringLiteral("checksum"), checksumOf(request)}};
        const server::ServerSettings settings(request.client->defaults());
        request.client->executeMultiplartDataRequest(
            server::serverUrl(settings, QStringLiteral("/auth/local/register")), server::Origin::userAction, fields,
            std::nullopt, {},
            [request, completion = std::move(completion)](bool sent, QByteArray body, QString failure) {
                registrationAnswered(request, sent, body, failure, completion);
            },
            server::Delivery::Once);
    });
}

}  // namespace velmora
