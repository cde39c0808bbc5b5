#include "database/dbmanager.h"

#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/migrator.h"
#include "foundation/constants.h"
#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "foundation/owneronly.h"
#include "foundation/paths.h"
#include "foundation/userdefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <limits>

namespace velmora {

namespace {
void ensurePrivateFolder(const QString& folder)
{
    if (!owneronly::makeFolder(folder))
        LOG_ERROR(QStringLiteral("DBManager: can't create the folder %1").arg(folder));
}

// The file and SQLite's journal files beside it are the user's alone. A new file is made empty with
// that mode first: SQLite gives the journal files the mode of the database file. Journal files made while
// the file was read-only are read-only too; they must not keep a file that can be written again from it.
void ensurePrivateFile(const QString& path)
{
    const auto readWrite = QFile::ReadOwner | QFile::WriteOwner;
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, readWrite))
            return;
    }
    owneronly::restrict(path);
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        if (QFile::exists(path + suffix))
            QFile::setPermissions(path + suffix, readWrite);
    }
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
    m_migrationsFolder = migrationsFolder;
    m_queue = std::make_unique<DatabaseQueue>(nullptr);
    m_readConnection = std::make_unique<ReadConnection>(nullptr);
    openAndAttach();
}

std::unique_ptr<Connection> DBManager::openWriter()
{
    QString error;
    ensurePrivateFile(m_pathToDatabase);
    bool damaged = false;
    auto writer = Connection::open(m_pathToDatabase, Connection::Mode::ReadWriteCreate, &error, &damaged);
    if (!writer && damaged && keepDamagedFileAside()) {
        ensurePrivateFile(m_pathToDatabase);
        writer = Connection::open(m_pathToDatabase, Connection::Mode::ReadWriteCreate, &error);
    }
    m_readOnly = writer && writer->isReadOnly();
    if (m_readOnly) {
        // SQLite opens a file it may not write read-only without a word; every write would then fail.
        LOG_ERROR(QStringLiteral("DBManager: the database %1 is read-only; it is left as it is, the program runs "
                                 "without history and tries again every minute....")
                      .arg(m_pathToDatabase));
        writer.reset();
    } else if (!writer) {
        LOG_ERROR(QStringLiteral("DBManager: unable to open the database %1 - %2; the file is left as it is and "
                                 "the program runs without history....")
                      .arg(m_pathToDatabase, error));
    }
    return writer;
}

bool DBManager::keepDamagedFileAside()
{
    const QString stamp = QDateTime::fromMSecsSinceEpoch(qint64(m_clock.now() * 1000.0), Qt::UTC)
                              .toString(QStringLiteral("yyyyMMddTHHmmss"));
    const QString aside = m_pathToDatabase + QStringLiteral(".unreadable-") + stamp;
    if (!QFile::rename(m_pathToDatabase, aside)) {
        LOG_ERROR(QStringLiteral("DBManager: the database %1 is damaged and could not be moved aside; the program "
                                 "runs without history....")
                      .arg(m_pathToDatabase));
        return false;
    }
    // The journal files belong to the damaged file: left in place they would be read into the new one.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        if (QFile::exists(m_pathToDatabase + suffix))
            QFile::rename(m_pathToDatabase + suffix, aside + suffix);
    }
    m_keptAsidePath = aside;
    LOG_ERROR(QStringLiteral("DBManager: the database %1 was damaged; it is kept as %2 and a new one is started....")
                  .arg(m_pathToDatabase, aside));
    return true;
}

bool DBManager::openAndAttach()
{
    auto writer = openWriter();
    if (!writer)
        return false;
    QString error;
    Migrator migrator(*writer, m_migrationsFolder);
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

    auto reader = Connection::open(m_pathToDatabase, Connection::Mode::ReadOnly, &error);
    if (!reader)
        LOG_ERROR(QStringLiteral("DBManager: unable to open the read connection - %1").arg(error));
    m_readConnection->attach(std::move(reader));
    m_queue->attach(std::move(writer));
    return true;
}

bool DBManager::retryOpening()
{
    if (isAvailable())
        return true;
    if (!m_readOnly)
        return false;
    if (!openAndAttach())
        return false;
    LOG_INFO(QStringLiteral("DBManager: the database %1 can be written again....").arg(m_pathToDatabase));
    // What was tracked meanwhile lives only in memory: its owners store it now.
    NotificationCenter::defaultCenter().post(notifications::DatabaseBecameWritable, this);
    return true;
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
