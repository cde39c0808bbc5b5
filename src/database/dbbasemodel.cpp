#include "database/dbbasemodel.h"

#include "database/connection.h"
#include "database/databasequeue.h"
#include "foundation/log.h"

#include <QStandardPaths>

namespace velmora {

DBBaseModel::DBBaseModel(DatabaseQueue* queue) : m_queue(queue) {}

QString DBBaseModel::getAppDatabasePath()
{
    static const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                + QStringLiteral("/Velmora/velmora.db");
    return path;
}

DatabaseQueue& DBBaseModel::sharedDatabaseQueue()
{
    static DatabaseQueue queue(Connection::open(getAppDatabasePath(), Connection::Mode::ReadWriteCreate),
                               "legacy database queue");
    return queue;
}

DatabaseQueue& DBBaseModel::queue() const { return m_queue ? *m_queue : sharedDatabaseQueue(); }

QVariant DBBaseModel::valueForKey(const QString&) const { return {}; }

bool DBBaseModel::setID(qint64) { return false; }

QVariantMap DBBaseModel::getDictionaryOfObject(const QStringList& names) const
{
    QVariantMap dictionary;
    for (const QString& name : names) {
        const QVariant value = valueForKey(name);
        dictionary.insert(name, value.isValid() && !value.isNull() ? value : QVariant(QString()));
    }
    return dictionary;
}

bool DBBaseModel::save()
{
    const QVariantMap values = getDictionaryOfObject(columnList);
    const QStringList keys = values.keys();
    const QString sql = QStringLiteral("insert into ") + tableName + QStringLiteral(" (") + keys.join(QLatin1Char(','))
                        + QStringLiteral(") values (:") + keys.join(QStringLiteral(",:")) + QLatin1Char(')');
    bool saved = false;
    qint64 rowId = 0;
    queue().inDatabase([&](Connection& db) {
        saved = db.execute(sql, values);
        rowId = db.lastInsertRowId();
    });
    setID(rowId);
    return saved;
}

bool DBBaseModel::removeAllRecords()
{
    if (tableName.isEmpty()) {
        qWarning("No table name proivded");
        return false;
    }
    bool removed = false;
    queue().inDatabase([&](Connection& db) { removed = db.execute(QStringLiteral("delete FROM ") + tableName); });
    qInfo("removed all records from table %s", qPrintable(tableName));
    return removed;
}

bool DBBaseModel::removeRecordWithID(const QVariant& id)
{
    if (idColumnName.isEmpty()) {
        qWarning("delete record - No unique id column name proivded");
        return false;
    }
    bool removed = false;
    queue().inDatabase([&](Connection& db) {
        removed = db.execute(QStringLiteral("delete FROM ") + tableName + QStringLiteral(" where ") + idColumnName
                                 + QStringLiteral("=?"),
                             {id});
    });
    return removed;
}

std::optional<QVariantMap> DBBaseModel::getRecordWithID(const QVariant& id)
{
    if (idColumnName.isEmpty()) {
        qWarning("select record - No unique id column name proivded");
        return std::nullopt;
    }
    std::optional<QVariantMap> result;
    queue().inDatabase([&](Connection& db) {
        const auto rows = db.query(QStringLiteral("select * FROM ") + tableName + QStringLiteral(" where ") + idColumnName
                                       + QStringLiteral("=?"),
                                   {id});
        if (!rows) {
            qWarning("can't get row from db -  %s", qPrintable(db.lastErrorMessage()));
            return;
        }
        if (!rows->empty())
            result = rows->back().toMap();
    });
    return result;
}

qint64 DBBaseModel::getRowCount()
{
    qint64 count = 0;
    queue().inDatabase([&](Connection& db) {
        const auto rows = db.query(QStringLiteral("SELECT COUNT(*) FROM ") + tableName);
        if (rows && !rows->empty())
            count = rows->front().value(0).toInt();
    });
    return count;
}

}  // namespace velmora
