#pragma once
// The serial database queue: one connection and one worker thread; every write of the program runs
// here, one block at a time, in the order the blocks were handed over.
//
// A write that fails for a passing reason (another program holds the file, the disk is full for a
// moment) stays at the head of the queue and is tried again until it lands; what comes after it waits
// its turn, so nothing is written out of order and nothing is dropped while the program runs.
#include "foundation/deadline.h"

#include <QMap>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace velmora {

class Connection;

enum class WriteResult {
    Done,   // landed, or failed for good (the block has logged why)
    Retry,  // failed for a passing reason: try again later
};

class DatabaseQueue {
public:
    // Time between two tries of a write that could not land.
    static constexpr double kRetryInterval = 1.0;

    // A queue without a connection (the database could not be opened) runs no block at all.
    explicit DatabaseQueue(std::unique_ptr<Connection> connection, std::string name = "database queue");
    // Gives what is pending its last try (see finishPendingWrites()) and stops the worker.
    ~DatabaseQueue();
    DatabaseQueue(const DatabaseQueue&) = delete;
    DatabaseQueue& operator=(const DatabaseQueue&) = delete;

    bool isAvailable() const { return m_available.load(); }
    // Gives a queue made without a connection its connection (the file could be opened later); does
    // nothing when it has one.
    void attach(std::unique_ptr<Connection> connection);

    // Runs the block with the queue's connection, after every write handed over before it, and returns
    // once it has run; false when the database is unavailable and the block did not run. A block
    // already running on this queue runs a nested block in place instead of waiting for itself.
    bool inDatabase(const std::function<void(Connection&)>& block);

    // Hands a write over and returns at once (or, with `waitForFirstTry`, after its first try). `kind`
    // names it in the log ("task_info insert").
    void write(const QString& kind, std::function<WriteResult(Connection&)> block, bool waitForFirstTry = false);

    // Writes handed over that have not landed yet.
    int pendingWrites() const;

    // For the end of the program: every pending write gets one last try, in order, and so does every
    // write handed over from now on; no try waits for a lock past `by` (nor past a deadline given
    // before), the one under way included. Returns when none is left, and logs and returns what could not
    // be written (a write handed over while the database was not open included), by kind and count, once.
    QMap<QString, int> finishPendingWrites(Deadline by = Deadline::never());

private:
    struct Entry {
        QString kind;  // empty for a plain block
        std::function<WriteResult(Connection&)> block;
        int tries = 0;
        std::shared_ptr<std::promise<void>> firstTry;
    };
    void run();
    void push(Entry entry);
    static void logLost(const QString& why, const QMap<QString, int>& lost);

    std::unique_ptr<Connection> m_connection;
    std::atomic<bool> m_available{false};  // m_connection is set for good
    std::string m_name;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;     // the worker: work arrived, a retry is due, or the end
    std::condition_variable m_drained;  // finishPendingWrites(): the queue ran dry
    std::deque<Entry> m_entries;
    int m_pendingWrites = 0;
    bool m_lastTry = false;
    bool m_stopping = false;
    QMap<QString, int> m_unwritten;  // by kind: what stayed unwritable at the last try
    QMap<QString, int> m_dropped;    // by kind: what was handed over while the database was not open
    std::thread m_worker;
};

// The second connection, for reads outside the queue. Its callers take turns on it; WAL lets them read
// while the queue writes.
class ReadConnection {
public:
    explicit ReadConnection(std::unique_ptr<Connection> connection);
    ~ReadConnection();
    ReadConnection(const ReadConnection&) = delete;
    ReadConnection& operator=(const ReadConnection&) = delete;

    bool isAvailable() const;
    // As DatabaseQueue::attach().
    void attach(std::unique_ptr<Connection> connection);
    // Runs the block on the calling thread; false when the database is unavailable.
    bool read(const std::function<void(Connection&)>& block);

private:
    std::unique_ptr<Connection> m_connection;
    mutable std::recursive_mutex m_mutex;  // a block may read again inside its own read
};

}  // namespace velmora
