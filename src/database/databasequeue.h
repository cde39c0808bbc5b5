#pragma once
// The serial database queue: one connection and one worker thread; every write of the program runs
// here, one block at a time, while the calling thread waits.
#include "foundation/serialqueue.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace velmora {

class Connection;

class DatabaseQueue {
public:
    // A queue without a connection (the database could not be opened) runs no block at all.
    explicit DatabaseQueue(std::unique_ptr<Connection> connection, std::string name = "database queue");
    ~DatabaseQueue();
    DatabaseQueue(const DatabaseQueue&) = delete;
    DatabaseQueue& operator=(const DatabaseQueue&) = delete;

    bool isAvailable() const { return m_connection != nullptr; }

    // Runs the block with the queue's connection and returns once it has run; false when the database is
    // unavailable and the block did not run. A block already running on this queue runs a nested block in
    // place instead of waiting for itself.
    bool inDatabase(const std::function<void(Connection&)>& block);

private:
    std::unique_ptr<Connection> m_connection;
    SerialQueue m_queue;
};

// The second connection, for reads outside the queue. Its callers take turns on it; WAL lets them read
// while the queue writes.
class ReadConnection {
public:
    explicit ReadConnection(std::unique_ptr<Connection> connection);
    ~ReadConnection();
    ReadConnection(const ReadConnection&) = delete;
    ReadConnection& operator=(const ReadConnection&) = delete;

    bool isAvailable() const { return m_connection != nullptr; }
    // Runs the block on the calling thread; false when the database is unavailable.
    bool read(const std::function<void(Connection&)>& block);

private:
    std::unique_ptr<Connection> m_connection;
    std::recursive_mutex m_mutex;  // a block may read again inside its own read
};

}  // namespace velmora
