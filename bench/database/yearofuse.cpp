#include "yearofuse.h"

#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "database/transaction.h"
#include "foundation/datehelpers.h"

#include <QDateTime>
#include <QList>

#include <random>

namespace velmora::bench {

namespace {
QList<QDate> workingDaysEndingOn(const QDate& lastDay, int count)
{
    QList<QDate> days;
    for (QDate day = lastDay; days.size() < count; day = day.addDays(-1)) {
        if (day.dayOfWeek() <= 5)
            days.prepend(day);
    }
    return days;
}
}  // namespace

long long generateYearOfUse(DBManager& db, const YearOfUse& year, const QDate& lastDay)
{
    long long rows = 0;
    std::mt19937 random(42);
    std::uniform_int_distribution<int> events(300, 3000);
    std::uniform_real_distribution<double> share(0.0, 0.3);
    const QList<QDate> days = workingDaysEndingOn(lastDay, year.workingDays);

    db.sharedDatabaseQueue().inDatabase([&](Connection& c) {
        Transaction transaction(c);
        auto run = [&](const QString& sql, const QVariantList& values) {
            if (c.execute(sql, values))
                ++rows;
        };
        const int workflows = year.userWorkflows + year.systemWorkflows;
        for (int w = 0; w < workflows; ++w) {
            const bool user = w < year.userWorkflows;
            run("insert into workflows_info (workflowName, createdDate, workflowType, userID) values (?,?,?,?)",
                {user ? QString("Workflow %1").arg(w) : QString("dwf_App %1").arg(w), 1.7e9, user ? "User" : "System",
                 year.userId});
            const qint64 workflowId = c.lastInsertRowId();
            for (int a = 0; a < (user ? year.appsPerWorkflow : 1); ++a)
                run("insert into workflow_app_info (appName, workflowID, appID, appPath, userID) values (?,?,?,?,?)",
                    {QString("App %1-%2").arg(w).arg(a), workflowId, QString("org.example.app%1-%2").arg(w).arg(a),
                     QString("/usr/share/applications/app%1-%2.desktop").arg(w).arg(a), year.userId});
        }

        for (int d = 0; d < days.size(); ++d) {
            const QDate& date = days[d];
            const QString dayText = date.toString(Qt::ISODate);
            const QDateTime morning(date, QTime(9, 0));
            const WeekOfYear week = weekOfYear(morning);
            for (int hour = 9; hour < 17; ++hour)
                run("insert into event_info (eventType, eventCount, date, hour, minute, createTime, userID) "
                    "values ('KeyDown', ?, ?, ?, 0, ?, ?)",
                    {events(random), dayText, hour, double(morning.toSecsSinceEpoch()) + (hour - 9) * 3600.0, year.userId});

            const double executionLength = 8 * 3600.0 / year.executionsPerDay;
            const int tasksPerExecution = year.tasksPerDay / year.executionsPerDay + 1;
            int tasks = 0;
            double pointsTotal = 0;
            for (int e = 0; e < year.executionsPerDay; ++e) {
                const double start = double(morning.toSecsSinceEpoch()) + e * executionLength;
                const double inactive = executionLength * share(random);
                const qint64 earned = qint64((executionLength - inactive) / 60 * 0.6);
                pointsTotal += double(earned);
                run("insert into wf_execution_info (workflowName, workflowID, startTime, endTime, timeSpent, "
                    "inactiveTime, date, hour, done, weekNumber, year, userID, serverid, earnedPoints) "
                    "values (?,?,?,?,?,?,?,?,2,?,?,?,?,?)",
                    {QString("Workflow %1").arg(e % workflows), e % workflows + 1, start, start + executionLength,
                     executionLength, inactive, dayText, 9 + int(e * executionLength / 3600), week.weekNumber, week.year,
                     year.userId, QString("srv-%1-%2").arg(d).arg(e), earned});
                const qint64 executionId = c.lastInsertRowId();
                for (int t = 0; t < tasksPerExecution && tasks < year.tasksPerDay; ++t, ++tasks) {
                    const double length = executionLength / tasksPerExecution;
                    run("insert into task_info (wfExecutionID, taskName, startTime, endTime, timeSpent, inactiveTime, "
                        "date, hour, weekNumber, year, done, userID, serverid) values (?,?,?,?,?,?,?,?,?,?,2,?,?)",
                        {executionId, QString("App %1-%2").arg(e % workflows).arg(t % year.appsPerWorkflow),
                         start + t * length, start + (t + 1) * length, length, length * share(random), dayText,
                         9 + int(e * executionLength / 3600), week.weekNumber, week.year, year.userId,
                         QString("srv-t-%1-%2").arg(d).arg(tasks)});
                }
            }
            const bool pending = d >= days.size() - year.pendingTeamPointDays;
            run("insert into points_info (date, numPoints, lastUpdatedTime, productivity, bonusPoints, weekNumber, year, "
                "productivity_mins, userID, EnterpriseID, done, serverid) values (?,?,?,?,?,?,?,?,?,?,?,?)",
                {dayText, qint64(pointsTotal), double(morning.toSecsSinceEpoch()) + 8 * 3600, 480 * 55.0, 10,
                 week.weekNumber, week.year, 480, year.userId, year.enterpriseId, pending ? 0 : 1,
                 QString("srv-p-%1").arg(d)});
            for (int team = 0; team < year.teams; ++team)
                run("insert into team_points_info (date, numPoints, lastUpdatedTime, productivity, activeMinutes, teamID, "
                    "memberID, userID, done) values (?,?,?,?,?,?,?,?,?)",
                    {dayText, qint64(pointsTotal), double(morning.toSecsSinceEpoch()) + 8 * 3600, 400 * 55.0, 400.0,
                     QString("team-%1").arg(team), QString("member-%1").arg(team), year.userId, pending ? 0 : 1});
        }
        transaction.commit();
    });
    return rows;
}

}  // namespace velmora::bench
