#pragma once
// The database manager: where `velmora.db` lies, its schema migrations, the one serial database queue
// through which every write runs, and the second connection for reads outside the queue. The program
// makes the shared manager once, at start; tests make their own on a temporary folder.
#include "foundation/clock.h"
#include "foundation/signedinstate.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace velmora {

class Connection;
class DatabaseQueue;
class ReadConnection;

class DBManager {
public:
    static constexpr const char* databaseFileName = "velmora.db";
    // The migrations compiled into the database library.
    static constexpr const char* migrationsResourceFolder = ":/velmora/migrations";

    // Opens (or creates) `folder`/velmora.db and migrates it. A file that is no database, or a damaged
    // one, is kept aside under its name and the time (keptAsidePath()) and a new database is started. A
    // file that cannot be opened or written is left untouched: the manager then runs without history and
    // every operation gives its empty result.
    explicit DBManager(const QString& folder,
                       std::shared_ptr<const SignedInState> signedInState = std::make_shared<NobodySignedIn>(),
                       const Clock& clock = systemClock(),
                       const QString& migrationsFolder = QString::fromLatin1(migrationsResourceFolder));
    ~DBManager();
    DBManager(const DBManager&) = delete;
    DBManager& operator=(const DBManager&) = delete;

    // The program's manager on the product folder, made on the first call (the application makes it at
    // start, before anything else touches the database).
    static DBManager& shared();

    const QString& pathToDatabase() const { return m_pathToDatabase; }
    bool isAvailable() const;
    // The file could be opened only for reading (its mode, or a read-only file system).
    bool isReadOnly() const { return m_readOnly; }
    // Where a damaged file found at start was kept; empty when there was none.
    const QString& keptAsidePath() const { return m_keptAsidePath; }
    // For a file that was read-only: opens it again, and when it can now be written, migrates it, runs
    // on it from here on and posts DatabaseBecameWritable. True when the database is available (main
    // thread).
    bool retryOpening();

    DatabaseQueue& sharedDatabaseQueue() { return *m_queue; }
    ReadConnection& sharedDatabase() { return *m_readConnection; }

    std::uint64_t originVersion() const { return m_originVersion; }
    std::uint64_t currentVersion() const { return m_currentVersion; }

    // Who is signed in, for the user filters and the user binding of new rows.
    std::shared_ptr<const SignedInState> signedInState() const;
    void setSignedInState(std::shared_ptr<const SignedInState> state);

    const Clock& clock() const { return m_clock; }

    // The device's server identifier for team-points uploads; by default the DEVICE_SERVER_ID user default.
    std::optional<QString> deviceServerId() const;
    void setDeviceServerIdProvider(std::function<std::optional<QString>()> provider);

private:
    void setupDatabase(const QString& migrationsFolder);
    std::unique_ptr<Connection> openWriter();
    bool keepDamagedFileAside();
    bool openAndAttach();

    QString m_pathToDatabase;
    QString m_migrationsFolder;
    QString m_keptAsidePath;
    bool m_readOnly = false;
    const Clock& m_clock;
    std::unique_ptr<DatabaseQueue> m_queue;
    std::unique_ptr<ReadConnection> m_readConnection;
    std::uint64_t m_originVersion = 0;
    std::uint64_t m_currentVersion = 0;

    mutable std::mutex m_mutex;
    std::shared_ptr<const SignedInState> m_signedInState;
    std::function<std::optional<QString>()> m_deviceServerIdProvider;
};

}  // namespace velmora
