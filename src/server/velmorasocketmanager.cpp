#include "server/velmorasocketmanager.h"

#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "foundation/redact.h"
#include "server/accesstokensource.h"
#include "server/accountchannel.h"
#include "server/jsonvariant.h"
#include "server/serversettings.h"


namespace velmora {

namespace {

QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

}  // namespace

VelmoraSocketManager::VelmoraSocketManager(Clock& clock, Executor& mainQueue,
                                           std::shared_ptr<const SignedInState> signedIn, AccountChannel& account,
                                           ChannelAccess access, NotificationCenter& notifications)
    : m_clock(clock)
    , m_mainQueue(mainQueue)
    , m_signedIn(std::move(signedIn))
    , m_account(account)
    , m_access(std::move(access))
    , m_dispatcher(account, nullptr, notifications)
    , m_notifications(notifications)
{
}

VelmoraSocketManager::~VelmoraSocketManager()
{
    *m_alive = false;
    if (m_client)
        m_client->close();
}

std::optional<QUrl> VelmoraSocketManager::socketUrl(const QUrl& base, const QString& token, const QString& tokenType,
                                                    const QString& email, const QString& deviceId)
{
    QUrl url = base;
    const QString scheme = base.scheme().toLower();
    if (scheme == QLatin1String("https"))
        url.setScheme(QStringLiteral("wss"));
    else if (scheme == QLatin1String("http") && server::isLoopbackHost(base))
        url.setScheme(QStringLiteral("ws"));
    else
        return std::nullopt;
    QString path = base.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("socket.io/"));
    url.setFragment(QString());
    const QString query = QStringLiteral("transport=websocket&authorization=") + encoded(token)
        + QStringLiteral("&tokentype=") + encoded(tokenType) + QStringLiteral("&email=") + encoded(email)
        + QStringLiteral("&deviceID=") + encoded(deviceId);
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

void VelmoraSocketManager::connectWithAuthorizationToken()
{
    const SignIn signIn = m_access.tokens ? m_access.tokens->currentSignIn() : SignIn{};
    if (signIn.token.isEmpty()) {
        LOG_ERROR("VelmoraSocketManager: access token not found, no further processing....");
        return;
    }
    if (m_access.tokens->isRefused(signIn.token)) {
        dropSocket();
        m_configuredUrl.reset();
        LOG_INFO("VelmoraSocketManager: the server has refused the access token, not connecting....");
        return;
    }
    configureSocketManager(signIn.token, QStringLiteral("user"));
    // The access token is the signed-in user's: a connection made with it carries that user's sign-in.
    if (m_configuredUrl)
        m_configuredSignIn = CarriedSignIn{signIn, m_signedIn->loggedInUserId()};
    LOG_INFO("VelmoraSocketManager: connected with user access token....");
}

void VelmoraSocketManager::connectWithSemiPublicToken()
{
    const auto token = m_access.deviceToken ? m_access.deviceToken() : std::nullopt;
    if (!token || token->isEmpty()) {
        LOG_ERROR("VelmoraSocketManager: device token not found, no further processing....");
        return;
    }
    configureSocketManager(*token, QStringLiteral("device"));
    LOG_INFO("VelmoraSocketManager: connected with device token....");
}

void VelmoraSocketManager::configureSocketManager(const QString& token, const QString& tokenType)
{
    dropSocket();
    m_configuredUrl.reset();
    m_configuredSignIn.reset();
    const auto email = m_account.signedInEmail().value_or(QString());
    const auto deviceId = m_access.deviceId ? m_access.deviceId() : std::nullopt;
    if (!deviceId || deviceId->isEmpty()) {
        LOG_WARNING("VelmoraSocketManager: no device id yet, not connecting....");
        return;
    }
    const auto base = m_access.baseUrl ? m_access.baseUrl() : std::nullopt;
    if (!base)
        return;  // the access layer said why
    m_configuredUrl = socketUrl(*base, token, tokenType, email, *deviceId);
    if (!m_configuredUrl)
        LOG_ERROR(QStringLiteral("VelmoraSocketManager: refusing the unencrypted server address ")
                  + base->toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
}

void VelmoraSocketManager::subscribeTo(const QString& channel)
{
    const auto email = m_account.signedInEmail();
    if (!email || email->isEmpty()) {
        LOG_ERROR(QStringLiteral("Unable to subscribe to channel ") + channel
                  + QStringLiteral(" as user name is not present..."));
        return;
    }
    if (m_client)
        dropSocket();
    if (!m_configuredUrl) {
        LOG_ERROR("VelmoraSocketManager: no connection is configured, so not subscribing....");
        return;
    }
    LOG_DEBUG("VelmoraSocketManager: creating the connection....");
    m_subscribedEmail = *email;
    m_client = std::make_unique<SocketIoClient>(*m_configuredUrl, m_clock, m_clientOptions);
    setConnectionSignIn(m_configuredSignIn);
    SocketIoClient* client = m_client.get();
    client->onConnected = [this] {
        LOG_DEBUG("VelmoraSocketManager: socket connected....");
        awaitAuthorization();
    };
    client->onDisconnected = [this](const QString& reason) {
        m_connectionAuthorized = false;
        m_authorizationTimer.reset();
        m_joinedChannel.reset();
        LOG_DEBUG(QStringLiteral("VelmoraSocketManager: socket disconnected: ") + reason);
    };
    client->onEvent = [this, channel](const std::string& name, Json items, bool) {
        if (name == "authorized") {
            joinOnAuthorized(channel);
        } else if (name == "unauthorized") {
            // Reconnecting with the same token would be refused again; the next upload cycle asks the
            // account service, which connects with the current token.
            LOG_DEBUG("VelmoraSocketManager: socket not authorized, the server will end it....");
            if (m_client)
                m_client->setReconnects(false);
            // Whether the sign-in itself has ended is found out where the token is kept.
            if (const QString token = connectionToken(); !token.isEmpty())
                m_access.tokens->tokenQuestioned(token);
        } else {
            handleEvent(name, std::move(items));
        }
    };
    client->open();
}

void VelmoraSocketManager::awaitAuthorization()
{
    const TimeInterval wait = authorizationAckWaits * m_clientOptions.ackTimeout;
    m_authorizationTimer = m_clock.schedule(wait, false, [this] {
        if (!m_client || m_connectionAuthorized)
            return;
        LOG_WARNING("VelmoraSocketManager: the server did not authorise the connection in time, reopening it....");
        m_client->abandon(QStringLiteral("not authorised in time"));
    });
}

void VelmoraSocketManager::joinOnAuthorized(const QString& channel)
{
    m_authorizationTimer.reset();
    m_connectionAuthorized = true;
    LOG_DEBUG("VelmoraSocketManager: socket authorized, joining the room....");
    Json payload = Json::object();
    payload["email"] = m_subscribedEmail.toStdString();
    if (const auto deviceId = m_access.deviceId ? m_access.deviceId() : std::nullopt)
        payload["deviceid"] = deviceId->toStdString();
    joinRoomOnChannel(channel, payload);
    // What was asked while the channel was down is asked again by its owners.
    m_notifications.post(notifications::LiveChannelAuthorized, this);
}

void VelmoraSocketManager::deviceRegistered()
{
    if (m_client && m_client->status() != SocketIoClient::Status::NotConnected)
        return;
    LOG_INFO("VelmoraSocketManager: the device is registered, asking for the connection now....");
    m_account.connectSocketForUserState();
}

void VelmoraSocketManager::dropSocket()
{
    m_connectionAuthorized = false;
    m_authorizationTimer.reset();
    m_joinedChannel.reset();
    setConnectionSignIn(std::nullopt);
    if (!m_client)
        return;
    m_client->onDisconnected = nullptr;
    m_client->close();
    m_client.reset();
}

void VelmoraSocketManager::joinRoomOnChannel(const QString& channel, const Json& data)
{
    if (!m_client)
        return;
    m_joinedChannel.reset();
    const VelmoraSocketData envelope{"ok", "join", "", data};
    if (m_client->emitEvent("JoinRoom", Json::array({envelope.toJson()})))
        m_joinedChannel = channel;
}

void VelmoraSocketManager::handleEvent(const std::string& name, Json items)
{
    if (!m_joinedChannel || name != m_joinedChannel->toStdString())
        return;
    m_dispatcher.dispatch(*m_joinedChannel, std::move(items));
}

void VelmoraSocketManager::sendDataToServerAtEvent(const QString& event, std::optional<Json> data,
                                                   std::function<void(const Json& ack)> completion)
{
    send(event, std::move(data), std::nullopt, std::move(completion));
}

void VelmoraSocketManager::sendUpload(const QString& userId, const QString& event, const Json& data,
                                      std::function<void(const Json& ack)> completion)
{
    send(event, data, userId, std::move(completion));
}

void VelmoraSocketManager::send(const QString& event, std::optional<Json> data, std::optional<QString> carriedUser,
                                std::function<void(const Json& ack)> completion)
{
    std::weak_ptr<bool> alive = m_alive;
    m_mainQueue.async([this, alive, event, data = std::move(data), carriedUser = std::move(carriedUser),
                       completion = std::move(completion)]() mutable {
        if (!alive.lock())
            return;
        if (!isAuthorized())
            return;
        if (!m_client) {
            LOG_ERROR("sendDataToServerAtEvent: Invalid socket connection, let's send reconnect command...");
            return;
        }
        if (!m_connectionAuthorized) {
            LOG_DEBUG(QStringLiteral("sendDataToServerAtEvent: ") + event
                      + QStringLiteral(" not sent, the server has not authorised the connection...."));
            return;
        }
        // Built before the user changed: the rows wait for their own user's connection.
        if (carriedUser && connectedUserId() != carriedUser) {
            LOG_INFO(QStringLiteral("sendDataToServerAtEvent: ") + event
                     + QStringLiteral(" not sent, it holds another user's rows than the connection's...."));
            return;
        }
        const VelmoraSocketData envelope{"ok", event.toStdString(), "",
                                         data && data->is_object() ? *data : Json::object()};
        auto onAck = [completion = std::move(completion)](const Json& items) {
            if (completion && items.is_array() && !items.empty() && items.front().is_object())
                completion(items.front());
        };
        if (!m_client->emitEvent(event.toStdString(), Json::array({envelope.toJson()}), std::move(onAck)))
            LOG_DEBUG(QStringLiteral("sendDataToServerAtEvent: ") + event + QStringLiteral(" not sent, not connected...."));
    });
}

std::optional<QString> VelmoraSocketManager::connectedUserId() const
{
    if (!m_connectionAuthorized)
        return std::nullopt;
    std::lock_guard lock(m_connectionMutex);
    // A connection of a sign-in that has ended or changed since carries nobody's rows.
    if (!m_connectionSignIn || !m_access.tokens->isCurrent(m_connectionSignIn->signIn))
        return std::nullopt;
    return m_connectionSignIn->user;
}

QString VelmoraSocketManager::connectionToken() const
{
    std::lock_guard lock(m_connectionMutex);
    return m_connectionSignIn ? m_connectionSignIn->signIn.token : QString();
}

void VelmoraSocketManager::setConnectionSignIn(std::optional<CarriedSignIn> signIn)
{
    if (signIn && signIn->user && signIn->user->isEmpty())
        signIn->user.reset();
    std::lock_guard lock(m_connectionMutex);
    m_connectionSignIn = std::move(signIn);
}

void VelmoraSocketManager::sendActiveTeamMembersRequest(const QString& teamId, const QString& userId,
                                                        const QString& memberId)
{
    if (!isAuthorized()) {
        LOG_DEBUG("unable to send active member as user is not logged in..");
        return;
    }
    if (!m_client) {
        LOG_ERROR("sendActiveTeamMembersRequest: Invalid socket connection, let's send reconnect command...");
        return;
    }
    if (!m_connectionAuthorized) {
        LOG_DEBUG("sendActiveTeamMembersRequest: not sent, the server has not authorised the connection....");
        return;
    }
    Json payload = Json::object();
    payload["team_id"] = teamId.toStdString();
    payload["user_id"] = userId.toStdString();
    payload["member_id"] = memberId.toStdString();
    payload["reporting_date"] = m_clock.nowDateTime().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    if (const auto deviceId = m_access.deviceId ? m_access.deviceId() : std::nullopt)
        payload["device_id"] = deviceId->toStdString();
    const VelmoraSocketData envelope{"ok", "GetTeamStatsRequest", "", payload};
    m_client->emitEvent("GetTeamStatsRequest", Json::array({envelope.toJson()}));
}

void VelmoraSocketManager::sendScreenSwitchedCommand(const QString& screename, const QVariantMap& data)
{
    if (!isAuthorized()) {
        LOG_INFO("Not sending ViewSwitched event to server, user is not logged in....");
        return;
    }
    if (!m_client || !m_connectionAuthorized) {
        LOG_ERROR("ScreenSwitchEvent: socket no longer connected so not sending event..");
        return;
    }
    Json payload = Json::object();
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.value().isValid())
            payload[it.key().toStdString()] = toJson(it.value());
    if (const auto deviceId = m_access.deviceId ? m_access.deviceId() : std::nullopt)
        payload["deviceID"] = deviceId->toStdString();
    else
        payload.erase("deviceID");
    if (const auto userId = m_signedIn->userId())
        payload["userID"] = userId->toStdString();
    else
        payload.erase("userID");
    payload["view"] = screename.toStdString();
    const VelmoraSocketData envelope{"ok", "ViewChangedEvent", "", payload};
    if (m_client->emitEvent("ViewChangedEvent", Json::array({envelope.toJson()})))
        LOG_DEBUG(QStringLiteral("did send ViewChangedEvent and response data is - ")
                  + redact::redactedText(QString::fromStdString(payload.dump())));
}

void VelmoraSocketManager::didWake()
{
    if (m_client)
        m_client->pingNow();
}

}  // namespace velmora
