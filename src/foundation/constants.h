#pragma once
#include <QColor>
#include <QString>

namespace velmora {

// Names of the notifications that pass between the parts of the program.
namespace notifications {
inline const QString StatsCalculated = QStringLiteral("Stats_Calculated_Notification");
inline const QString LoginScreenBackButtonPressed = QStringLiteral("LoginScreenBackButtonPressedNotification");
inline const QString RegisterScreenLoginWithEmailButtonPressed =
    QStringLiteral("RegisterScreenLoginWithEmailButtonPressedNotification");
inline const QString EmailVerificationSuccessful = QStringLiteral("EmailVerificationSuccessful");
inline const QString UserDidLogout = QStringLiteral("UserDidLogoutNotification");
inline const QString UserDidDoneWorkflow = QStringLiteral("UserDidDoneWorkflowNotification");
inline const QString InvitationStatus = QStringLiteral("InvitationStatus");
inline const QString UserStateDidChange = QStringLiteral("UserStateDidChangeNotification");
// Posted by the account service at every change of sign-in (a Sign Out, a sign-in the server ended, another
// sign-in), just before the UserStateDidChange of that change: whatever a screen or form holds of the
// sign-in it was opened in starts fresh on it.
inline const QString SignInDidChange = QStringLiteral("SignInDidChangeNotification");
inline const QString DidLoadCountry = QStringLiteral("DidLoadCountryNotification");
inline const QString UserEnterpriseStateDidChange = QStringLiteral("UserEnterpriseStateDidChangeNotification");
// Posted by a database manager (the object) whose file could not be written at start once it can be.
inline const QString DatabaseBecameWritable = QStringLiteral("DatabaseBecameWritableNotification");
// Posted by the live channel each time the server has authorised a connection (also after a reconnection).
inline const QString LiveChannelAuthorized = QStringLiteral("LiveChannelAuthorizedNotification");
}  // namespace notifications

// The format of stored and sent day texts.
inline const QString defaultDateFormat = QStringLiteral("yyyy-MM-dd");

// The product server's base address: the setting "SERVER_BASE_URL" (empty: no server configured).
QString serverBaseURL();

// The three level colours ("low.value.bar.color", "medium.value.bar.color", "high.value.bar.color").
QColor lowValueBarColor();
QColor mediumValueBarColor();
QColor highValueBarColor();
// Any named colour of the program's palette; an unknown name gives an invalid colour.
QColor namedColor(const QString& name);

}  // namespace velmora
