#include "database/migrator.h"

#include "database/connection.h"
#include "database/transaction.h"

#include <QDir>
#include <QFile>

namespace velmora {

Migrator::Migrator(Connection& connection, QString migrationsFolder)
    : m_connection(connection), m_folder(std::move(migrationsFolder))
{
    m_originVersion = currentVersion();
}

bool Migrator::hasMigrationsTable() const
{
    const auto rows = m_connection.query(
        QStringLiteral("select name from sqlite_master where type = 'table' and name = 'schema_migrations'"));
    return rows && !rows->empty();
}

bool Migrator::createMigrationsTable()
{
    return m_connection.execute(
        QStringLiteral("create table if not exists schema_migrations (version INTEGER UNIQUE NOT NULL)"));
}

std::uint64_t Migrator::currentVersion() const
{
    if (!hasMigrationsTable())
        return 0;
    const auto rows = m_connection.query(QStringLiteral("select max(version) as version from schema_migrations"));
    return rows && !rows->empty() ? std::uint64_t(rows->front().integer(u"version")) : 0;
}

std::map<std::uint64_t, QString> Migrator::availableMigrations() const
{
    std::map<std::uint64_t, QString> migrations;
    const QDir folder(m_folder);
    for (const QString& name : folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        bool ok = false;
        const std::uint64_t version = name.section(QLatin1Char('_'), 0, 0).toULongLong(&ok);
        if (ok && version > 0)
            migrations.emplace(version, folder.filePath(name));
    }
    return migrations;
}

bool Migrator::migrateTo(std::uint64_t targetVersion, QString* error)
{
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!hasMigrationsTable() && !createMigrationsTable())
        return fail(m_connection.lastErrorMessage());

    const std::uint64_t current = currentVersion();
    for (const auto& [version, path] : availableMigrations()) {
        if (version <= current)
            continue;
        if (version > targetVersion)
            break;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("can't read migration %1").arg(path));
        const QString sql = QString::fromUtf8(file.readAll());

        Transaction transaction(m_connection);
        if (!transaction.isActive() || !m_connection.executeBatch(sql)
            || !m_connection.execute(QStringLiteral("insert into schema_migrations (version) values (?)"),
                                     {qint64(version)})
            || !transaction.commit()) {
            const QString reason = QStringLiteral("migration %1 failed: %2").arg(path, m_connection.lastErrorMessage());
            transaction.rollback();
            return fail(reason);
        }
    }
    return true;
}

}  // namespace velmora
