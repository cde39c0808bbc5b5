#pragma once
// Brings a database's schema up to date from numbered SQL files: "<version>_<name>.sql" in a folder
// (the Qt resource folder ":/velmora/migrations" in the program). Each file runs in one transaction
// together with its row in `schema_migrations`.
#include <QString>

#include <cstdint>
#include <map>

namespace velmora {

class Connection;

class Migrator {
public:
    Migrator(Connection& connection, QString migrationsFolder);

    bool hasMigrationsTable() const;
    bool createMigrationsTable();
    // Applies every migration newer than the database, up to and including `targetVersion`, in version
    // order; stops at the first that fails (false, with the reason in `error`).
    bool migrateTo(std::uint64_t targetVersion, QString* error);

    std::uint64_t originVersion() const { return m_originVersion; }
    std::uint64_t currentVersion() const;

    // The migration files of the folder by version; files without a version are left out.
    std::map<std::uint64_t, QString> availableMigrations() const;

private:
    Connection& m_connection;
    QString m_folder;
    std::uint64_t m_originVersion = 0;
};

}  // namespace velmora
