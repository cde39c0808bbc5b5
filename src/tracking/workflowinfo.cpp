/*
 * Maps workflows and their applications between memory and two tables. The constructors describe
 * each table to the record base class, and getDictionaryOfData() turns the fields that are set
 * into column values. Going the other way, readAllWorkflows() rebuilds the current user's
 * workflows, each with its applications, inside a single read of the shared database. A failed
 * read stays distinct from an empty list there, while getAllWorkflows() folds the two together.
 */
#include "tracking/workflowinfo.h"

#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "foundation/log.h"

namespace velmora {

namespace {
template <typename T>
void putIfSet(RecordDictionary& dictionary, const QString& key, const std::optional<T>& value)
{
    // An unset field leaves its key out of the dictionary altogether, rather than adding it with a
    // null value.
    if (value)
        dictionary.insert(key, QVariant::fromValue(*value));
}
}  // namespace

void WorkflowRecord::insert()
{
    // The user is stamped before the row is written, so that the row carries its owner; any userID
    // set earlier is overwritten. The id is known only once insertRecord() returns.
    userID = loggedInUserId();
    id = insertRecord();
}

WorkflowInfo::WorkflowInfo(DBManager& database) : WorkflowRecord(database)
{
    tableName = QStringLiteral("workflows_info");
    idColumnName = QStringLiteral("id");
    idColumnAutoIncreases = true;
    columnList = {QStringLiteral("id"), QStringLiteral("workflowName"), QStringLiteral("createdDate"),
                  QStringLiteral("workflowType"), QStringLiteral("userID")};
}

std::optional<RecordDictionary> WorkflowInfo::getDictionaryOfData() const
{
    // The type decides whether the record can be stored at all; the other optional fields may be
    // missing and are then just left out.
    if (!workflowType)
        return std::nullopt;
    RecordDictionary dictionary;
    dictionary.insert(QStringLiteral("id"), id);
    putIfSet(dictionary, QStringLiteral("workflowName"), workflowName);
    putIfSet(dictionary, QStringLiteral("createdDate"), createdDate);
    putIfSet(dictionary, QStringLiteral("workflowType"), workflowType);
    putIfSet(dictionary, QStringLiteral("userID"), userID);
    return dictionary;
}

std::vector<WorkflowPtr> WorkflowInfo::getAllWorkflows(DBManager& database)
{
    // A caller that must not mistake a failed read for a user without workflows needs
    // readAllWorkflows() instead.
    return readAllWorkflows(database).value_or(std::vector<WorkflowPtr>{});
}

std::optional<std::vector<WorkflowPtr>> WorkflowInfo::readAllWorkflows(DBManager& database)
{
    // The probe is never stored or returned; it exists because the user filter is asked of a
    // record. The filter supplies both the where clause and the values bound to it.
    WorkflowInfo probe(database);
    const SqlFilter filter = probe.userFilter(QStringLiteral(" where "), QStringLiteral("userid"));
    const QString sql = QStringLiteral("select * from workflows_info ") + filter.sql + QStringLiteral(" order by id asc");
    LOG_DEBUG(QStringLiteral("query to get all worflow is - ") + sql);

    std::vector<WorkflowPtr> workflows;
    // Set only once the workflow query has succeeded. It stays false when the query fails, which
    // gives nothing; a query that finds no rows sets it and gives an empty list.
    bool read = false;
    database.sharedDatabase().read([&](Connection& db) {
        const auto rows = db.query(sql, filter.values);
        if (!rows)
            return;
        read = true;
        for (const Row& row : *rows) {
            auto workflow = std::make_shared<WorkflowInfo>(database);
            workflow->id = row.integer(u"id");
            workflow->workflowName = row.text(u"workflowName");
            workflow->workflowType = row.text(u"workflowType");
            workflow->userID = row.text(u"userID");
            workflow->createdDate = row.real(u"createdDate");
            const auto apps = db.query(QStringLiteral("select * from workflow_app_info where workflowID=?"),
                                       QVariantList{workflow->id});
            // A failed application query counts as no rows: the workflow is still listed, with no
            // applications, and the read as a whole still succeeds.
            for (const Row& appRow : apps.value_or(std::vector<Row>{})) {
                auto app = std::make_shared<WorkflowAppInfo>(database);
                // Taken from the workflow just read, which is the value the query selected by, so
                // the two always agree.
                app->workflowID = workflow->id;
                app->id = appRow.integer(u"id");
                app->appName = appRow.text(u"appName");
                app->appID = appRow.text(u"appID");
                app->appPath = appRow.text(u"appPath");
                app->userID = appRow.text(u"userID");
                workflow->workflowApps.push_back(std::move(app));
            }
            workflows.push_back(std::move(workflow));
        }
    });
    if (!read)
        return std::nullopt;
    return workflows;
}

WorkflowAppInfo::WorkflowAppInfo(DBManager& database) : WorkflowRecord(database)
{
    tableName = QStringLiteral("workflow_app_info");
    idColumnName = QStringLiteral("id");
    idColumnAutoIncreases = true;
    columnList = {QStringLiteral("id"),    QStringLiteral("appName"), QStringLiteral("workflowID"),
                  QStringLiteral("appID"), QStringLiteral("appPath"), QStringLiteral("userID")};
}

std::optional<RecordDictionary> WorkflowAppInfo::getDictionaryOfData() const
{
    RecordDictionary dictionary;
    dictionary.insert(QStringLiteral("id"), id);
    putIfSet(dictionary, QStringLiteral("appName"), appName);
    putIfSet(dictionary, QStringLiteral("workflowID"), workflowID);
    putIfSet(dictionary, QStringLiteral("appID"), appID);
    putIfSet(dictionary, QStringLiteral("appPath"), appPath);
    putIfSet(dictionary, QStringLiteral("userID"), userID);
    return dictionary;
}

std::optional<QString> WorkflowAppInfo::getAppPathForName(const QString& name)
{
    const auto rows = queryOnQueue(QStringLiteral("SELECT appPath FROM ") + tableName + QStringLiteral(" WHERE appName == ? limit 1"),
                                   QVariantList{name}, QStringLiteral("Unable to get task record in"));
    // No matching row gives nothing. With several rows of the same name, the limit leaves one, and
    // no order is set for which.
    return rows.empty() ? std::nullopt : rows.front().text(u"appPath");
}

}  // namespace velmora
