/*
 * Reads one week of points and workflow executions from the database and turns them into daily and
 * weekly figures, set against the week before. getComparedStatsForWeek runs getStatsForWeekUsingDB
 * for both weeks inside one read and subtracts their totals; the same user condition is added to
 * each query. A missing result means that the week could not be determined or read, while a week
 * without points rows comes back with an empty daysStats and its totals at -1, and callers must
 * tell the two apart.
 */
#include "ui/stats/graphstatshelper.h"

#include "database/basemodel.h"
#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "foundation/clock.h"
#include "foundation/datehelpers.h"
#include "foundation/log.h"
#include "foundation/velmorautils.h"

#include <cmath>

namespace velmora {

namespace {

// Sums over one day's rows. productivity is a total that is divided by the day's active minutes
// later, not a percentage.
struct DayRow {
    qint64 points = 0;
    qint64 productivity = 0;
};

// Values are bound by position, so this order must match the SQL: the query's own placeholders
// first, then that of the user condition.
QVariantList joined(QVariantList values, const QVariantList& more)
{
    values.append(more);
    return values;
}

void logReadFailure(Connection& db)
{
    LOG_ERROR(QStringLiteral("Unable to get report details, error - ") + db.lastErrorMessage());
}

}  // namespace

GraphStatsHelper::GraphStatsHelper(DBManager& database, const Clock& clock) : m_database(database), m_clock(clock) {}

std::optional<SqlFilter> GraphStatsHelper::userCondition() const
{
    // The stored user's rows in every user state, as the records' own filters select them. A signed-in
    // state without a user id has no rows of its own.
    const auto state = m_database.signedInState();
    const auto user = state->loggedInUserId();
    if (user && !user->isEmpty())
        return SqlFilter{QStringLiteral(" and userid = ?"), {*user}};
    if (state->isAuthorized())
        return std::nullopt;
    return SqlFilter{QStringLiteral(" and userid is null"), {}};
}

QString GraphStatsHelper::weekLabel(const WeekDetails& week, const QDateTime& weekStart) const
{
    const QDateTime now = m_clock.nowDateTime();
    const WeekDetails current = WeekDetails::of(now);
    if (week == current)
        return QStringLiteral("This week");
    if (current.previous() == week)
        return QStringLiteral("Last week");
    return VelmoraUtils::getWeekTitle(weekStart, week.weekNumber, now);
}

std::optional<GraphStatsWeeklyInfo> GraphStatsHelper::getStatsForWeekUsingDB(Connection& db, const WeekDetails& week,
                                                                            bool fetchingForLastWeek) const
{
    const auto user = userCondition();
    const auto start = week.weekStartDate();
    if (!user || !start)
        return std::nullopt;

    const QDateTime now = m_clock.nowDateTime();
    const WeekDetails current = WeekDetails::of(now);
    const int todayIndex = now.date().dayOfWeek() - 1;  // Monday 0 ... Sunday 6
    // Both conditions are needed: the flag is set for every comparison, but only the week before
    // the current one is cut. On a Wednesday todayIndex is 2, so its Monday to Wednesday count.
    const bool partialWeek = fetchingForLastWeek && current.previous() == week;

    GraphStatsWeeklyInfo info;
    info.weekLabel = weekLabel(week, *start);
    const QStringList dates = datesOfWeek(*start);
    const QVariantList weekValues{week.weekNumber, week.year};

    const auto pointRows = db.query(QStringLiteral("select date, numPoints, bonusPoints, productivity from points_info "
                                                   "where weekNumber=? and year=?")
                                        + user->sql + QStringLiteral(" order by id asc"),
                                    joined(weekValues, user->values));
    if (!pointRows) {
        logReadFailure(db);
        return std::nullopt;
    }
    // Rows come in id order; a day may have more than one row (one per enterprise), which add up.
    std::map<int, DayRow> days;
    for (const Row& row : *pointRows) {
        const int index = dates.indexOf(row.text(u"date").value_or(QString()));
        if (index < 0 || (partialWeek && index > todayIndex))
            continue;
        DayRow& day = days[index];
        day.points += row.integer(u"numPoints") + row.integer(u"bonusPoints");
        day.productivity += row.integer(u"productivity");
    }
    if (days.empty())
        return info;

    const QString lastDate = dates.at(days.rbegin()->first);
    // Active time is read for the whole week even when the week is cut; the loop below looks up
    // only the days counted above.
    const auto activeRows = db.query(QStringLiteral("select date, sum(timeSpent)-sum(inactiveTime) as activeTime "
                                                    "from wf_execution_info where weekNumber=? and year=? and "
                                                    "timeSpent > 0")
                                         + user->sql + QStringLiteral(" group by date"),
                                     joined(weekValues, user->values));
    if (!activeRows) {
        logReadFailure(db);
        return std::nullopt;
    }
    std::map<QString, qint64> activeSecondsByDate;
    for (const Row& row : *activeRows)
        activeSecondsByDate[row.text(u"date").value_or(QString())] = row.integer(u"activeTime");

    qint64 active = 0, weighted = 0, points = 0;
    for (const auto& [index, row] : days) {
        GraphStatsDayInfo day;
        day.date = dates.at(index);
        day.points = int(row.points);
        // Seconds become whole minutes, so 150 seconds count as 2. A day without executions gets a
        // 0 entry from the map, and a negative balance is raised to 0.
        const qint64 minutes = std::max<qint64>(activeSecondsByDate[day.date] / 60, 0);
        day.activeTime = int(minutes);
        // A stored sum of 4500 over 60 minutes gives 75; the test avoids a division by zero.
        day.productivity = minutes > 0 ? int(row.productivity / minutes) : 0;
        info.daysStats[index] = day;
        info.daysStatsArray[size_t(index)] = day;
        active += minutes;
        weighted += minutes * *day.productivity;
        points += row.points;
    }
    // Long days weigh more: 60 minutes at 80 and 30 minutes at 50 give 6300 / 90 = 70. With no
    // active time the divisor becomes 1 and the result 0.
    info.averageProd = int(std::lround(double(weighted) / double(active > 0 ? active : 1)));
    info.numPoints = int(points);
    info.totalActiveTime = int(active);

    // The week before the current one counts only up to today's weekday, its longest focus too.
    QString focusSql = QStringLiteral("select max(timeSpent - inactiveTime) as maxFocus from wf_execution_info "
                                      "where weekNumber=? and year=? and endTime >= 0");
    QVariantList focusValues = weekValues;
    if (partialWeek) {
        focusSql += QStringLiteral(" and date <= ?");
        // Bound after week and year and before the user, as the placeholder stands in the SQL.
        focusValues << lastDate;
    }
    const auto focusRows = db.query(focusSql + user->sql, joined(focusValues, user->values));
    if (!focusRows) {
        logReadFailure(db);
        return std::nullopt;
    }
    info.longestFocus = focusRows->empty() ? 0 : int(std::max<qint64>(focusRows->front().integer(u"maxFocus") / 60, 0));

    // In the current week the filling stops at the latest day with points: rows for Monday and
    // Wednesday make Tuesday an empty day and leave Thursday to Sunday absent. Other weeks are
    // filled up to Sunday. daysStats is not touched, so it still tells whether the week has data.
    const int lastIndex = week == current ? days.rbegin()->first : 6;
    for (int i = lastIndex; i >= 0; --i) {
        if (!info.daysStatsArray[size_t(i)]) {
            GraphStatsDayInfo empty;
            empty.date = dates.at(i);
            empty.isEmpty = true;
            info.daysStatsArray[size_t(i)] = empty;
        }
    }
    return info;
}

bool GraphStatsHelper::hasDataBefore(Connection& db, const WeekDetails& week, const SqlFilter& user) const
{
    // The outer brackets make the user condition hold for both halves of the or. For week 2 of
    // 2024 this finds any week of 2023 and week 1 of 2024.
    const auto rows = db.query(QStringLiteral("select 1 from wf_execution_info where (year < ? or (year = ? and "
                                              "weekNumber < ?))")
                                   + user.sql + QStringLiteral(" limit 1"),
                               joined({week.year, week.year, week.weekNumber}, user.values));
    if (!rows) {
        LOG_ERROR(QStringLiteral("Unable to check if any last week has any data - ") + db.lastErrorMessage());
        return false;
    }
    return !rows->empty();
}

ComparedWeekStats GraphStatsHelper::getComparedStatsForWeek(const WeekDetails& week) const
{
    ComparedWeekStats result;
    const auto user = userCondition();
    const auto previous = week.previous();
    if (!user || !previous)
        return result;
    m_database.sharedDatabase().read([&](Connection& db) {
        result.stats = getStatsForWeekUsingDB(db, week, false);
        // This can fail on its own; the week itself is then still returned, without a comparison.
        const auto last = getStatsForWeekUsingDB(db, *previous, true);
        const bool lastHasDays = last && !last->daysStats.empty();
        result.hasEarlierData = lastHasDays || hasDataBefore(db, *previous, *user);
        // Otherwise the changes keep noComparison, because totals of -1 must not be subtracted.
        if (lastHasDays && result.stats && !result.stats->daysStats.empty()) {
            GraphStatsWeeklyInfo& stats = *result.stats;
            stats.averageProdChangeBy = stats.averageProd - last->averageProd;
            stats.numPointsChangeBy = stats.numPoints - last->numPoints;
            stats.activeTimeChangeBy = stats.totalActiveTime - last->totalActiveTime;
            stats.longestFocusChangeBy = stats.longestFocus - last->longestFocus;
        }
    });
    return result;
}

void GraphStatsHelper::getComparedStatsForWeek(
    const WeekDetails& week, const std::function<void(std::optional<GraphStatsWeeklyInfo>, bool)>& completion) const
{
    ComparedWeekStats result = getComparedStatsForWeek(week);
    // Runs before this method returns, on the caller's thread.
    completion(std::move(result.stats), result.hasEarlierData);
}

}  // namespace velmora
