#pragma once
// What the account service needs of the layers around it: the product server's REST calls and side
// services, the live channel, and the shell (loader, local notifications, the teams screen). app/ hands in
// the real ones; tests hand in doubles.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace velmora {

// The answer to a status-checked request: a body for HTTP 200; otherwise an error whose code is the HTTP
// status (0 for a transport failure: no network, time-out, refused connection).
struct HttpAnswer {
    std::optional<QByteArray> body;
    bool failed = false;
    int errorCode = 0;
    QString errorText;
    bool cancelled = false;  // the sign-in ended before the answer: nothing of it is acted on
};

class UserServer {
public:
    virtual ~UserServer() = default;
    // False when no product server is set up; then nothing is sent.
    virtual bool isConfigured() const = 0;
    // GET users/me with "Authorization: Bearer <token>". Completes once, on any thread.
    virtual void loadCurrentUser(const QString& accessToken, std::function<void(HttpAnswer)> done) = 0;
    // PUT users/<LOGGED_IN_USER_USER_ID> with the values: the program's own update of the record, never
    // something the user asked for. Completes once, on any thread, with whether the server took it and the
    // outcome's text.
    virtual void updateUserDetails(const QVariantMap& values,
                                   std::function<void(bool updated, QString message)> done) = 0;
    // The IP-geolocation look-up: the answer object, or nothing when it failed or was no object.
    virtual void getCountry(std::function<void(std::optional<QVariantMap> answer)> done) = 0;
    // The validation messages of an error body, id to text; nothing when the body holds none.
    virtual std::optional<QMap<QString, QString>> errorMessagesByID(const QByteArray& body) const = 0;
    // The device token while fresh; otherwise "" after starting a device registration.
    virtual QString getOpenDeviceAccessToken() = 0;
};

// The live channel, as the account service drives it. Called on the main thread only.
class LiveChannel {
public:
    virtual ~LiveChannel() = default;
    virtual void connectWithAuthorizationToken() = 0;
    virtual void connectWithSemiPublicToken() = 0;
    virtual void subscribeTo(const QString& channel) = 0;
    // Closes the connection and stops its reconnecting.
    virtual void dropSocket() = 0;
};

class AccountShell {
public:
    virtual ~AccountShell() = default;
    virtual void showLoader() = 0;
    virtual void hideLoader() = 0;
    // A local notification through the shell's notification service; `title` empty: the text alone.
    virtual void showNotification(const QString& text, const QString& title, const QString& type) = 0;
    // One team's live statistics for the teams screen, when it exists.
    virtual void didReceiveTeamStats(const QVariantMap& stats) = 0;
};

}  // namespace velmora
