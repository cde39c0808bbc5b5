#include "database/transaction.h"

#include "database/connection.h"

namespace velmora {

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    m_active = m_connection.executeBatch(QStringLiteral("begin immediate"));
}

Transaction::~Transaction() { rollback(); }

bool Transaction::commit()
{
    if (!m_active)
        return false;
    if (!m_connection.executeBatch(QStringLiteral("commit")))
        return false;  // still active: the destructor rolls back
    m_active = false;
    return true;
}

void Transaction::rollback()
{
    if (m_active)
        m_connection.executeBatch(QStringLiteral("rollback"));
    m_active = false;
}

}  // namespace velmora
