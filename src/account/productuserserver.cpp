/*
 * Adapts the server library to the UserServer interface: calls go to the REST client, m_utils, the
 * utilities or the device manager, and answers are reshaped into the interface's own types before
 * done runs. Failures reach the caller as values: a flag, a text or an empty optional. The
 * server's address comes from a ServerSettings built afresh from m_defaults at each use.
 */
#include "account/productuserserver.h"

#include "account/velmorauser.h"
#include "server/errorbodies.h"
#include "server/reachabilitymanager.h"
#include "server/restclient.h"
#include "server/serverservices.h"
#include "server/serversettings.h"
#include "server/opendevicemanager.h"
#include "server/serverutilities.h"

#include <QJsonObject>

namespace velmora {

// The lambda holds the reachability object by reference and asks it at each call, so m_utils gets
// the flag of that moment, not the one at construction. isUserRecord() is static, so its address
// can be handed over without an object.
ProductUserServer::ProductUserServer(server::ServerServices& services, const UserDefaults& defaults,
                                     const server::AccessTokenSource& tokens, const SignedInState& signedIn)
    : m_services(services)
    , m_defaults(defaults)
    , m_utils(server::ServerUtilsServices{
          services.rest(), tokens, signedIn, services.devices(), services.checksumKey(),
          [&reachability = services.reachability()] { return reachability.reachableFlag(); }, &isUserRecord})
{
}

// Runs the full parse of VelmoraUser and keeps only whether it succeeded.
bool ProductUserServer::isUserRecord(const QByteArray& body) { return bool(VelmoraUser::fromJsonData(body)); }

bool ProductUserServer::isConfigured() const { return bool(server::ServerSettings(m_defaults).baseUrl()); }

void ProductUserServer::loadCurrentUser(const QString& accessToken, std::function<void(HttpAnswer)> done)
{
    // The token sent is the caller's argument, not one taken from the token source given to the
    // constructor.
    const server::HeaderList headers{{"Authorization", "Bearer " + accessToken.toUtf8()}};
    m_services.rest().executeHTTPCall(
        server::serverUrl(server::ServerSettings(m_defaults), QStringLiteral("users/me")), server::Origin::background,
        QStringLiteral("GET"),
        headers, std::nullopt,
        [done = std::move(done)](std::optional<QByteArray> body, std::optional<server::RestError> error) {
            HttpAnswer answer;
            if (error) {
                answer.failed = true;
                answer.cancelled = error->isCancelled();
                // Only a Status error passes its code on; every other kind gives 0, so its number
                // cannot be mistaken for a status.
                answer.errorCode = error->kind == server::RestError::Kind::Status ? error->code : 0;
                answer.errorText = error->description;
            } else {
                // A missing body without an error becomes an empty one.
                answer.body = body.value_or(QByteArray());
            }
            done(std::move(answer));
        });
}

void ProductUserServer::updateUserDetails(const QVariantMap& values,
                                          std::function<void(bool updated, QString message)> done)
{
    m_utils.updateUserDetails(values, server::Origin::background,
                              [done = std::move(done)](std::optional<QByteArray>, bool updated, QString text) {
                                  // The reply's body is dropped here; only the flag and the text
                                  // go on.
                                  done(updated, std::move(text));
                              });
}

void ProductUserServer::getCountry(std::function<void(std::optional<QVariantMap> answer)> done)
{
    m_services.utilities().getCountry([done = std::move(done)](std::optional<QJsonObject> answer) {
        // No answer stays nullopt and an empty object becomes an empty map, so the caller can tell
        // them apart.
        done(answer ? std::optional<QVariantMap>(answer->toVariantMap()) : std::nullopt);
    });
}

std::optional<QMap<QString, QString>> ProductUserServer::errorMessagesByID(const QByteArray& body) const
{
    return server::getErrorMessagesByID(body);
}

QString ProductUserServer::getOpenDeviceAccessToken() { return m_services.devices().getOpenDeviceAccessToken(); }

}  // namespace velmora
