#include "server/graphqlcache.h"

#include "database/connection.h"
#include "foundation/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora {

namespace {

const QString createTable = QStringLiteral(
    "create table if not exists records (key text primary key not null, record text not null)");

std::unique_ptr<Connection> openFile(const QString& path, QString* error)
{
    auto connection = Connection::open(path, Connection::Mode::ReadWriteCreate, error);
    if (connection && (!connection->query(QStringLiteral("pragma secure_delete=ON")) || !connection->execute(createTable))) {
        if (error)
            *error = connection->lastErrorMessage();
        return nullptr;
    }
    return connection;
}

}  // namespace

GraphQLCache::GraphQLCache(std::unique_ptr<Connection> connection, bool inMemory)
    : m_connection(std::move(connection)), m_inMemory(inMemory)
{
}

GraphQLCache::~GraphQLCache() = default;

std::unique_ptr<GraphQLCache> GraphQLCache::prepared(std::unique_ptr<Connection> connection, bool inMemory)
{
    return std::unique_ptr<GraphQLCache>(new GraphQLCache(std::move(connection), inMemory));
}

std::unique_ptr<GraphQLCache> GraphQLCache::inMemory() { return prepared(nullptr, true); }

namespace {
// A new file is made private before SQLite writes to it; its journal files take the same mode.
bool createPrivateFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
}  // namespace

std::unique_ptr<GraphQLCache> GraphQLCache::open(const QString& folder)
{
    const QString path = QDir(folder).filePath(fileName);
    if (!QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable()) {
        LOG_WARNING(QStringLiteral("The response cache stays in memory for this run: cannot write to ") + folder);
        return inMemory();
    }
    const bool existed = QFile::exists(path);
    QString error;
    auto connection = existed || createPrivateFile(path) ? openFile(path, &error) : nullptr;
    if (!connection && existed) {
        // It only holds copies of server answers: start it afresh.
        LOG_WARNING(QStringLiteral("The response cache was unreadable and starts afresh: ") + error);
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
        connection = createPrivateFile(path) ? openFile(path, &error) : nullptr;
    }
    if (!connection) {
        LOG_WARNING(QStringLiteral("The response cache stays in memory for this run: ") + error);
        return inMemory();
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return prepared(std::move(connection), false);
}

std::optional<Json> GraphQLCache::record(const QString& key) const
{
    if (!m_connection) {
        const auto found = m_memory.find(key);
        if (found == m_memory.end())
            return std::nullopt;
        return Json::parse(found->second);
    }
    const auto rows = m_connection->query(QStringLiteral("select record from records where key = ?"), {key});
    if (!rows || rows->empty())
        return std::nullopt;
    const QByteArray text = rows->front().value(0).toByteArray();
    Json record = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (record.is_discarded())
        return std::nullopt;
    return record;
}

void GraphQLCache::store(const QString& key, const Json& record)
{
    if (!m_connection) {
        m_memory[key] = record.dump();
        return;
    }
    if (!m_connection->execute(QStringLiteral("insert or replace into records (key, record) values (?, ?)"),
                               {key, QString::fromStdString(record.dump())}))
        LOG_WARNING(QStringLiteral("Cannot keep an answer in the response cache: ") + m_connection->lastErrorMessage());
}

void GraphQLCache::clear()
{
    m_memory.clear();
    if (!m_connection)
        return;
    if (!m_connection->execute(QStringLiteral("delete from records")))
        LOG_WARNING(QStringLiteral("Cannot clear the response cache: ") + m_connection->lastErrorMessage());
    // The removed answers belong to the user who signed out: none of them stays readable in the write-ahead
    // file (secure_delete zeroes the freed pages, the checkpoint empties the file).
    if (!m_connection->query(QStringLiteral("pragma wal_checkpoint(TRUNCATE)")))
        LOG_WARNING(QStringLiteral("Cannot empty the response cache's journal: ") + m_connection->lastErrorMessage());
}

}  // namespace velmora
