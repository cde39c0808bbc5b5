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
#include <QStringList>

#include <atomic>
#include <chrono>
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
    // names it in the log ("task_info insert"), and so does what it `carries` ("10 bonus points") when it
    // is lost.
    void write(const QString& kind, std::function<WriteResult(Connection&)> block, bool waitForFirstTry = false,
               const QString& carries = QString());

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
        QString carries;
        std::function<WriteResult(Connection&)> block;
        int tries = 0;
        std::shared_ptr<std::promise<void>> firstTry;
    };
    void run();
    void push(Entry entry);
    // Lost writes by kind: how many, and what those that said so carried.
    struct Lost {
        QMap<QString, int> count;
        QMap<QString, QStringList> carried;
        void add(const QString& kind, const QString& carries);
    };
    static void logLost(const QString& why, const Lost& lost);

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
    Lost m_unwritten;  // what stayed unwritable at the last try
    Lost m_dropped;    // what was handed over while the database was not open
    std::thread m_worker;
};

// The second connection, for reads outside the queue. Its callers take turns on it; WAL lets them read
// while the queue writes. On the main thread a read waits at most kMainThreadWait, for its turn and for
// any lock another program holds, and fails past it: a screen then says what it could not read.
class ReadConnection {
public:
    static constexpr std::chrono::milliseconds kMainThreadWait{30};

    explicit ReadConnection(std::unique_ptr<Connection> connection);
    ~ReadConnection();
    ReadConnection(const ReadConnection&) = delete;
    ReadConnection& operator=(const ReadConnection&) = delete;

    bool isAvailable() const;
    // As DatabaseQueue::attach().
    void attach(std::unique_ptr<Connection> connection);
    // Runs the block on the calling thread; false when the database is unavailable (or, on the main
    // thread, when another reader kept it past kMainThreadWait).
    bool read(const std::function<void(Connection&)>& block);

private:
    std::unique_ptr<Connection> m_connection;
    mutable std::recursive_timed_mutex m_mutex;  // a block may read again inside its own read
};

}  // namespace velmora
