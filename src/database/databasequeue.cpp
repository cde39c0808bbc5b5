#include "database/databasequeue.h"

#include "database/connection.h"

namespace velmora {

DatabaseQueue::DatabaseQueue(std::unique_ptr<Connection> connection, std::string name)
    : m_connection(std::move(connection)), m_queue(std::move(name))
{
}

DatabaseQueue::~DatabaseQueue() = default;

bool DatabaseQueue::inDatabase(const std::function<void(Connection&)>& block)
{
    if (!m_connection)
        return false;
    m_queue.sync([&] { block(*m_connection); });
    return true;
}

ReadConnection::ReadConnection(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

ReadConnection::~ReadConnection() = default;

bool ReadConnection::read(const std::function<void(Connection&)>& block)
{
    if (!m_connection)
        return false;
    std::lock_guard lock(m_mutex);
    block(*m_connection);
    return true;
}

}  // namespace velmora
