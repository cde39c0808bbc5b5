#include "database/connection.h"

#include "database/statement.h"

#include <sqlite3.h>

namespace velmora {

namespace {
constexpr int busyTimeoutMs = 5000;

QString errorOf(sqlite3* db) { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }
}  // namespace

std::unique_ptr<Connection> Connection::open(const QString& path, Mode mode, QString* error)
{
    const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
                      | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    auto fail = [&](const QString& reason) -> std::unique_ptr<Connection> {
        if (error)
            *error = reason;
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (sqlite3_open_v2(file.constData(), &db, flags, nullptr) != SQLITE_OK)
        return fail(errorOf(db));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);

    std::unique_ptr<Connection> connection(new Connection(db));
    // Reading the schema is the first access to the file: a file that is no database (or a damaged one)
    // fails here, before any pragma could write to it.
    if (!connection->query(QStringLiteral("select count(*) from sqlite_master"))) {
        const QString reason = connection->lastErrorMessage();
        connection->m_db = nullptr;
        return fail(reason);
    }
    if (mode == Mode::ReadWriteCreate) {
        const auto journal = connection->query(QStringLiteral("pragma journal_mode=WAL"));
        if (!journal || journal->empty()
            || journal->front().value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
            const QString reason = QStringLiteral("can't switch to write-ahead logging: ") + connection->lastErrorMessage();
            connection->m_db = nullptr;
            return fail(reason);
        }
        // With WAL, NORMAL keeps every committed transaction across a crash of the process.
        connection->execute(QStringLiteral("pragma synchronous=NORMAL"));
    }
    return connection;
}

Connection::~Connection() { sqlite3_close_v2(m_db); }

template <typename Values>
std::optional<std::vector<Row>> Connection::run(const QString& sql, const Values& values)
{
    Statement statement(m_db, sql);
    if (!statement.isValid() || !statement.bind(values))
        return std::nullopt;
    return statement.allRows();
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
    return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

qint64 Connection::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }

int Connection::changes() const { return sqlite3_changes(m_db); }

QString Connection::lastErrorMessage() const { return errorOf(m_db); }

}  // namespace velmora
