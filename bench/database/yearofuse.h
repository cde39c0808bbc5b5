#pragma once
// Fills a database with one year of daily use: 250 working days of 8 hours, each with its input-event
// counts per hour, about 40 tasks and 15 workflow executions, the day's points and team points, and the
// user's workflows.
#include <QDate>
#include <QString>

namespace velmora {
class DBManager;
}

namespace velmora::bench {

struct YearOfUse {
    QString userId = QStringLiteral("user-1");
    QString enterpriseId = QStringLiteral("enterprise-1");
    int workingDays = 250;
    int tasksPerDay = 40;
    int executionsPerDay = 15;
    int teams = 3;
    int userWorkflows = 12;
    int systemWorkflows = 40;
    int appsPerWorkflow = 3;
    int pendingTeamPointDays = 20;  // the last days not yet acknowledged by the server
};

// Writes the year ending on `lastDay` (a working day) and returns the number of rows written.
long long generateYearOfUse(DBManager& db, const YearOfUse& year, const QDate& lastDay);

}  // namespace velmora::bench
