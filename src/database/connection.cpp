/*
 * Opens a SQLite file, proves it readable and runs statements through a small cache of prepared
 * ones. Both execute() and query() go through run(), which takes a statement from the cache, binds
 * the values and collects the rows. Errors stay in the SQLite handle, so a caller must ask for
 * them before the next statement runs on the connection. Waits for locks are decided in the busy
 * handler, from the longest wait and a deadline that another thread may bring forward.
 */
#include "database/connection.h"

#include "database/statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <thread>

namespace velmora {

namespace {
constexpr std::chrono::milliseconds busyTimeout(5000);
constexpr std::size_t cachedStatements = 64;

// SQLite leaves the handle null when it could not even allocate it.
QString errorOf(sqlite3* db) { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }
}  // namespace

std::unique_ptr<Connection> Connection::open(const QString& path, Mode mode, QString* error, bool* damaged)
{
    if (damaged)
        *damaged = false;
    // NOMUTEX turns off SQLite's own locking of the connection, so callers must take turns.
    const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
                      | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    // SQLite wants the handle closed even after a failed open; closing a null handle does nothing.
    auto fail = [&](const QString& reason) -> std::unique_ptr<Connection> {
        if (error)
            *error = reason;
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (sqlite3_open_v2(file.constData(), &db, flags, nullptr) != SQLITE_OK)
        return fail(errorOf(db));
    sqlite3_extended_result_codes(db, 1);

    std::unique_ptr<Connection> connection(new Connection(db));
    // Reading the schema is the first access to the file: a file that is no database (or a damaged one)
    // fails here, before any pragma could write to it.
    if (!connection->query(QStringLiteral("select count(*) from sqlite_master"))) {
        // The reason and the damage are read first, because resetting the connection closes the
        // handle they come from.
        const QString reason = connection->lastErrorMessage();
        if (damaged)
            *damaged = connection->lastErrorIsDamage();
        connection.reset();
        // The connection has already closed the handle; without this, fail() would close it a
        // second time.
        db = nullptr;
        return fail(reason);
    }
    if (mode == Mode::ReadWriteCreate) {
        const auto journal = connection->query(QStringLiteral("pragma journal_mode=WAL"));
        if (!journal || journal->empty()
            || journal->front().value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
            const QString reason = QStringLiteral("can't switch to write-ahead logging: ") + connection->lastErrorMessage();
            connection.reset();
            db = nullptr;
            return fail(reason);
        }
        // With WAL, NORMAL keeps every committed transaction across a crash of the process.
        connection->execute(QStringLiteral("pragma synchronous=NORMAL"));
    }
    return connection;
}

// Held by pointer in the cache, so the address of `inUse` stays valid while entries are reordered.
struct Connection::CachedStatement {
    QString sql;
    sqlite3_stmt* statement = nullptr;
    bool inUse = false;
    ~CachedStatement() { sqlite3_finalize(statement); }
};

Connection::Connection(sqlite3* db) : m_db(db), m_longestWait(busyTimeout) { sqlite3_busy_handler(m_db, &Connection::waitForLock, this); }

void Connection::endWaitsBy(Deadline deadline)
{
    const Deadline::Clock::rep wanted = deadline.at().time_since_epoch().count();
    Deadline::Clock::rep set = m_waitsEndBy.load();
    // The deadline only ever moves earlier. A failed exchange reloads `set`, and the loop ends
    // once an equal or earlier deadline is in place: with 100 set, 80 replaces it and a later 90
    // does not.
    while (wanted < set && !m_waitsEndBy.compare_exchange_weak(set, wanted)) {
    }
}

// Returning 1 makes SQLite try the lock again; 0 lets the statement fail as busy.
int Connection::waitForLock(void* connection, int tries)
{
    auto* self = static_cast<Connection*>(connection);
    const auto now = Deadline::Clock::now();
    if (tries == 0)
        self->m_waitingSince = now;
    // Loaded on each call, so a deadline set during a wait counts after the current pause, 20 ms
    // at most.
    const Deadline::Clock::time_point deadline{Deadline::Clock::duration(self->m_waitsEndBy.load())};
    const auto endsAt = std::min(self->m_waitingSince + self->m_longestWait, deadline);
    if (now >= endsAt)
        return 0;
    // Short pauses first: most locks are let go within a few milliseconds.
    const std::chrono::milliseconds pause(std::min(tries + 1, 20));
    // Pauses grow from 1 to 20 ms and are cut to the time left: with 3 ms to go, a 20 ms pause
    // lasts 3.
    std::this_thread::sleep_for(std::min<Deadline::Clock::duration>(pause, endsAt - now));
    return 1;
}

Connection::~Connection()
{
    // Cached statements are finalized before the close, since SQLite keeps a handle open while
    // statements on it remain.
    m_cache.clear();
    sqlite3_close_v2(m_db);
}

std::unique_ptr<Statement> Connection::statementFor(const QString& sql)
{
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        // An entry in use is passed over, so the same SQL run inside itself gets its own statement
        // and the cache may hold that text twice.
        if ((*it)->sql == sql && !(*it)->inUse) {
            std::rotate(m_cache.begin(), it, it + 1);  // most recent first
            return std::make_unique<Statement>(m_db, m_cache.front()->statement, &m_cache.front()->inUse);
        }
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    // Only the first statement of the text is compiled. Empty text or a lone comment succeeds with
    // a null statement, hence the second check.
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &prepared, nullptr)
            != SQLITE_OK
        || !prepared) {
        sqlite3_finalize(prepared);
        return std::make_unique<Statement>(m_db, sql);  // invalid: it fails the same way and keeps the error
    }
    if (m_cache.size() >= cachedStatements) {
        // Searches from the least recently used end. If all entries are in use, none is dropped
        // and the cache grows past its limit.
        auto unused = std::find_if(m_cache.rbegin(), m_cache.rend(), [](const auto& entry) { return !entry->inUse; });
        if (unused != m_cache.rend())
            m_cache.erase(std::next(unused).base());
    }
    auto entry = std::make_unique<CachedStatement>();
    entry->sql = sql;
    entry->statement = prepared;
    m_cache.insert(m_cache.begin(), std::move(entry));
    return std::make_unique<Statement>(m_db, m_cache.front()->statement, &m_cache.front()->inUse);
}

// Nothing means failure; an empty list is a success without rows, which is why execute() only asks
// whether there is a value.
template <typename Values>
std::optional<std::vector<Row>> Connection::run(const QString& sql, const Values& values)
{
    const auto statement = statementFor(sql);
    if (!statement->isValid() || !statement->bind(values))
        return std::nullopt;
    return statement->allRows();
}

bool Connection::execute(const QString& sql, const QVariantList& values) { return run(sql, values).has_value(); }

bool Connection::execute(const QString& sql, const QVariantMap& values) { return run(sql, values).has_value(); }

std::optional<std::vector<Row>> Connection::query(const QString& sql, const QVariantList& values)
{
    return run(sql, values);
}

std::optional<std::vector<Row>> Connection::query(const QString& sql, const QVariantMap& values)
{
    return run(sql, values);
}

bool Connection::executeBatch(const QString& sql)
{
    // Statements before the failing one stay in effect unless the batch runs in a transaction.
    return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

qint64 Connection::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }

int Connection::changes() const { return sqlite3_changes(m_db); }

QString Connection::lastErrorMessage() const { return errorOf(m_db); }

bool Connection::lastErrorIsTransient() const
{
    // The low byte is the primary code; extended codes are switched on in open(), so 517, a form
    // of busy, is reduced to 5.
    switch (sqlite3_errcode(m_db) & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
        return true;
    default:
        return false;
    }
}

bool Connection::lastErrorIsDamage() const
{
    const int code = sqlite3_errcode(m_db) & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// SQLite answers 1 for read-only, 0 for writable and -1 for an unknown database name, so only 1
// counts.
bool Connection::isReadOnly() const { return sqlite3_db_readonly(m_db, "main") == 1; }

}  // namespace velmora
