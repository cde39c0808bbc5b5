#pragma once
// One SQLite connection, closed when it goes out of scope. Not for use by two threads at once: the
// database queue and the read connection each own one and serialise their callers.
#include "database/row.h"
#include "foundation/deadline.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace velmora {

class Connection {
public:
    enum class Mode { ReadWriteCreate, ReadOnly };

    // Opens the file and checks that it is a readable database before anything is written to it.
    // Nothing, with the reason in `error`, for a file that cannot be opened or is not a database; then
    // `damaged` tells whether the file was read and found to be no database or a damaged one.
    static std::unique_ptr<Connection> open(const QString& path, Mode mode, QString* error = nullptr,
                                            bool* damaged = nullptr);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Statements with values bound by position or by name; false on failure (see lastErrorMessage()).
    bool execute(const QString& sql, const QVariantList& values = {});
    bool execute(const QString& sql, const QVariantMap& values);
    // Queries: every row, or nothing on failure.
    std::optional<std::vector<Row>> query(const QString& sql, const QVariantList& values = {});
    std::optional<std::vector<Row>> query(const QString& sql, const QVariantMap& values);
    // Several statements separated by ";", without values; stops at the first failure.
    bool executeBatch(const QString& sql);

    qint64 lastInsertRowId() const;
    int changes() const;
    QString lastErrorMessage() const;
    // The last failure may pass by itself: the file is busy or locked by another program, an I/O error,
    // a full disk. Such a write is worth trying again.
    bool lastErrorIsTransient() const;
    // The last failure found the file to be no database, or a damaged one.
    bool lastErrorIsDamage() const;
    // The file was opened read-only (its mode, or a read-only file system): no write can land.
    bool isReadOnly() const;
    sqlite3* handle() const { return m_db; }

    // A statement waits up to 5 seconds for a lock another connection holds, and never past this deadline
    // (none at first); a later deadline than the one set changes nothing. The one call another thread may
    // make while the connection runs a statement: a wait under way ends at the new deadline.
    void endWaitsBy(Deadline deadline);
    // The longest a statement waits for a lock (5 seconds unless set); for the thread running statements.
    void setLongestWait(std::chrono::milliseconds wait) { m_longestWait = wait; }
    std::chrono::milliseconds longestWait() const { return m_longestWait; }

private:
    struct CachedStatement;
    explicit Connection(sqlite3* db);
    // SQLite's busy handler: whether to wait a little more for the lock (`tries` waits of this lock so far).
    static int waitForLock(void* connection, int tries);
    // A statement for `sql`: reused from the cache when it is there and free, prepared otherwise.
    std::unique_ptr<class Statement> statementFor(const QString& sql);
    template <typename Values>
    std::optional<std::vector<Row>> run(const QString& sql, const Values& values);

    sqlite3* m_db;
    std::atomic<Deadline::Clock::rep> m_waitsEndBy{Deadline::never().at().time_since_epoch().count()};
    Deadline::Clock::time_point m_waitingSince;
    std::chrono::milliseconds m_longestWait;
    // The statements run most recently, kept prepared: the same few statements run every minute.
    std::vector<std::unique_ptr<CachedStatement>> m_cache;
};

}  // namespace velmora
