#pragma once
#include "ui/shell/starsnotificationsservice.h"

namespace velmora {

class DBManager;
class WorkflowHelper;

// The star and reminder figures from the database and the workflow list.
class DatabaseStarsData final : public StarsDataSource {
public:
    DatabaseStarsData(DBManager& database, WorkflowHelper& workflows);
    long long currentWeekPoints() override;
    long long totalPoints() override;
    double todaysActiveMinutes() override;
    bool hasUserDefinedWorkflow() override;

private:
    DBManager& m_database;
    WorkflowHelper& m_workflows;
};

}  // namespace velmora
