#pragma once
// The one live channel to the product server: connects with the user's access token or the device
// token, joins the user's room on every "authorized", sends the uploads and the screens' requests, and
// hands what the server pushes on the channel to the dispatcher. A connection the server has not
// authorised within a few acknowledgement waits is given up and reopened after a back-off; nothing is
// sent into it meanwhile. Lives on the main thread; the connection status and the upload emits may come
// from any thread.
#include "foundation/clock.h"
#include "foundation/signedinstate.h"
#include "server/channeldispatcher.h"
#include "server/channelmessage.h"
#include "server/socketioclient.h"
#include "server/uploadchannel.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace velmora {

class AccountChannel;
class Executor;
namespace server {
class AccessTokenSource;
}

// What the channel reads of the server access: where the server is and the device's identity.
struct ChannelAccess {
    // The product server's base URL; nothing when none is configured or it is not allowed (the access
    // layer has logged why).
    std::function<std::optional<QUrl>()> baseUrl;
    std::function<std::optional<QString>()> deviceId;
    std::function<std::optional<QString>()> deviceToken;
    // The user's access token and its sign-in; told when the server refuses a connection made with it, and
    // asked whether it did before one is made. Nothing: no user's connection is made. Outlives the channel.
    server::AccessTokenSource* tokens = nullptr;
};

class VelmoraSocketManager final : public UploadChannel {
public:
    static constexpr const char* channelName = "Velmora";
    // How many acknowledgement waits the server has to authorise a new connection.
    static constexpr int authorizationAckWaits = 3;

    VelmoraSocketManager(Clock& clock, Executor& mainQueue, std::shared_ptr<const SignedInState> signedIn,
                         AccountChannel& account, ChannelAccess access, NotificationCenter& notifications);
    ~VelmoraSocketManager() override;
    VelmoraSocketManager(const VelmoraSocketManager&) = delete;
    VelmoraSocketManager& operator=(const VelmoraSocketManager&) = delete;

    void setUploadReplies(UploadReplies* replies) { m_dispatcher.setUploadReplies(replies); }
    // For the next connection.
    void setClientOptions(SocketIoClient::Options options) { m_clientOptions = options; }
    const SocketIoClient::Options& clientOptions() const { return m_clientOptions; }

    // Configures with the access token ("user"); does not subscribe.
    void connectWithAuthorizationToken();
    // Configures with the device token ("device"); does not subscribe.
    void connectWithSemiPublicToken();
    // Closes and drops the current connection and makes the connection parameters for the next one.
    void configureSocketManager(const QString& token, const QString& tokenType);
    // Opens a connection with the configured parameters; its "authorized" joins `channel`.
    void subscribeTo(const QString& channel);
    // Closes and forgets the current connection (sign-out, confirmation).
    void dropSocket();
    // The device registration succeeded: a channel that waits for a device id, or for its next attempt,
    // is asked for at once. Main thread.
    void deviceRegistered();

    // Any thread. The completion runs on the main thread, only with an ack whose first item is an object.
    void sendDataToServerAtEvent(const QString& event, std::optional<Json> data,
                                 std::function<void(const Json& ack)> completion);
    // As sendDataToServerAtEvent, for `userId`'s rows: dropped when the connection no longer carries that user.
    void sendUpload(const QString& userId, const QString& event, const Json& data,
                    std::function<void(const Json& ack)> completion) override;
    void sendActiveTeamMembersRequest(const QString& teamId, const QString& userId, const QString& memberId);
    void sendScreenSwitchedCommand(const QString& screename, const QVariantMap& data = {});
    void joinRoomOnChannel(const QString& channel, const Json& data);

    // Any thread: a connection is up and the server has authorised it.
    bool isConnected() const { return m_connectionAuthorized.load(); }
    // After a wake from sleep: a dead connection is noticed within pingTimeout.
    void didWake();

    // The connect URL for a base URL and the four parameters; nothing for a base URL that is neither
    // https nor http on a loopback host.
    static std::optional<QUrl> socketUrl(const QUrl& base, const QString& token, const QString& tokenType,
                                         const QString& email, const QString& deviceId);
    bool isChannelConnected() const override { return isConnected(); }
    std::optional<QString> connectedUserId() const override;

    // For tests: the current connection, if any.
    SocketIoClient* client() const { return m_client.get(); }

private:
    // The sign-in a connection carries (the user's token and its generation) and whose rows it takes; a
    // connection made with the device's token carries none.
    struct CarriedSignIn {
        SignIn signIn;
        std::optional<QString> user;
    };
    void handleEvent(const std::string& name, Json items);
    void send(const QString& event, std::optional<Json> data, std::optional<QString> carriedUser,
              std::function<void(const Json& ack)> completion);
    void setConnectionSignIn(std::optional<CarriedSignIn> signIn);
    QString connectionToken() const;
    void awaitAuthorization();
    void joinOnAuthorized(const QString& channel);
    bool isAuthorized() const { return m_signedIn->isAuthorized(); }

    Clock& m_clock;
    Executor& m_mainQueue;
    std::shared_ptr<const SignedInState> m_signedIn;
    AccountChannel& m_account;
    ChannelAccess m_access;
    ChannelDispatcher m_dispatcher;
    NotificationCenter& m_notifications;
    SocketIoClient::Options m_clientOptions;

    std::optional<QUrl> m_configuredUrl;  // the "manager": parameters of the next connection
    std::optional<CarriedSignIn> m_configuredSignIn;  // what the next connection carries
    std::unique_ptr<SocketIoClient> m_client;  // the "socket"
    QString m_subscribedEmail;
    mutable std::mutex m_connectionMutex;
    std::optional<CarriedSignIn> m_connectionSignIn;  // what m_client carries; read on any thread
    std::optional<QString> m_joinedChannel;  // the one channel handler, once JoinRoom went out
    std::atomic<bool> m_connectionAuthorized{false};
    TimerPtr m_authorizationTimer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace velmora
