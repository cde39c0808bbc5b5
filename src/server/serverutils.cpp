#include "server/serverutils.h"

#include "foundation/log.h"
#include "foundation/redact.h"
#include "foundation/signedinstate.h"
#include "server/accesstokensource.h"
#include "server/checksumkey.h"
#include "server/errorbodies.h"
#include "server/opendevicemanager.h"
#include "server/requestchecksum.h"
#include "server/requestertimezone.h"
#include "server/restclient.h"
#include "server/serverutilities.h"

#include <QBuffer>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora::server {

namespace {

const QString kNoUserDetails = QStringLiteral("no user details found.");
const QString kNoInternetAccess = QStringLiteral("Unable to send email, may be no internet access.");
const QString kProfileImageFailed = QStringLiteral("Unable to update profile image, please try again.");

// The server's message for a log line, redacted, never the answer itself: an answer about the user holds the
// user's e-mail address, name and company, and the log goes out with feedback.
QString answerMessage(const std::optional<QByteArray>& body)
{
    const QString message = getErrorMessage(body);
    return message.isEmpty() ? QStringLiteral("no message") : redact::redactedText(message);
}

std::optional<QJsonObject> jsonObject(const std::optional<QByteArray>& body)
{
    if (!body)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*body);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QByteArray> pngBytes(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

// The signed-in user's token and id, when both are there.
std::optional<std::pair<QString, QString>> signedInUser(const AccessTokenSource& tokens, const SignedInState& signedIn)
{
    const auto token = tokens.accessToken();
    const auto userId = signedIn.loggedInUserId();
    if (!token || token->isEmpty() || !userId || userId->isEmpty())
        return std::nullopt;
    return std::make_pair(*token, *userId);
}

}  // namespace

ServerUtils::ServerUtils(ServerUtilsServices services) : m_services(std::move(services)) {}

void ServerUtils::updateUserDetails(const std::optional<QVariantMap>& dataToUpdate, Origin origin,
                                    UpdateCompletion completion) const
{
    if (m_services.reachable && !m_services.reachable()) {
        LOG_ERROR("internet is not available");
        completion(std::nullopt, false, kOfflineMessage);
        return;
    }
    const auto user = signedInUser(m_services.tokens, m_services.signedIn);
    if (!user) {
        LOG_ERROR("No user details are present in cache so not loading user from server.");
        completion(std::nullopt, false, kNoUserDetails);
        return;
    }
    const ServerSettings settings(m_services.client.defaults());
    const HeaderList headers{{"Authorization", "Bearer " + user->first.toUtf8()}};
    m_services.client.executeHTTPCall(
        serverUrl(settings, QStringLiteral("users"), {user->second}), origin, QStringLiteral("PUT"), headers,
        dataToUpdate,
        [isUserRecord = m_services.isUserRecord, completion = std::move(completion)](std::optional<QByteArray> body,
                                                                                      std::optional<RestError> error) {
            if (error) {
                LOG_ERROR(QStringLiteral("Unable to update user details, received error is: ") + error->description);
                completion(std::nullopt, false, error->description);
                return;
            }
            if (body && isUserRecord && isUserRecord(*body)) {
                completion(body, true, QStringLiteral("Updated profile details."));
                return;
            }
            completion(body, false, getErrorMessage(body));
        });
}

void ServerUtils::checkIfEmailIsAlreadyTaken(const QString& emailID, Completion completion) const
{
    sendEmailRequest(EmailRequest::Check, emailID, std::move(completion));
}

void ServerUtils::sendAccountConfirmationEmailAgain(const QString& emailID, Completion completion) const
{
    // The resend looks at reachability before anything else; the check fetches the address first.
    if (m_services.reachable && !m_services.reachable()) {
        LOG_ERROR("internet is not available");
        completion(false, kOfflineMessage);
        return;
    }
    sendEmailRequest(EmailRequest::Resend, emailID, std::move(completion));
}

void ServerUtils::sendEmailRequest(EmailRequest which, const QString& emailID, Completion completion) const
{
    const RestClient& client = m_services.client;
    const ServerSettings settings(client.defaults());
    const auto url = serverUrl(settings, which == EmailRequest::Check ? QStringLiteral("auth/check-email")
                                                                       : QStringLiteral("auth/resend-email-confirmation"));
    const auto echo = settings.publicIpServiceUrl();
    const auto key = m_services.checksumKey.value();
    const QString missing = !url ? url.error : !echo ? echo.error : !key ? key.error : QString();
    if (!missing.isEmpty()) {
        completion(false, serverNotSetUpFor(missing));
        return;
    }

    const auto services = m_services;
    client.utilities().getPublicIPAddress([which, services, url, emailID, key = *key,
                                           completion = std::move(completion)](std::optional<QString> publicIp) {
        if (!publicIp || (services.reachable && !services.reachable())) {
            LOG_ERROR("internet is not available");
            completion(false, kOfflineMessage);
            return;
        }
        const QString deviceToken = services.devices.getOpenDeviceAccessToken();
        const QVariantMap body{{QStringLiteral("email"), emailID},
                               {QStringLiteral("accesstoken"), deviceToken},
                               {QStringLiteral("checksum"), requestChecksum(emailID, deviceToken, *publicIp, key)}};
        if (which == EmailRequest::Check)
            LOG_DEBUG("Sending request to check email existence");
        else
            LOG_DEBUG("Sending resend email request");

        // Asking whether an address is free changes nothing; sending the e-mail again is the user's request.
        const Origin origin = which == EmailRequest::Check ? Origin::background : Origin::userAction;
        services.client.postRequestTo(url, origin, body, [which, completion](std::optional<QByteArray> reply,
                                                                      std::optional<RestError> error) {
            if (error) {
                if (error->kind != RestError::Kind::Transport) {
                    completion(false, error->description);
                    return;
                }
                LOG_ERROR((which == EmailRequest::Check ? QStringLiteral("email existence check got failed: ")
                                                        : QStringLiteral("Resending confirmation got failed: ")) +
                          error->description);
                completion(false, kNoInternetAccess);
                return;
            }
            const auto object = jsonObject(reply);
            if (which == EmailRequest::Check) {
                if (object && object->contains(QStringLiteral("ok"))) {
                    LOG_INFO("Email does not exist on our server...");
                    completion(true, QStringLiteral("Email sent!"));
                    return;
                }
                LOG_ERROR(QStringLiteral("Email check failed, received response is: ") + answerMessage(reply));
                completion(false, getErrorMessage(reply));
                return;
            }
            if (!object) {
                LOG_ERROR(QStringLiteral("Unable to convert resonse to JSON....") + answerMessage(reply));
                completion(false, getErrorMessage(reply));
                return;
            }
            const QJsonValue sent = object->value(QStringLiteral("sent"));
            if (sent.isBool() && sent.toBool()) {
                LOG_INFO("Account verification email sent!!");
                completion(true, QStringLiteral("Email sent!!"));
                return;
            }
            LOG_ERROR(QStringLiteral("Unable to send account confirmation email, received response is - ") +
                      answerMessage(reply));
            const QJsonValue message = object->value(QStringLiteral("message"));
            if (message.isString() && message.toString() == QLatin1String("already.confirmed"))
                completion(false, QStringLiteral("Unable to send email, already confirmed."));
            else
                completion(false, QStringLiteral("Unable to send email, please try again."));
        }, Delivery::MayRepeat, StoredToken::IfSignedIn);
    });
}

void ServerUtils::uploadProfileImage(const QImage& image, Completion completion) const
{
    if (m_services.reachable && !m_services.reachable()) {
        LOG_ERROR("internet is not available");
        completion(false, kOfflineMessage);
        return;
    }
    const auto user = signedInUser(m_services.tokens, m_services.signedIn);
    if (!user) {
        LOG_ERROR("No user details are present in cache so not loading user from server.");
        completion(false, kNoUserDetails);
        return;
    }
    const auto png = pngBytes(image);
    if (!png) {
        LOG_ERROR("Error: Unable to update profile image - the picture cannot be written as PNG");
        completion(false, kProfileImageFailed);
        return;
    }
    const HeaderList headers{{"Authorization", "Bearer " + user->first.toUtf8()},
                             {"RequesterTimeZone", requesterTimeZone().toUtf8()}};
    const ServerSettings settings(m_services.client.defaults());
    m_services.client.executeMultiplartDataRequest(
        serverUrl(settings, QStringLiteral("users/update-profile-image"), {user->second}), Origin::userAction,
        QVariantMap(),
        MultipartFile{QStringLiteral("profile_img"), *png}, headers,
        [completion = std::move(completion)](bool success, QByteArray body, QString failure) {
            if (!success) {
                LOG_ERROR(QStringLiteral("Http call failed, unable to update profile image - ") + failure);
                completion(false, failure);
                return;
            }
            if (const auto ok = OKJsonResponseObject::decode(body); ok && ok->ok) {
                completion(true, QStringLiteral("Updated profile image."));
                return;
            }
            LOG_ERROR(QStringLiteral("Error: Unable to update profile image - ") + answerMessage(body));
            const QString serverText = getErrorMessage(body);
            completion(false, serverText.isEmpty() ? kProfileImageFailed : serverText);
        });
}

}  // namespace velmora::server
