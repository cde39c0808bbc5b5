#pragma once
// A write transaction on a connection: rolled back when it goes out of scope without commit().
#include <QString>

namespace velmora {

class Connection;

class Transaction {
public:
    // Begins at once, taking the write lock ("begin immediate"); check isActive().
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

private:
    Connection& m_connection;
    bool m_active = false;
};

}  // namespace velmora
