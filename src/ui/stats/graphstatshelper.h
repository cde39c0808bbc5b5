#pragma once
// The statistics of one calendar week from the local database: per day the points, active minutes and
// productivity; for the week their totals and the longest focus, each compared with the week before.
// No widget code: the screens and the benchmark use it alike.
#include "ui/stats/graphstatsweeklyinfo.h"
#include "ui/stats/weekdetails.h"

#include <functional>
#include <optional>

namespace velmora {

class Clock;
class Connection;
class DBManager;
struct SqlFilter;

struct ComparedWeekStats {
    std::optional<GraphStatsWeeklyInfo> stats;  // nothing when the database could not be read
    bool hasEarlierData = false;                // an earlier week has data to page back to
};

class GraphStatsHelper {
public:
    GraphStatsHelper(DBManager& database, const Clock& clock);

    // The week, compared with the week before. The current week so far is compared with the same days
    // of the week before; any other week with the whole week before.
    ComparedWeekStats getComparedStatsForWeek(const WeekDetails& week) const;
    void getComparedStatsForWeek(const WeekDetails& week,
                                 const std::function<void(std::optional<GraphStatsWeeklyInfo>, bool)>& completion) const;

    // One week on its own; `fetchingForLastWeek` cuts the week before the current week at today's weekday.
    std::optional<GraphStatsWeeklyInfo> getStatsForWeekUsingDB(Connection& db, const WeekDetails& week,
                                                               bool fetchingForLastWeek) const;

    // The week's title: "This week", "Last week" (also across a year's turn) or its dates.
    QString weekLabel(const WeekDetails& week, const QDateTime& weekStart) const;

private:
    // Rows of the signed-in user, or rows without a user while nobody is signed in; nothing when a
    // signed-in user has no identifier.
    std::optional<SqlFilter> userCondition() const;
    bool hasDataBefore(Connection& db, const WeekDetails& week, const SqlFilter& user) const;

    DBManager& m_database;
    const Clock& m_clock;
};

}  // namespace velmora
