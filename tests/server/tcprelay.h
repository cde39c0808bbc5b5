#pragma once
// A TCP relay between the program and a local server that a test can take away: `close()` refuses new
// connections and drops the open ones (a lost network), `freeze()` keeps every connection open but
// forwards nothing in either direction (a network that silently stopped), `open()` brings it back for
// new connections. Runs on the thread whose event loop the test pumps.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace velmora::testing {

class TcpRelay : public QObject {
public:
    explicit TcpRelay(quint16 targetPort);
    ~TcpRelay() override;

    quint16 port() const { return m_port; }
    void freeze();
    void close();
    void open();

private:
    struct Pair {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> server;
        bool frozen = false;
    };
    void accept();
    void forward(Pair& pair, QTcpSocket& from, QTcpSocket& to);
    void dropAll();

    quint16 m_targetPort;
    quint16 m_port = 0;
    QTcpServer m_listener;
    std::vector<std::unique_ptr<Pair>> m_pairs;
};

}  // namespace velmora::testing
