#pragma once
// Our Socket.IO client for socket.io 2.x servers (Engine.IO 3), WebSocket only, on the main thread.
// The client pings; silence longer than pingInterval + pingTimeout means the connection is dead. A lost
// connection is reopened after 1 s, doubling to 30 s, with ±50 % jitter, until close(). Nothing is
// queued while disconnected: an emit then fails.
#include "foundation/clock.h"
#include "server/channelmessage.h"

#include <QObject>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QWebSocket;

namespace velmora {

class SocketIoClient : public QObject {
    Q_OBJECT
public:
    enum class Status { NotConnected, Connecting, Connected, Closed };

    struct Options {
        TimeInterval ackTimeout = 3.0;
        // socket.io 2's own limit for one message, in both directions.
        std::int64_t maxMessageBytes = 1'000'000;
        TimeInterval handshakeTimeout = 20.0;
        TimeInterval reconnectDelay = 1.0;
        TimeInterval reconnectDelayMax = 30.0;
    };

    // `items`: the ack's arguments; called only for an ack that arrives in time on the same connection.
    using AckCallback = std::function<void(const Json& items)>;

    // `url`: ws:// or wss:// with the path /socket.io/ and the connect query already in place.
    SocketIoClient(QUrl url, Clock& clock, Options options);
    SocketIoClient(QUrl url, Clock& clock);
    ~SocketIoClient() override;

    void open();
    // Ends the connection and every reconnection; the client stays closed.
    void close();
    // Gives up a connection that is up but of no use (the server never authorised it): it counts as a
    // failed attempt, so it is reopened after a back-off that grows as after refused connections.
    void abandon(const QString& reason);
    // Whether a lost connection is reopened by itself (true until changed or closed).
    void setReconnects(bool reconnects);

    Status status() const { return m_status.load(); }
    bool isConnected() const { return status() == Status::Connected; }
    // Any thread: true while the "/" namespace is joined.
    const std::atomic<Status>& statusSnapshot() const { return m_status; }

    // Sends one event with its items; false (nothing sent) while not connected or when the message would
    // exceed the size limit.
    bool emitEvent(const std::string& name, const Json& items, AckCallback ack = {});

    // After a wake: ping now, and give the connection pingTimeout to answer.
    void pingNow();

    // Connection attempts made since the last successful one, an abandoned one counting as failed (for the
    // back-off and for tests).
    int failedAttempts() const { return m_failedAttempts; }
    // The back-off for the next attempt: the base after a lost connection or a first failed attempt, doubled
    // for every further failed attempt up to the maximum, times a factor in [0.5, 1.5).
    static TimeInterval backoffDelay(int failedAttempts, const Options& options, double unitRandom);
    void setRandomSource(std::function<double()> unitRandom) { m_random = std::move(unitRandom); }

    std::function<void()> onConnected;
    std::function<void(const QString& reason)> onDisconnected;
    std::function<void(const std::string& name, Json items, bool ackRequested)> onEvent;

private:
    void startSocket();
    void handleText(const QString& text);
    void handleEnginePacket(const engineio::Packet& packet);
    void handleSocketPacket(socketio::Packet& packet);
    void handleAck(std::int64_t id, const Json& items);
    void connectionLost(const QString& reason);
    void tearDown();
    void scheduleReconnect();
    void heard();
    void armLiveness(TimeInterval deadline);
    void sendFrame(const std::string& frame);
    void sendDisconnect();

    QUrl m_url;
    Clock& m_clock;
    Options m_options;
    std::function<double()> m_random;
    std::atomic<Status> m_status{Status::NotConnected};
    bool m_reconnects = true;
    int m_failedAttempts = 0;
    int m_failedAttemptsBeforeConnected = 0;
    std::uint64_t m_generation = 0;

    std::unique_ptr<QWebSocket, void (*)(QWebSocket*)> m_socket;
    TimerPtr m_handshakeTimer;
    TimerPtr m_pingTimer;
    TimerPtr m_livenessTimer;
    TimerPtr m_wakeCheckTimer;
    TimerPtr m_reconnectTimer;
    TimeInterval m_pingInterval = 25.0;
    TimeInterval m_pingTimeout = 20.0;
    TimeInterval m_lastHeard = 0;

    struct PendingAck {
        AckCallback callback;
        TimerPtr timeout;
    };
    std::int64_t m_nextAckId = 0;
    std::map<std::int64_t, PendingAck> m_pendingAcks;
};

}  // namespace velmora
