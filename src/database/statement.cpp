#include "database/statement.h"

#include <QDateTime>
#include <sqlite3.h>

namespace velmora {

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

Statement::Statement(sqlite3* db, sqlite3_stmt* prepared, bool* inUse)
    : m_db(db), m_statement(prepared), m_cachedInUse(inUse)
{
    *m_cachedInUse = true;
}

Statement::~Statement()
{
    if (!m_cachedInUse) {
        sqlite3_finalize(m_statement);
        return;
    }
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    *m_cachedInUse = false;
}

bool Statement::bindValue(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_statement, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(m_statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_statement, index, value.toDouble());
            break;
        case QMetaType::QDateTime:
            // Dates are stored as seconds since 1970.
            rc = sqlite3_bind_double(m_statement, index,
                                     double(value.toDateTime().toMSecsSinceEpoch()) / 1000.0);
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(m_statement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_statement, index, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    return rc == SQLITE_OK;
}

bool Statement::bind(const QVariantList& values)
{
    if (!m_statement)
        return false;
    if (values.size() > sqlite3_bind_parameter_count(m_statement))
        return false;
    for (int i = 0; i < values.size(); ++i) {
        if (!bindValue(i + 1, values[i]))
            return false;
    }
    return true;
}

bool Statement::bind(const QVariantMap& values)
{
    if (!m_statement)
        return false;
    const int count = sqlite3_bind_parameter_count(m_statement);
    for (int index = 1; index <= count; ++index) {
        const char* name = sqlite3_bind_parameter_name(m_statement, index);
        if (!name || (name[0] != ':' && name[0] != '@' && name[0] != '$'))
            continue;
        const auto found = values.constFind(QString::fromUtf8(name + 1));
        if (found != values.constEnd() && !bindValue(index, found.value()))
            return false;
    }
    return true;
}

Statement::Step Statement::step()
{
    if (!m_statement)
        return Step::Error;
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Error;
    }
}

const std::shared_ptr<const std::vector<QString>>& Statement::columnNames() const
{
    if (!m_columnNames) {
        auto names = std::make_shared<std::vector<QString>>();
        const int count = sqlite3_column_count(m_statement);
        names->reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            names->push_back(QString::fromUtf8(sqlite3_column_name(m_statement, i)));
        m_columnNames = std::move(names);
    }
    return m_columnNames;
}

Row Statement::row() const
{
    const int count = sqlite3_column_count(m_statement);
    std::vector<QVariant> values;
    values.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        switch (sqlite3_column_type(m_statement, i)) {
        case SQLITE_INTEGER:
            values.emplace_back(qint64(sqlite3_column_int64(m_statement, i)));
            break;
        case SQLITE_FLOAT:
            values.emplace_back(sqlite3_column_double(m_statement, i));
            break;
        case SQLITE_TEXT:
            values.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, i)),
                                                  sqlite3_column_bytes(m_statement, i)));
            break;
        case SQLITE_BLOB:
            values.emplace_back(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, i)),
                                           sqlite3_column_bytes(m_statement, i)));
            break;
        default:
            values.emplace_back();
            break;
        }
    }
    return Row(columnNames(), std::move(values));
}

std::optional<std::vector<Row>> Statement::allRows()
{
    std::vector<Row> rows;
    for (;;) {
        switch (step()) {
        case Step::Row:
            rows.push_back(row());
            break;
        case Step::Done:
            return rows;
        case Step::Error:
            return std::nullopt;
        }
    }
}

}  // namespace velmora
