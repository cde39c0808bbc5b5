#include "server/socketioclient.h"

#include "foundation/log.h"
#include "foundation/redact.h"
#include "server/backoff.h"

#include <QWebSocket>

#include <algorithm>

namespace velmora {

namespace {

void discardSocket(QWebSocket* socket)
{
    if (!socket)
        return;
    QObject::disconnect(socket, nullptr, nullptr, nullptr);
    socket->abort();
    socket->deleteLater();
}

}  // namespace

SocketIoClient::SocketIoClient(QUrl url, Clock& clock)
    : SocketIoClient(std::move(url), clock, Options{})
{
}

SocketIoClient::SocketIoClient(QUrl url, Clock& clock, Options options)
    : m_url(std::move(url))
    , m_clock(clock)
    , m_options(options)
    , m_random(makeUnitRandom())
    , m_socket(nullptr, &discardSocket)
{
}

SocketIoClient::~SocketIoClient()
{
    m_reconnects = false;
    tearDown();
}

TimeInterval SocketIoClient::backoffDelay(int failedAttempts, const Options& options, double unitRandom)
{
    return Backoff{options.reconnectDelay, options.reconnectDelayMax}.delay(failedAttempts, unitRandom);
}

void SocketIoClient::open()
{
    if (m_status == Status::Connecting || m_status == Status::Connected)
        return;
    m_reconnects = m_reconnects || m_status == Status::Closed;
    m_status = Status::Connecting;
    startSocket();
}

void SocketIoClient::close()
{
    const bool wasOpen = m_status == Status::Connected;
    m_reconnects = false;
    m_status = Status::Closed;
    if (wasOpen)
        sendDisconnect();
    tearDown();
    m_reconnectTimer.reset();
    if (wasOpen && onDisconnected)
        onDisconnected(QStringLiteral("client closed the connection"));
}

void SocketIoClient::abandon(const QString& reason)
{
    if (m_status != Status::Connected)
        return;
    sendDisconnect();
    m_failedAttempts = m_failedAttemptsBeforeConnected + 1;
    connectionLost(reason);
}

void SocketIoClient::sendDisconnect()
{
    sendFrame(engineio::encode(engineio::PacketType::Message,
                               socketio::encode(socketio::Packet{socketio::PacketType::Disconnect, "/", std::nullopt,
                                                                 std::nullopt})));
}

void SocketIoClient::setReconnects(bool reconnects)
{
    m_reconnects = reconnects;
    if (!reconnects)
        m_reconnectTimer.reset();
}

void SocketIoClient::startSocket()
{
    tearDown();
    const auto generation = ++m_generation;
    m_socket.reset(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest));
    m_socket->setMaxAllowedIncomingMessageSize(quint64(m_options.maxMessageBytes));
    QWebSocket* socket = m_socket.get();
    connect(socket, &QWebSocket::textMessageReceived, this, [this, generation](const QString& text) {
        if (generation == m_generation)
            handleText(text);
    });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, generation](const QByteArray& data) {
        if (generation != m_generation)
            return;
        LOG_WARNING(QStringLiteral("SocketIoClient: refused a binary frame of %1 bytes....").arg(data.size()));
    });
    connect(socket, &QWebSocket::disconnected, this, [this, generation] {
        if (generation != m_generation)
            return;
        const auto code = m_socket ? m_socket->closeCode() : QWebSocketProtocol::CloseCodeNormal;
        if (code == QWebSocketProtocol::CloseCodeTooMuchData)
            LOG_ERROR(QStringLiteral("SocketIoClient: refused a message over %1 bytes, reopening the connection....")
                          .arg(m_options.maxMessageBytes));
        connectionLost(QStringLiteral("transport closed (%1)").arg(int(code)));
    });
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, [this, generation](QAbstractSocket::SocketError) {
        if (generation != m_generation || !m_socket)
            return;
        LOG_DEBUG(QStringLiteral("SocketIoClient: transport error: ") + m_socket->errorString());
        // A refused or failed connection never reaches "disconnected".
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            connectionLost(QStringLiteral("transport error: ") + m_socket->errorString());
    });
    m_handshakeTimer = m_clock.schedule(m_options.handshakeTimeout, false, [this, generation] {
        if (generation != m_generation || m_status != Status::Connecting)
            return;
        LOG_WARNING("SocketIoClient: the server did not finish the handshake in time, abandoning it....");
        connectionLost(QStringLiteral("handshake timed out"));
    });
    socket->open(m_url);
}

void SocketIoClient::tearDown()
{
    ++m_generation;
    m_socket.reset();
    m_handshakeTimer.reset();
    m_pingTimer.reset();
    m_livenessTimer.reset();
    m_wakeCheckTimer.reset();
    // Pending acks end unanswered: the ids belonged to the connection that is gone.
    m_pendingAcks.clear();
    m_nextAckId = 0;
}

void SocketIoClient::connectionLost(const QString& reason)
{
    const bool wasConnected = m_status == Status::Connected;
    tearDown();
    if (m_status == Status::Closed)
        return;
    m_status = Status::NotConnected;
    if (!wasConnected)
        ++m_failedAttempts;
    LOG_DEBUG(QStringLiteral("SocketIoClient: connection lost: ") + reason);
    if (onDisconnected)
        onDisconnected(reason);
    scheduleReconnect();
}

void SocketIoClient::scheduleReconnect()
{
    if (!m_reconnects || m_status == Status::Closed || m_status == Status::Connected)
        return;
    const auto delay = backoffDelay(m_failedAttempts, m_options, m_random());
    m_reconnectTimer = m_clock.schedule(delay, false, [this] {
        m_reconnectTimer.reset();
        if (!m_reconnects || m_status != Status::NotConnected)
            return;
        m_status = Status::Connecting;
        startSocket();
    });
}

void SocketIoClient::handleText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() > m_options.maxMessageBytes) {
        LOG_ERROR(QStringLiteral("SocketIoClient: refused a message of %1 bytes, reopening the connection....")
                      .arg(utf8.size()));
        connectionLost(QStringLiteral("message over the size limit"));
        return;
    }
    heard();
    const auto packet = engineio::decode(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (!packet) {
        LOG_ERROR(QStringLiteral("SocketIoClient: unreadable frame, reopening the connection: ")
                  + redact::redactedExcerpt(text, 200));
        connectionLost(QStringLiteral("unreadable frame"));
        return;
    }
    handleEnginePacket(*packet);
}

void SocketIoClient::handleEnginePacket(const engineio::Packet& packet)
{
    using engineio::PacketType;
    switch (packet.type) {
    case PacketType::Open: {
        const auto info = engineio::parseOpen(packet.data);
        if (!info) {
            LOG_ERROR("SocketIoClient: unreadable open packet, reopening the connection....");
            connectionLost(QStringLiteral("unreadable open packet"));
            return;
        }
        m_pingInterval = double(info->pingIntervalMs) / 1000.0;
        m_pingTimeout = double(info->pingTimeoutMs) / 1000.0;
        m_pingTimer = m_clock.schedule(m_pingInterval, true, [this] {
            sendFrame(engineio::encode(engineio::PacketType::Ping));
        });
        armLiveness(m_lastHeard + m_pingInterval + m_pingTimeout);
        return;
    }
    case PacketType::Close:
        connectionLost(QStringLiteral("server closed the transport"));
        return;
    case PacketType::Message: {
        auto decoded = socketio::decode(packet.data);
        if (!decoded.packet) {
            LOG_ERROR(QStringLiteral("SocketIoClient: refused a packet (%1)....")
                          .arg(QString::fromLatin1(socketio::describe(decoded.error))));
            return;
        }
        handleSocketPacket(*decoded.packet);
        return;
    }
    case PacketType::Ping:
        sendFrame(engineio::encode(engineio::PacketType::Pong, packet.data));
        return;
    case PacketType::Pong:
        // The liveness check moves past the next ping, so an idle connection wakes only to ping and to read
        // the answer.
        armLiveness(m_lastHeard + m_pingInterval + m_pingTimeout);
        return;
    case PacketType::Upgrade:
    case PacketType::Noop:
        return;
    }
}

void SocketIoClient::handleSocketPacket(socketio::Packet& packet)
{
    using socketio::PacketType;
    if (packet.nsp != socketio::defaultNamespace)
        return;
    switch (packet.type) {
    case PacketType::Connect:
        if (m_status == Status::Connected)
            return;
        m_handshakeTimer.reset();
        m_status = Status::Connected;
        m_failedAttemptsBeforeConnected = m_failedAttempts;
        m_failedAttempts = 0;
        if (onConnected)
            onConnected();
        return;
    case PacketType::Disconnect:
        connectionLost(QStringLiteral("server disconnected the socket"));
        return;
    case PacketType::Event:
        if (onEvent) {
            auto items = socketio::takeEventArguments(packet);
            onEvent(packet.data->front().get<std::string>(), std::move(items), packet.ackId.has_value());
        }
        return;
    case PacketType::Ack:
        if (packet.ackId)
            handleAck(*packet.ackId, *packet.data);
        return;
    case PacketType::Error:
        LOG_ERROR("SocketIoClient: the server refused the namespace....");
        connectionLost(QStringLiteral("namespace error"));
        return;
    case PacketType::BinaryEvent:
    case PacketType::BinaryAck:
        return;
    }
}

void SocketIoClient::handleAck(std::int64_t id, const Json& items)
{
    const auto it = m_pendingAcks.find(id);
    if (it == m_pendingAcks.end())
        return;  // late, or never asked for on this connection
    auto callback = std::move(it->second.callback);
    m_pendingAcks.erase(it);
    if (callback)
        callback(items);
}

bool SocketIoClient::emitEvent(const std::string& name, const Json& items, AckCallback ack)
{
    if (m_status != Status::Connected || !m_socket)
        return false;
    Json data = Json::array();
    data.push_back(name);
    for (const auto& item : items)
        data.push_back(item);
    socketio::Packet packet{socketio::PacketType::Event, std::string(socketio::defaultNamespace), std::nullopt,
                            std::move(data)};
    std::int64_t id = -1;
    if (ack) {
        id = m_nextAckId++;
        packet.ackId = id;
    }
    const auto frame = engineio::encode(engineio::PacketType::Message, socketio::encode(packet));
    if (std::int64_t(frame.size()) > m_options.maxMessageBytes) {
        LOG_ERROR(QStringLiteral("SocketIoClient: not sending %1, %2 bytes exceed the limit....")
                      .arg(QString::fromStdString(name))
                      .arg(frame.size()));
        return false;
    }
    if (ack) {
        auto timeout = m_clock.schedule(m_options.ackTimeout, false, [this, id] { m_pendingAcks.erase(id); });
        m_pendingAcks[id] = PendingAck{std::move(ack), std::move(timeout)};
    }
    sendFrame(frame);
    return true;
}

void SocketIoClient::pingNow()
{
    if (m_status != Status::Connected)
        return;
    const auto sentAt = m_clock.now();
    sendFrame(engineio::encode(engineio::PacketType::Ping));
    m_wakeCheckTimer = m_clock.schedule(m_pingTimeout, false, [this, sentAt] {
        if (m_lastHeard < sentAt)
            connectionLost(QStringLiteral("no answer to a ping after wake"));
    });
}

void SocketIoClient::heard() { m_lastHeard = m_clock.now(); }

void SocketIoClient::armLiveness(TimeInterval deadline)
{
    const auto wait = std::max(0.001, deadline - m_clock.now());
    m_livenessTimer = m_clock.schedule(wait, false, [this] {
        // Rearmed here and on a pong, so a busy connection costs no timer work per frame.
        const auto deadline = m_lastHeard + m_pingInterval + m_pingTimeout;
        if (m_clock.now() + 1e-6 >= deadline) {
            LOG_WARNING("SocketIoClient: nothing heard from the server in time, replacing the connection....");
            connectionLost(QStringLiteral("ping timeout"));
            return;
        }
        armLiveness(deadline);
    });
}

void SocketIoClient::sendFrame(const std::string& frame)
{
    if (!m_socket)
        return;
    m_socket->sendTextMessage(QString::fromStdString(frame));
    // Written now rather than on a later wake of the event loop.
    m_socket->flush();
}

}  // namespace velmora
