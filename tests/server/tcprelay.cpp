#include "tcprelay.h"

#include <QHostAddress>

namespace velmora::testing {

TcpRelay::TcpRelay(quint16 targetPort) : m_targetPort(targetPort)
{
    connect(&m_listener, &QTcpServer::newConnection, this, &TcpRelay::accept);
    open();
}

TcpRelay::~TcpRelay() { dropAll(); }

void TcpRelay::open()
{
    if (m_listener.isListening())
        return;
    // The port stays the same across a close, so the client reconnects to the address it knows.
    m_listener.listen(QHostAddress::LocalHost, m_port);
    m_port = m_listener.serverPort();
}

void TcpRelay::close()
{
    m_listener.close();
    dropAll();
}

void TcpRelay::freeze()
{
    for (auto& pair : m_pairs)
        pair->frozen = true;
}

void TcpRelay::dropAll()
{
    for (auto& pair : m_pairs) {
        delete pair->client.data();
        delete pair->server.data();
    }
    m_pairs.clear();
}

void TcpRelay::accept()
{
    while (QTcpSocket* client = m_listener.nextPendingConnection()) {
        auto pair = std::make_unique<Pair>();
        auto* server = new QTcpSocket(this);
        client->setParent(this);
        pair->client = client;
        pair->server = server;
        Pair& p = *pair;
        // The sockets are the contexts: a pair's handlers go with its sockets.
        connect(client, &QTcpSocket::readyRead, client, [this, &p] { forward(p, *p.client, *p.server); });
        connect(server, &QTcpSocket::readyRead, server, [this, &p] { forward(p, *p.server, *p.client); });
        connect(server, &QTcpSocket::connected, server, [this, &p] { forward(p, *p.client, *p.server); });
        connect(client, &QTcpSocket::disconnected, server, &QTcpSocket::disconnectFromHost);
        connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        server->connectToHost(QHostAddress::LocalHost, m_targetPort);
        m_pairs.push_back(std::move(pair));
    }
}

void TcpRelay::forward(Pair& pair, QTcpSocket& from, QTcpSocket& to)
{
    // A frozen connection leaves its bytes unread, as a stalled network would.
    if (pair.frozen || !pair.client || !pair.server || to.state() != QAbstractSocket::ConnectedState)
        return;
    to.write(from.readAll());
}

}  // namespace velmora::testing
