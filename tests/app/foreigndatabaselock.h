#pragma once
// Another program (a backup tool, an SQLite browser) holding the program's database in an exclusive
// transaction, until release() or the end of the test.
#include <QString>

#include <sqlite3.h>

namespace velmora::testsupport {

class ForeignDatabaseLock {
public:
    explicit ForeignDatabaseLock(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(m_db, 10'000);
            m_locked = sqlite3_exec(m_db, "begin exclusive", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
    }
    ~ForeignDatabaseLock() { release(); }
    ForeignDatabaseLock(const ForeignDatabaseLock&) = delete;
    ForeignDatabaseLock& operator=(const ForeignDatabaseLock&) = delete;

    bool isLocked() const { return m_locked; }
    void release()
    {
        if (m_locked)
            sqlite3_exec(m_db, "commit", nullptr, nullptr, nullptr);
        m_locked = false;
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_locked = false;
};

}  // namespace velmora::testsupport
