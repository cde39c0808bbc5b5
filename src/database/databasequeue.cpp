#include "database/databasequeue.h"

#include "database/connection.h"
#include "foundation/log.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <thread>
#include <utility>

namespace velmora {

namespace {
thread_local const DatabaseQueue* t_currentQueue = nullptr;
}

DatabaseQueue::DatabaseQueue(std::unique_ptr<Connection> connection, std::string name) : m_name(std::move(name))
{
    attach(std::move(connection));
}

void DatabaseQueue::attach(std::unique_ptr<Connection> connection)
{
    if (!connection || m_available.load())
        return;
    m_connection = std::move(connection);
    m_worker = std::thread([this] { run(); });
    m_available = true;
}

DatabaseQueue::~DatabaseQueue()
{
    if (!m_worker.joinable())
        return;
    finishPendingWrites();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void DatabaseQueue::push(Entry entry)
{
    {
        std::lock_guard lock(m_mutex);
        if (!entry.kind.isEmpty())
            ++m_pendingWrites;
        m_entries.push_back(std::move(entry));
    }
    m_wake.notify_all();
}

bool DatabaseQueue::inDatabase(const std::function<void(Connection&)>& block)
{
    if (!m_available.load())
        return false;
    if (t_currentQueue == this) {
        block(*m_connection);
        return true;
    }
    auto ran = std::make_shared<std::promise<void>>();
    auto finished = ran->get_future();
    push(Entry{QString(), QString(),
               [&block](Connection& db) {
                   block(db);
                   return WriteResult::Done;
               },
               0, ran});
    finished.wait();
    return true;
}

void DatabaseQueue::write(const QString& kind, std::function<WriteResult(Connection&)> block, bool waitForFirstTry,
                          const QString& carries)
{
    const QString named = kind.isEmpty() ? QStringLiteral("write") : kind;
    if (!m_available.load()) {
        // Counted, so that the end of the program can say what was lost.
        std::lock_guard lock(m_mutex);
        m_dropped.add(named, carries);
        return;
    }
    if (t_currentQueue == this && waitForFirstTry) {
        // Inside a block of this queue: a write that cannot land now follows the running block.
        if (block(*m_connection) == WriteResult::Retry)
            push(Entry{named, carries, std::move(block), 1, nullptr});
        return;
    }
    std::shared_ptr<std::promise<void>> firstTry;
    std::future<void> tried;
    if (waitForFirstTry) {
        firstTry = std::make_shared<std::promise<void>>();
        tried = firstTry->get_future();
    }
    push(Entry{named, carries, std::move(block), 0, firstTry});
    if (waitForFirstTry)
        tried.wait();
}

int DatabaseQueue::pendingWrites() const
{
    std::lock_guard lock(m_mutex);
    return m_pendingWrites;
}

QMap<QString, int> DatabaseQueue::finishPendingWrites(Deadline by)
{
    if (t_currentQueue == this)
        return {};
    std::unique_lock lock(m_mutex);
    const bool available = m_available.load();
    if (available) {
        m_connection->endWaitsBy(by);
        m_lastTry = true;
        m_wake.notify_all();
        m_drained.wait(lock, [&] { return m_entries.empty(); });
    }
    const Lost dropped = std::exchange(m_dropped, {});
    const Lost unwritten = std::exchange(m_unwritten, {});
    lock.unlock();
    logLost(QStringLiteral("was not open"), dropped);
    logLost(QStringLiteral("stayed unwritable"), unwritten);
    QMap<QString, int> lost = dropped.count;
    for (auto it = unwritten.count.begin(); it != unwritten.count.end(); ++it)
        lost[it.key()] += it.value();
    return lost;
}

void DatabaseQueue::Lost::add(const QString& kind, const QString& carries)
{
    ++count[kind];
    if (!carries.isEmpty())
        carried[kind] << carries;
}

void DatabaseQueue::logLost(const QString& why, const Lost& lost)
{
    if (lost.count.isEmpty())
        return;
    QStringList parts;
    for (auto it = lost.count.begin(); it != lost.count.end(); ++it) {
        const QStringList carried = lost.carried.value(it.key());
        parts << QStringLiteral("%1 x %2").arg(it.value()).arg(it.key())
                     + (carried.isEmpty() ? QString() : QStringLiteral(" (") + carried.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    LOG_ERROR(QStringLiteral("DatabaseQueue: the database %1, these writes are lost: %2....")
                  .arg(why, parts.join(QStringLiteral(", "))));
}

void DatabaseQueue::run()
{
    t_currentQueue = this;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || !m_entries.empty(); });
        if (m_entries.empty())
            return;  // stopping, and everything handed over has run
        // Only this thread removes entries, and adding at the back keeps references to the front valid.
        Entry& head = m_entries.front();
        lock.unlock();
        const WriteResult result = head.block(*m_connection);
        lock.lock();
        ++head.tries;
        if (head.firstTry) {
            head.firstTry->set_value();
            head.firstTry.reset();
        }
        if (result == WriteResult::Retry && !m_lastTry) {
            if (head.tries == 1)
                LOG_WARNING(QStringLiteral("DatabaseQueue: %1 could not be written now (%2); it stays pending and "
                                           "is tried again....")
                                .arg(head.kind + (head.carries.isEmpty() ? QString() : QStringLiteral(" of ") + head.carries),
                                     m_connection->lastErrorMessage()));
            m_wake.wait_for(lock, std::chrono::duration<double>(kRetryInterval), [&] { return m_lastTry; });
            continue;
        }
        if (result == WriteResult::Retry)
            m_unwritten.add(head.kind, head.carries);
        else if (head.tries > 1)
            LOG_INFO(QStringLiteral("DatabaseQueue: %1 written after %2 tries....").arg(head.kind).arg(head.tries));
        if (!head.kind.isEmpty())
            --m_pendingWrites;
        m_entries.pop_front();
        if (m_entries.empty())
            m_drained.notify_all();
    }
}

namespace {

// Takes the lock within `wait`. Tried in short steps rather than with the timed lock: the timed lock's
// system call is one ThreadSanitizer does not see, so it would take every later unlock for a wrong one.
bool tryLockWithin(std::unique_lock<std::recursive_timed_mutex>& lock, std::chrono::milliseconds wait)
{
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    while (!lock.try_lock()) {
        if (std::chrono::steady_clock::now() >= giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

ReadConnection::ReadConnection(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

ReadConnection::~ReadConnection() = default;

bool ReadConnection::isAvailable() const
{
    std::lock_guard lock(m_mutex);
    return m_connection != nullptr;
}

void ReadConnection::attach(std::unique_ptr<Connection> connection)
{
    std::lock_guard lock(m_mutex);
    if (!m_connection)
        m_connection = std::move(connection);
}

bool ReadConnection::read(const std::function<void(Connection&)>& block)
{
    const QCoreApplication* application = QCoreApplication::instance();
    const bool onMainThread = application && QThread::currentThread() == application->thread();
    std::unique_lock lock(m_mutex, std::defer_lock);
    if (!onMainThread)
        lock.lock();
    else if (!tryLockWithin(lock, kMainThreadWait))
        return false;
    if (!m_connection)
        return false;
    if (!onMainThread) {
        block(*m_connection);
        return true;
    }
    const auto longestWait = m_connection->longestWait();
    m_connection->setLongestWait(std::min(longestWait, std::chrono::milliseconds(kMainThreadWait)));
    block(*m_connection);
    m_connection->setLongestWait(longestWait);
    return true;
}

}  // namespace velmora
