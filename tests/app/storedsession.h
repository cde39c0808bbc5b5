#pragma once
// What a test writes into the real program's settings before it starts: the product-server double's
// addresses and keys, and a session of one of the double's users (as an earlier run would have left it).
#include "support/productserverdouble.h"

#include <QFile>
#include <QSettings>
#include <QString>

#include <stdexcept>

namespace velmora::testsupport {

inline void writeDoubleSettings(QSettings& settings, const DoubleUrls& urls)
{
    settings.setValue("HAVE_TRIGGERD_ONBOARD_FLOW", true);
    settings.setValue("NETWORK_TIMER_SCALE", 0.05);
    settings.setValue("SERVER_BASE_URL", QString::fromStdString(urls.base));
    settings.setValue("PUBLIC_IP_SERVICE_URL", QString::fromStdString(urls.echo));
    settings.setValue("REACHABILITY_PROBE_URL", QString::fromStdString(urls.probe));
    settings.setValue("GEOLOCATION_SERVICE_URL", QString::fromStdString(urls.geo));
    settings.setValue("GEOLOCATION_API_KEY", QString::fromLatin1(fixture::geoKey));
    settings.setValue("REQUEST_CHECKSUM_KEY", QString::fromLatin1(fixture::checksumKey));
}

// The account fixture's record as one of the double's users. Without it no session can be stored: the
// test stops rather than leave a stored user the program cannot read.
inline QByteArray storedUser(const std::string& id, const std::string& email, bool confirmed)
{
    QFile file(QString::fromStdString(sourceDir()) + "/tests/account/fixtures/user_full.json");
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the account fixture cannot be read: " + file.fileName().toStdString());
    nlohmann::json user = nlohmann::json::parse(file.readAll().toStdString());
    user["_id"] = id;
    user["id"] = id;
    user["email"] = email;
    user["username"] = email;
    user["confirmed"] = confirmed;
    user["blocked"] = false;
    user.erase("newemailforchange");
    return QByteArray::fromStdString(user.dump());
}

// A hand-made file holds the token; the program moves it to the secret store.
inline void writeSession(QSettings& settings, const std::string& id, const std::string& email, const std::string& token,
                         bool confirmed)
{
    settings.setValue("RESPONSE_ID", QString::fromStdString(token));
    settings.setValue("LOGGED_IN_USER_USER_ID", QString::fromStdString(id));
    settings.setValue("USER_ID", QString::fromStdString(id));
    settings.setValue("LOGGED_IN_USERNAME", QString::fromStdString(email));
    settings.setValue("LOGGED_IN_USER_DATA", storedUser(id, email, confirmed));
}

}  // namespace velmora::testsupport
