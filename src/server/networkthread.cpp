/*
 * Keeps a QNetworkAccessManager on a thread of its own and queues work to it through a context
 * object that lives there. The constructor waits until the manager exists, so the object is usable
 * as soon as it is built. stop() first refuses new work, then waits for a last queued call that
 * aborts the open requests and deletes the context, and only then ends the event loop.
 */
#include "server/networkthread.h"

#include "foundation/log.h"
#include "foundation/threadhandover.h"
#include "server/redirectrule.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <utility>

namespace velmora::server {

namespace {
std::mutex sharedMutex;
NetworkThread* sharedThread = nullptr;

void stopSharedThread()
{
    NetworkThread* thread = nullptr;
    {
        std::lock_guard lock(sharedMutex);
        thread = std::exchange(sharedThread, nullptr);
    }
    // Deleting waits for the thread to end, so it happens after the lock is released: work there
    // that calls shared() would otherwise wait for the lock while this waits for that work.
    delete thread;
}
}  // namespace

NetworkThread::NetworkThread() : m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("Network thread"));
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());
    m_thread->start();
    // The manager is made on its own thread, as Qt's network classes expect.
    runBlockingQueuedCall(m_context, [this] {
        m_manager = new QNetworkAccessManager(m_context);
        followRedirectsWithinOrigin(*m_manager);
    });
}

NetworkThread::~NetworkThread() { stop(); }

void NetworkThread::stop()
{
    {
        // From here on async() drops its work: what was handed over before waits ahead of the call below.
        std::lock_guard lock(m_stopMutex);
        if (m_stopped)
            return;
        m_stopped = true;
    }
    QObject* context = m_context;
    runBlockingQueuedCall(context, [context] {
        // The services the completions would reach are about to go: none of them runs.
        const QList<QNetworkReply*> replies = context->findChildren<QNetworkReply*>();
        const auto unanswered = std::count_if(replies.begin(), replies.end(),
                                              [](const QNetworkReply* reply) { return !reply->isFinished(); });
        if (unanswered > 0)
            LOG_INFO(QStringLiteral("Network thread: stopping with %1 request(s) unanswered....").arg(unanswered));
        for (QNetworkReply* reply : replies) {
            // Disconnected first, because abort() emits finished() and would run the completion.
            reply->disconnect();
            reply->abort();
        }
        delete context;
    });
    m_thread->quit();
    m_thread->wait();
}

NetworkThread& NetworkThread::shared()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedThread) {
        sharedThread = new NetworkThread;
        if (QCoreApplication::instance())
            qAddPostRoutine(stopSharedThread);
    }
    return *sharedThread;
}

void NetworkThread::async(std::function<void()> work)
{
    // Posting under the lock fixes the order: work is either queued before stop() sets the flag,
    // and so ahead of its last call, or dropped.
    std::lock_guard lock(m_stopMutex);
    if (!m_stopped)
        postQueuedCall(m_context, std::move(work));
}

bool NetworkThread::isCurrent() const { return QThread::currentThread() == m_thread.get(); }

QNetworkAccessManager& NetworkThread::accessManager() { return *m_manager; }

QObject* NetworkThread::context() const { return m_context; }

}  // namespace velmora::server
