#pragma once
// The one thread on which the program's REST requests run and complete. It owns a QNetworkAccessManager
// (TLS verified, no redirect to another origin); work handed over with async() runs there in order.
#include "foundation/executor.h"

#include <QObject>

#include <memory>

class QNetworkAccessManager;
class QThread;

namespace velmora::server {

class NetworkThread final : public Executor {
public:
    NetworkThread();
    // Aborts what is still in flight (those requests complete with a transport error), then stops.
    ~NetworkThread() override;
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // The program's network thread; stopped when the application object goes away.
    static NetworkThread& shared();

    void async(std::function<void()> work) override;
    bool isCurrent() const;

    // Only on this thread.
    QNetworkAccessManager& accessManager();
    // An object living on this thread: the context of connections whose slots must run here.
    QObject* context() const;

private:
    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr;             // lives on m_thread, deleted there
    QNetworkAccessManager* m_manager = nullptr;  // child of m_context
};

}  // namespace velmora::server
