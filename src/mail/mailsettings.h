#pragma once
// The mail service's settings in the standard user defaults. There are no built-in credentials: without an
// access key id and a secret the sender refuses at once.
#include <QString>

namespace velmora {

class UserDefaults;

namespace mailsettings {

inline const QString kAccessKeyId = QStringLiteral("SES_ACCESS_KEY_ID");
// Also the name of the keychain entry, which wins over the settings file.
inline const QString kSecretAccessKey = QStringLiteral("SES_SECRET_ACCESS_KEY");
inline const QString kRegion = QStringLiteral("SES_REGION");
inline const QString kEndpoint = QStringLiteral("SES_ENDPOINT");

inline const QString kDefaultRegion = QStringLiteral("eu-west-2");

QString region(const UserDefaults& defaults);
// The configured endpoint, else the region's default "https://email.<region>.amazonaws.com".
QString endpoint(const UserDefaults& defaults);

}  // namespace mailsettings
}  // namespace velmora
