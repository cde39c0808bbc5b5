#pragma once
// The older record base: saves a record, deletes rows, looks a row up by id and counts rows, through a
// database queue of its own on the same file. Every value is bound, never written into the SQL text.
#include "database/row.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace velmora {

class DatabaseQueue;

class DBBaseModel {
public:
    // Uses the class's own queue on getAppDatabasePath() unless given another.
    explicit DBBaseModel(DatabaseQueue* queue = nullptr);
    virtual ~DBBaseModel() = default;

    static QString getAppDatabasePath();
    static DatabaseQueue& sharedDatabaseQueue();

    QString tableName;
    QString idColumnName;
    QStringList columnList;

    bool save();
    bool removeAllRecords();
    bool removeRecordWithID(const QVariant& id);
    bool update() { return true; }  // nothing to do
    std::optional<QVariantMap> getRecordWithID(const QVariant& id);
    qint64 getRowCount();
    // Each name to the record's value for it; a missing or null value becomes "".
    QVariantMap getDictionaryOfObject(const QStringList& names) const;
    std::optional<QVariantMap> getAllRecordsWithStatus(qint64) { return std::nullopt; }
    std::optional<QVariantMap> getAllRecords() { return std::nullopt; }

protected:
    // The record's value of a column; invalid when it has none.
    virtual QVariant valueForKey(const QString& key) const;
    // Records with an `ID` field take the new row id after save(); false when there is none.
    virtual bool setID(qint64 rowId);

private:
    DatabaseQueue& queue() const;
    DatabaseQueue* m_queue;
};

}  // namespace velmora
