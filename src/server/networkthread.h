#pragma once
// The one thread on which the program's REST requests run and complete. It owns a QNetworkAccessManager
// (TLS verified, no redirect to another origin); work handed over with async() runs there in order.
// The completions of its requests reach into the services that sent them: whoever owns those services
// stops the thread before destroying them.
#include "foundation/executor.h"

#include <QObject>

#include <memory>
#include <mutex>

class QNetworkAccessManager;
class QThread;

namespace velmora::server {

class NetworkThread final : public Executor {
public:
    NetworkThread();
    // Stops, if that was not done before.
    ~NetworkThread() override;
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // The program's network thread: the program stops it after its termination steps, Qt at the latest
    // when the application object goes away.
    static NetworkThread& shared();

    // Lets the work that already runs or waits here finish, aborts the requests still in flight without
    // running their completions, and ends the thread. Once it returns nothing runs here any more: work
    // handed over later is dropped. Not on this thread; a second call does nothing.
    void stop();

    // Dropped once the thread is stopped.
    void async(std::function<void()> work) override;
    bool isCurrent() const;

    // Only on this thread (so only before the stop).
    QNetworkAccessManager& accessManager();
    // An object living on this thread: the context of connections whose slots must run here.
    QObject* context() const;

private:
    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr;             // lives on m_thread, deleted there by stop()
    QNetworkAccessManager* m_manager = nullptr;  // child of m_context
    std::mutex m_stopMutex;
    bool m_stopped = false;
};

}  // namespace velmora::server
