#include "database/dbmanager.h"

#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/migrator.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "foundation/userdefaults.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace velmora {

namespace {
void ensurePrivateFolder(const QString& folder)
{
    if (QDir(folder).exists())
        return;
    if (!QDir().mkpath(folder)) {
        LOG_ERROR(QStringLiteral("DBManager: can't create the folder %1").arg(folder));
        return;
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
}  // namespace

DBManager::DBManager(const QString& folder, std::shared_ptr<const SignedInState> signedInState, const Clock& clock,
                     const QString& migrationsFolder)
    : m_clock(clock), m_signedInState(std::move(signedInState))
{
    ensurePrivateFolder(folder);
    LOG_ERROR(QStringLiteral("appDataDirectory ") + folder);
    m_pathToDatabase = folder + QLatin1Char('/') + QLatin1String(databaseFileName);
    if (!m_signedInState)
        m_signedInState = std::make_shared<NobodySignedIn>();
    m_deviceServerIdProvider = [] { return UserDefaults::standard().optionalString(QStringLiteral("DEVICE_SERVER_ID")); };
    setupDatabase(migrationsFolder);
    LOG_ERROR("DBManager: loaded...");
}

DBManager::~DBManager() = default;

DBManager& DBManager::shared()
{
    static DBManager manager(paths::productDir());
    return manager;
}

void DBManager::setupDatabase(const QString& migrationsFolder)
{
    QString error;
    auto writer = Connection::open(m_pathToDatabase, Connection::Mode::ReadWriteCreate, &error);
    if (writer && writer->isReadOnly()) {
        // SQLite opens a file it may not write read-only without a word; every write would then fail.
        LOG_ERROR(QStringLiteral("DBManager: the database %1 is read-only; it is left as it is and the program "
                                 "runs without history....")
                      .arg(m_pathToDatabase));
        writer.reset();
    } else if (!writer) {
        LOG_ERROR(QStringLiteral("DBManager: unable to open the database %1 - %2; the file is left as it is and "
                                 "the program runs without history....")
                      .arg(m_pathToDatabase, error));
    } else {
        Migrator migrator(*writer, migrationsFolder);
        m_originVersion = migrator.originVersion();
        if (!migrator.hasMigrationsTable() && !migrator.createMigrationsTable()) {
            LOG_ERROR(QStringLiteral("DBManager: unable to create migration table - %1, just skipping it..")
                          .arg(writer->lastErrorMessage()));
        }
        if (migrator.migrateTo(std::numeric_limits<std::uint64_t>::max(), &error)) {
            LOG_INFO(QStringLiteral("Has `schema_migrations` table?: ")
                     + (migrator.hasMigrationsTable() ? QStringLiteral("true") : QStringLiteral("false")));
            LOG_INFO(QStringLiteral("Origin Version:%1").arg(migrator.originVersion()));
            LOG_INFO(QStringLiteral("Current version: %1").arg(migrator.currentVersion()));
        } else {
            LOG_ERROR(QStringLiteral("DBManager: unable to perform migration - %1, just skipping it..").arg(error));
        }
        m_currentVersion = migrator.currentVersion();
    }

    std::unique_ptr<Connection> reader;
    if (writer) {
        reader = Connection::open(m_pathToDatabase, Connection::Mode::ReadOnly, &error);
        if (!reader)
            LOG_ERROR(QStringLiteral("DBManager: unable to open the read connection - %1").arg(error));
    }
    m_queue = std::make_unique<DatabaseQueue>(std::move(writer));
    m_readConnection = std::make_unique<ReadConnection>(std::move(reader));
}

bool DBManager::isAvailable() const { return m_queue->isAvailable(); }

std::shared_ptr<const SignedInState> DBManager::signedInState() const
{
    std::lock_guard lock(m_mutex);
    return m_signedInState;
}

void DBManager::setSignedInState(std::shared_ptr<const SignedInState> state)
{
    std::lock_guard lock(m_mutex);
    m_signedInState = state ? std::move(state) : std::make_shared<NobodySignedIn>();
}

std::optional<QString> DBManager::deviceServerId() const
{
    std::function<std::optional<QString>()> provider;
    {
        std::lock_guard lock(m_mutex);
        provider = m_deviceServerIdProvider;
    }
    return provider ? provider() : std::nullopt;
}

void DBManager::setDeviceServerIdProvider(std::function<std::optional<QString>()> provider)
{
    std::lock_guard lock(m_mutex);
    m_deviceServerIdProvider = std::move(provider);
}

}  // namespace velmora
