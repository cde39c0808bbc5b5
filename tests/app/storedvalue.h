#pragma once
// Reads what a program under test stored: the first column of the first row of a query, on a read-only
// connection of the test's own (-1 when the file or the query fails).
#include <QString>

#include <sqlite3.h>

namespace velmora::testing {

inline long long storedValue(const QString& database, const char* sql)
{
    sqlite3* db = nullptr;
    long long result = -1;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            result = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

}  // namespace velmora::testing
