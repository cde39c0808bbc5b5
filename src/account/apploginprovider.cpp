#include "account/apploginprovider.h"

#include "foundation/knownsecrets.h"
#include "foundation/log.h"
#include "server/errorbodies.h"
#include "server/restclient.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

namespace velmora {

namespace {

std::optional<server::MultipartFile> pictureFile(const UserInfo& info)
{
    if (!info.profileImage || info.profileImage->isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(50);
    if (!writer.write(*info.profileImage)) {
        LOG_ERROR("The chosen picture cannot be written; the registration goes without it");
        return std::nullopt;
    }
    return server::MultipartFile{QFileInfo(info.profileImageURL.value_or(QString())).fileName(), bytes};
}

}  // namespace

AppLoginProvider::AppLoginProvider(const server::RestClient& client) : m_client(client) {}

QVariantMap AppLoginProvider::registrationFields(const UserInfo& info)
{
    QVariantMap fields;
    if (info.userName) {
        fields.insert(QStringLiteral("email"), *info.userName);
        fields.insert(QStringLiteral("username"), *info.userName);
    }
    if (info.password)
        fields.insert(QStringLiteral("password"), *info.password);
    if (info.fullName)
        fields.insert(QStringLiteral("fullname"), *info.fullName);
    fields.insert(QStringLiteral("sendoffers"), info.sendNewsletter);
    fields.insert(QStringLiteral("velmoraauthtype"), QStringLiteral("velmora"));
    return fields;
}

RegisterResult AppLoginProvider::registrationResult(bool sent, const QByteArray& body, const QString& failure)
{
    if (!sent)
        return RegisterResult::failure(failure);
    auto reply = UserJsonResponseObject::fromJsonData(body);
    if (reply)
        return RegisterResult::success(std::move(*reply.record));
    LOG_ERROR(QStringLiteral("Unable to create user object: ") + reply.error);
    return RegisterResult::failure(server::getErrorMessage(body));
}

LoginResult AppLoginProvider::loginResult(const std::optional<QByteArray>& body, const QString& transportError)
{
    if (!body)
        return LoginResult::failure(transportError);
    auto reply = UserJsonResponseObject::fromJsonData(*body);
    if (reply)
        return LoginResult::success(std::move(*reply.record));
    return LoginResult::failure(server::getErrorMessage(body));
}

void AppLoginProvider::registerUser(Completion completion)
{
    if (!userInfo) {
        completion(RegisterResult::failure(kMissingUserInfoMessage));
        return;
    }
    if (userInfo->password)
        redact::rememberSecret(*userInfo->password);
    const server::ServerSettings settings(m_client.defaults());
    m_client.executeMultiplartDataRequest(
        server::serverUrl(settings, QStringLiteral("/auth/local/register")), server::Origin::userAction,
        registrationFields(*userInfo),
        pictureFile(*userInfo), {},
        [completion = std::move(completion)](bool success, QByteArray body, QString failure) {
            completion(registrationResult(success, body, failure));
        },
        server::Delivery::Once);
}

void AppLoginProvider::login(LoginCompletion completion)
{
    redact::rememberSecret(password);
    const QVariantMap body{{QStringLiteral("identifier"), email}, {QStringLiteral("password"), password}};
    const server::ServerSettings settings(m_client.defaults());
    m_client.postRequestTo(server::serverUrl(settings, QStringLiteral("/auth/local")), server::Origin::userAction, body,
                           [completion = std::move(completion)](std::optional<QByteArray> reply,
                                                                std::optional<server::RestError> error) {
                               completion(loginResult(reply, error ? error->description : QString()));
                           },
                           server::Delivery::MayRepeat, server::StoredToken::Never);
}

void AppLoginProvider::processRegistratoinAndLoginForSocialLogins(std::shared_ptr<const UserInfo>, Completion) {}

}  // namespace velmora
