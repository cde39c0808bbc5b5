#pragma once
// A prepared statement of one connection, finalised when it goes out of scope.
#include "database/row.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

class Statement {
public:
    enum class Step { Row, Done, Error };

    // Prepares `sql`; check isValid() before use.
    Statement(sqlite3* db, const QString& sql);
    // Takes a statement prepared earlier (a connection's cache); it is reset, not finalised, at the end
    // and `inUse` is cleared then.
    Statement(sqlite3* db, sqlite3_stmt* prepared, bool* inUse);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return m_statement != nullptr; }

    // Values bind by position (?) ...
    bool bind(const QVariantList& values);
    // ... or by name (:name binds the key "name"); a parameter without a key stays NULL, keys the
    // statement does not name are ignored.
    bool bind(const QVariantMap& values);

    Step step();
    // The current row after step() gave Step::Row.
    Row row() const;

    // Runs the statement to its end, keeping every row; nothing when a step fails.
    std::optional<std::vector<Row>> allRows();

private:
    bool bindValue(int index, const QVariant& value);
    const std::shared_ptr<const std::vector<QString>>& columnNames() const;

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    bool* m_cachedInUse = nullptr;
    mutable std::shared_ptr<const std::vector<QString>> m_columnNames;
};

}  // namespace velmora
