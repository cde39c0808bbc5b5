#pragma once
// Names under which the session is kept: the access token in the secret store, the rest in the standard
// user defaults.
#include <QString>

namespace velmora::sessionkeys {

// The access token: a secret-store entry (an older build kept it in the settings file).
inline const QString accessToken = QStringLiteral("RESPONSE_ID");
// A secret-store entry beside the token: the stored sign-in ended (EndedSignIn), so the next start loads it
// ended.
inline const QString signInEnd = QStringLiteral("RESPONSE_ID_ENDED");
inline const QString loggedInUserId = QStringLiteral("LOGGED_IN_USER_USER_ID");
// The last signed-in user's identifier; it outlives sign-out.
inline const QString userId = QStringLiteral("USER_ID");
inline const QString loggedInUsername = QStringLiteral("LOGGED_IN_USERNAME");
// The user record's JSON, as a data value.
inline const QString loggedInUserData = QStringLiteral("LOGGED_IN_USER_DATA");
// The teams feature's membership cache, removed with the session.
inline const QString teamInfo = QStringLiteral("TeamInfo");
// The user's country code; it outlives sign-out.
inline const QString countryCode = QStringLiteral("Country_Code");

}  // namespace velmora::sessionkeys
