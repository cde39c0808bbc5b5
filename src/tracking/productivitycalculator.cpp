#include "tracking/productivitycalculator.h"

#include "database/dbmanager.h"
#include "database/pointsinfo.h"
#include "database/wfexecutioninfo.h"
#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "tracking/clockwatch.h"
#include "tracking/daychangenotification.h"
#include "tracking/eventstracker.h"
#include "tracking/laststats.h"
#include "tracking/scoreformulas.h"
#include "tracking/servicehooks.h"
#include "tracking/shellhooks.h"

#include <QDateTime>

#include <cmath>
#include <cstdio>
#include <utility>

namespace velmora {

namespace {
int minuteOfHour(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(seconds * 1000.0))).time().minute();
}
int dayOfMonth(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(seconds * 1000.0))).date().day();
}
QString optionalNumber(const std::optional<double>& value) { return value ? QString::number(*value) : QString(); }
}  // namespace

ProductivityCalculator::ProductivityCalculator(Clock& clock, DBManager& database, EventsTracker& tracker,
                                               ShellHooks& shell, UserDefaults& defaults, TeamPointsSaver& teamPoints,
                                               Executor& mainQueue, const SynchroniserFactory& makeSynchroniser)
    : m_clock(clock), m_database(database), m_tracker(tracker), m_shell(shell), m_defaults(defaults),
      m_teamPoints(teamPoints), m_mainQueue(mainQueue)
{
    m_lastStatsCalculationTimeInterval = m_clock.now();
    m_timer = m_clock.schedule(kTickInterval, true, [this] {
        m_tracker.checkClockJump();
        ++m_totalExecutions;
        queueRun([this](const EventsTracker::MinuteInput& input) { calculationTick(input); });
    });
    m_synchroniser = makeSynchroniser ? makeSynchroniser() : std::make_unique<NoDataSynchroniser>();
    auto& center = NotificationCenter::defaultCenter();
    m_userStateObserver = ScopedObserver(center, center.addObserver(notifications::UserStateDidChange, nullptr,
                                                                    &m_mainQueue, [](const Notification&) {
                                                                        std::puts("*********** User state changed "
                                                                                  "**************");
                                                                    }));
}

ProductivityCalculator::~ProductivityCalculator()
{
    m_userStateObserver.reset();
    if (m_timer)
        m_timer->invalidate();
    if (m_dayChangeTimer)
        m_dayChangeTimer->invalidate();
    m_queue.sync([] {});
}

// ---- scores ----------------------------------------------------------------------------------------------

ProductivityData ProductivityCalculator::getActivityStats(int startMinute)
{
    return scores::activityStats(m_tracker.eventCache().window(startMinute));
}

void ProductivityCalculator::queueRun(std::function<void(const EventsTracker::MinuteInput&)> run)
{
    ++m_queuedRuns;
    auto input = std::make_shared<const EventsTracker::MinuteInput>(m_tracker.takeMinuteInput(m_clock.now()));
    m_queue.async([run = std::move(run), input] { run(*input); });
}

ProductivityData ProductivityCalculator::getFocusStats()
{
    return focusStats(m_clock.now(), m_tracker.activeWFExecution());
}

ProductivityData ProductivityCalculator::focusStats(double at, const std::shared_ptr<WFExecutionInfo>& execution)
{
    std::lock_guard lock(m_mutex);
    ProductivityData focus = ProductivityData::make(StatsType::Focus, 0, false);
    auto trackerLock = m_tracker.activeStateLock();
    if (!execution) {
        LOG_ERROR("No last active worflow task, may be app has just been started..");
        return focus;
    }
    const double w = scores::workflowFocus(execution->timeSpent, execution->inactiveTime);
    const bool falling = execution->lastFocusStats >= w;
    const QString name = execution->workflowName.value_or(QString());
    if (falling)
        LOG_DEBUG(QStringLiteral("Current workflow (%1) focus is decreasing, -ve trend for this task: %2").arg(name).arg(w));
    else
        LOG_DEBUG(QStringLiteral("Current workflow (%1) focus is increasing, +ve trend for this task: %2").arg(name).arg(w));
    const double step = scores::focusStep(at - m_lastStatsCalculationTimeInterval);
    const scores::FocusMove move = scores::nextFocus(m_currentProductivity, w, falling, step);
    execution->lastFocusStats = w;
    m_currentProductivity = move.runningValue;
    return ProductivityData::make(StatsType::Focus, move.runningValue, move.positiveTrend);
}

StatsMap ProductivityCalculator::calcualteStats()
{
    const double now = m_clock.now();
    return calculateStats(now, m_tracker.eventCache().window(minuteOfHour(now - 540)), m_tracker.activeWFExecution());
}

StatsMap ProductivityCalculator::calculateStats(double at, const EventCache::Window& activityWindow,
                                                const std::shared_ptr<WFExecutionInfo>& execution)
{
    std::lock_guard lock(m_mutex);
    ProductivityData activity = scores::activityStats(activityWindow);
    const auto previousActivity = m_lastCalculatedStats.find(StatsType::Activity);
    activity.isItPositiveTrend = previousActivity == m_lastCalculatedStats.end()
                                 || activity.statsValue >= previousActivity->second.statsValue;
    const ProductivityData focus = focusStats(at, execution);
    LOG_DEBUG(QStringLiteral("Calculated ActivityState: %1 and Latest Focus:  %2").arg(activity.statsValue).arg(focus.statsValue));

    const double productivityValue = (activity.statsValue + focus.statsValue) * 0.5;
    const auto previousProductivity = m_lastCalculatedStats.find(StatsType::Productivity);
    const bool productivityRises = previousProductivity == m_lastCalculatedStats.end()
                                   || productivityValue >= previousProductivity->second.statsValue;
    const ProductivityData productivity =
        ProductivityData::make(StatsType::Productivity, productivityValue, productivityRises);

    m_lastCalculatedStats = StatsMap{{StatsType::Activity, activity},
                                     {StatsType::Focus, focus},
                                     {StatsType::Productivity, productivity}};
    m_lastStatsCalculationTimeInterval = at;
    saveLastCalculatedStatsToDefaults();
    return m_lastCalculatedStats;
}

void ProductivityCalculator::updatedStatsOnNewTaskSwitch(double waitedInterval, std::optional<double> carriedOutAt)
{
    {
        std::lock_guard lock(m_mutex);
        const double now = carriedOutAt.value_or(m_clock.now());
        if (waitedInterval < now - m_lastStatsCalculationTimeInterval) {
            LOG_INFO("Focus stats will not be adjusted on task switch as stats was calculated before waited time...");
            return;
        }
        if (!m_currentProductivity)
            return;
        const double old = *m_currentProductivity;
        m_currentProductivity = std::max(0.0, old - waitedInterval / 60.0 * IDEAL_FOCUS_PER_MIN);
        getLatestStats();
        const auto focus = m_lastCalculatedStats.find(StatsType::Focus);
        if (focus == m_lastCalculatedStats.end())
            return;
        focus->second = ProductivityData::make(StatsType::Focus, *m_currentProductivity, false);
        if (auto productivity = m_lastCalculatedStats.find(StatsType::Productivity);
            productivity != m_lastCalculatedStats.end()) {
            const auto activity = m_lastCalculatedStats.find(StatsType::Activity);
            const double activityValue = activity == m_lastCalculatedStats.end() ? 0 : activity->second.statsValue;
            const QString message = productivity->second.statsMessage;
            productivity->second = ProductivityData::make(StatsType::Productivity,
                                                          (*m_currentProductivity + activityValue) * 0.5, false);
            productivity->second.statsMessage = message;
        }
        LOG_DEBUG(QStringLiteral("Adjusted focus to %1 from %2 on new Task Switch...").arg(*m_currentProductivity).arg(old));
        m_lastStatsCalculationTimeInterval = now;
    }
    m_mainQueue.async([this] { m_shell.updateStatusBarIcon(); });
}

void ProductivityCalculator::resetStatsOnTaskComplete()
{
    LOG_INFO("User has marked current task completed...");
    m_tracker.userChooseToCompleteCurrentTask();
    std::lock_guard lock(m_mutex);
    m_currentProductivity.reset();
    const auto activity = m_lastCalculatedStats.find(StatsType::Activity);
    const auto productivity = m_lastCalculatedStats.find(StatsType::Productivity);
    if (activity != m_lastCalculatedStats.end() && productivity != m_lastCalculatedStats.end()) {
        productivity->second.statsValue = activity->second.statsValue * 0.5;
        productivity->second.statsLevel = levelForValue(productivity->second.statsValue);
    }
    m_lastCalculatedStats[StatsType::Focus] = ProductivityData::make(StatsType::Focus, 0, false);
}

StatsMap ProductivityCalculator::getLatestStats()
{
    std::lock_guard lock(m_mutex);
    if (m_lastCalculatedStats.empty()) {
        loadLastCalculatedStatsFromDefaults();
        if (m_lastCalculatedStats.empty()) {
            LOG_INFO("Last calculated states are not available, calculating again...");
            return calcualteStats();
        }
        LOG_INFO("Last calculated states have loaded from defaults.");
    }
    return m_lastCalculatedStats;
}

// ---- stored last scores -------------------------------------------------------------------------------------

void ProductivityCalculator::saveLastCalculatedStatsToDefaults()
{
    std::lock_guard lock(m_mutex);
    const std::pair<StatsType, const QString*> keys[] = {{StatsType::Productivity, &laststats::ProductivityKey},
                                                         {StatsType::Activity, &laststats::ActivityKey},
                                                         {StatsType::Focus, &laststats::FocusKey}};
    QVariantMap values;
    for (const auto& [type, key] : keys) {
        if (auto it = m_lastCalculatedStats.find(type); it != m_lastCalculatedStats.end())
            addLastCalculatedStatsTo(values, it->second, *key);
    }
    values.insert(laststats::TimeIntervalKey, m_lastStatsCalculationTimeInterval);
    m_defaults.setValues(values);  // one write of the file a minute
}

void ProductivityCalculator::loadLastCalculatedStatsFromDefaults()
{
    std::lock_guard lock(m_mutex);
    auto productivity = getLastCalculatedStatsFor(m_defaults, laststats::ProductivityKey);
    auto activity = getLastCalculatedStatsFor(m_defaults, laststats::ActivityKey);
    auto focus = getLastCalculatedStatsFor(m_defaults, laststats::FocusKey);
    if (!productivity || !activity || !focus)
        return;
    bool isNumber = false;
    const double storedTime = m_defaults.value(laststats::TimeIntervalKey).toDouble(&isNumber);
    // Qt reads "nan" and "inf" as numbers; only a finite time says when the scores were computed.
    if (!isNumber || !std::isfinite(storedTime)) {
        LOG_INFO("Stored stats have no valid time, they will not be used...");
        return;
    }
    const double minutes = (m_clock.now() - storedTime) / 60.0;
    if (minutes >= 10) {
        LOG_INFO(QStringLiteral("App restarted after %1mins so old stats will not be used...").arg(minutes));
        return;
    }
    if (minutes < 0) {
        // The clock was set back: what the scores were "in the future" says nothing about now.
        LOG_INFO(QStringLiteral("Stored stats are from %1mins in the future, they will not be used...").arg(-minutes));
        return;
    }
    LOG_INFO(QStringLiteral("Adjusting last retrived values for the time app was sleep, was sleep for - %1mins and %2")
                 .arg(minutes)
                 .arg(productivity->statsValue));
    const scores::RestoredScores restored = scores::decayedScores(activity->statsValue, focus->statsValue, minutes);
    const auto renew = [](ProductivityData& data, double value) {
        data.statsValue = value;
        data.statsLevel = levelForValue(value);
        data.isItPositiveTrend = true;
    };
    renew(*activity, restored.activity);
    renew(*focus, restored.focus);
    renew(*productivity, restored.productivity);
    LOG_INFO(QStringLiteral("new stats are - %1 ").arg(restored.productivity));
    m_currentProductivity = restored.productivity;
    m_lastCalculatedStats = StatsMap{{StatsType::Activity, *activity},
                                     {StatsType::Focus, *focus},
                                     {StatsType::Productivity, *productivity}};
    m_lastStatsCalculationTimeInterval = m_clock.now();
}

// ---- the tick and the calculation run ------------------------------------------------------------------------

void ProductivityCalculator::clockJumped(const ClockJump& jump)
{
    m_queue.async([this, jump] {
        std::lock_guard lock(m_mutex);
        if (!m_dayBeforeJump)
            m_dayBeforeJump = dayOfMonth(m_lastStatsCalculationTimeInterval);
        // The time since the last run, read on the new clock, is the time that really passed.
        m_lastStatsCalculationTimeInterval += jump.size;
        m_clockJumped = true;
    });
}

void ProductivityCalculator::calculationTick(const EventsTracker::MinuteInput& input)
{
    bool sameDay = false;
    {
        std::lock_guard lock(m_mutex);
        const int lastDay = m_dayBeforeJump.value_or(dayOfMonth(m_lastStatsCalculationTimeInterval));
        m_dayBeforeJump.reset();
        sameDay = lastDay == dayOfMonth(input.at);
    }
    if (sameDay || m_tracker.isSystemSleeping()) {
        autoCalculateStats(input);
        return;
    }
    m_tracker.bookIdleTime(input);  // the idle time before the day changed belongs to the day that ended
    handleDayChange();
}

void ProductivityCalculator::handleDayChange()
{
    LOG_DEBUG("Day has changed, we need to save last workflow execution and start new execution of same workflow...");
    qint64 total = 0;
    {
        std::lock_guard lock(m_mutex);
        m_todaysLastSoFarActiveTime = 0;
        if (m_todaysPointInfo) {
            addDayEndBonusPoints();
            total = m_todaysPointInfo->numPoints + m_todaysPointInfo->bonusPoints;
        }
    }
    if (total > 0)
        m_shell.showNotification(dayChangeNotificationText(total), QStringLiteral("Day Changed!"),
                                 QStringLiteral("INFORMATIVE"));
    m_mainQueue.async([this] { resetStatsOnTaskComplete(); });
    m_mainQueue.async([this] {
        m_dayChangeTimer = m_clock.schedule(1.0, false, [this] {
            queueRun([this](const EventsTracker::MinuteInput& input) { autoCalculateStats(input); });
        });
    });
}

void ProductivityCalculator::addDayEndBonusPoints()
{
    std::lock_guard lock(m_mutex);
    auto productivity = m_lastCalculatedStats.find(StatsType::Productivity);
    if (productivity == m_lastCalculatedStats.end()) {
        calcualteStats();
        productivity = m_lastCalculatedStats.find(StatsType::Productivity);
        if (productivity == m_lastCalculatedStats.end())
            return;
    }
    if (productivity->second.statsLevel != StatsLevel::High || !m_todaysPointInfo)
        return;
    // The bonus belongs to the day that ended, whose row the last run wrote.
    constexpr qint64 kDayEndBonus = 10;
    if (!m_todaysPointInfo->date)
        return;
    // In memory too, so that the day's total in the notification includes it (a write that could not land
    // yet stays pending until it does).
    const auto total = PointsInfo(m_database).addBonusPointsTo(*m_todaysPointInfo->date, kDayEndBonus);
    m_todaysPointInfo->bonusPoints = total.value_or(m_todaysPointInfo->bonusPoints + kDayEndBonus);
}

void ProductivityCalculator::autoCalculateStats() { autoCalculateStats(m_tracker.takeMinuteInput(m_clock.now())); }

void ProductivityCalculator::autoCalculateStats(const EventsTracker::MinuteInput& input)
{
    LOG_INFO("========= Stats calculation started =============");
    // The database is read and written outside the lock: the main thread reads the scores under it and
    // must never wait for the database.
    auto day = std::make_shared<PointsInfo>(m_database);
    day->loadTodaysRecord();
    const qint64 pointsBefore = day->numPoints + day->bonusPoints;
    // The active minutes of one user are compared with one another: after a change of user the last run's
    // figure is another user's, and the minutes of the new one count from here on.
    const auto user = m_database.signedInState()->loggedInUserId();
    std::optional<double> activeBefore;
    if (!holdsActiveTimeOf(user))
        activeBefore = WFExecutionInfo(m_database).getTodaysActiveTimeOf(user);

    m_tracker.bookIdleTime(input);
    const EventsTracker::IdleBooking& booking = input.idle;
    const double gapMinutes = booking.gap / 60.0;
    const auto& execution = input.execution;
    if (execution) {
        auto trackerLock = m_tracker.activeStateLock();
        // One closed since the run came due (a switch, a change of user) keeps the time it was closed with.
        if (!execution->endTime)
            execution->updateTimeSpentTo(input.at);
    }

    double productivityValue = 0;
    bool jumped = false;
    {
        std::lock_guard lock(m_mutex);
        jumped = std::exchange(m_clockJumped, false);
        if (activeBefore) {
            m_todaysLastSoFarActiveTime = *activeBefore;
            m_activeTimeUser = user;
        }
        LOG_INFO(QStringLiteral("sleepTimeInSeconds=%1 and isSleeping=%2 and currentProdutivity:%3")
                     .arg(booking.gap)
                     .arg(booking.sleeping ? QStringLiteral("true") : QStringLiteral("false"))
                     .arg(optionalNumber(m_currentProductivity)));
        if (gapMinutes > 0 && booking.sleeping) {
            const double old = m_currentProductivity.value_or(0);
            m_currentProductivity = old - IDEAL_FOCUS_PER_MIN * gapMinutes;
            LOG_INFO(QStringLiteral("System was sleeping for %1 mins, focus is decreased for these mins from %2 to %3...")
                         .arg(gapMinutes)
                         .arg(old)
                         .arg(*m_currentProductivity));
        }
        m_todaysPointInfo = day;

        const StatsMap stats = calculateStats(input.at, input.activity, execution);
        const ProductivityData& productivity = stats.at(StatsType::Productivity);
        productivityValue = productivity.statsValue;
        if (productivity.statsLevel == StatsLevel::High && !jumped) {
            ++day->numPoints;
            if (execution) {
                auto trackerLock = m_tracker.activeStateLock();
                ++execution->earnedPoints;
            }
        }
        if (!booking.sleeping && !jumped) {
            day->productivity += productivity.statsValue;
            LOG_INFO(QStringLiteral("Day's productivity %1 has been increased by %2")
                         .arg(day->productivity)
                         .arg(productivity.statsValue));
        }
        if (m_currentProductivity && *m_currentProductivity > 0)
            ++day->productivity_mins;
    }
    day->insert();

    const double activeNow = WFExecutionInfo(m_database).getTodaysActiveTimeOf(user);
    const double activeBeforeRun = todaysLastSoFarActiveTime();
    // Team points go to the teams of the user signed in now: not for another user's minutes.
    const auto signedIn = m_database.signedInState();
    if (!booking.sleeping && !jumped && signedIn->isAuthorized() && signedIn->loggedInUserId() == user) {
        const qint64 pointsChanged = std::max<qint64>(0, day->numPoints + day->bonusPoints - pointsBefore);
        const double minutesChanged = activeBeforeRun == 0 ? 0 : activeNow - activeBeforeRun;
        LOG_INFO(QStringLiteral("ActiveTime Changed By Mins: %1, pointsChanged: %2, prodtvtyToUse:%3 and "
                                "sofarTodaysActiveTime: %4")
                     .arg(minutesChanged)
                     .arg(pointsChanged)
                     .arg(productivityValue)
                     .arg(activeNow));
        m_teamPoints.saveTeamPoints(minutesChanged, pointsChanged, productivityValue);
    }
    {
        std::lock_guard lock(m_mutex);
        m_todaysLastSoFarActiveTime = activeNow;
        m_activeTimeUser = user;
    }
    refreshIcon(gapMinutes);
    LOG_INFO(QStringLiteral("========= Stats calculation ended (%1mins) =============").arg(gapMinutes));
    NotificationCenter::defaultCenter().post(notifications::StatsCalculated);
}

void ProductivityCalculator::refreshIcon(double gapMinutes)
{
    m_mainQueue.async([this, gapMinutes] {
        if (gapMinutes >= 1)
            m_shell.updateStatusItemIcon(StatsLevel::Inactive);
        else
            m_shell.updateStatusBarIcon();
    });
}

// ---- read access ------------------------------------------------------------------------------------------------

std::optional<double> ProductivityCalculator::currentProductivity() const
{
    std::lock_guard lock(m_mutex);
    return m_currentProductivity;
}

double ProductivityCalculator::lastStatsCalculationTimeInterval() const
{
    std::lock_guard lock(m_mutex);
    return m_lastStatsCalculationTimeInterval;
}

double ProductivityCalculator::todaysLastSoFarActiveTime() const
{
    std::lock_guard lock(m_mutex);
    return m_todaysLastSoFarActiveTime;
}

bool ProductivityCalculator::holdsActiveTimeOf(const std::optional<QString>& user) const
{
    std::lock_guard lock(m_mutex);
    return m_todaysLastSoFarActiveTime != -1 && m_activeTimeUser == user;
}

int ProductivityCalculator::totalExecutions() const { return m_totalExecutions.load(); }

std::optional<std::pair<qint64, qint64>> ProductivityCalculator::todaysPoints() const
{
    std::lock_guard lock(m_mutex);
    if (!m_todaysPointInfo)
        return std::nullopt;
    return std::make_pair(m_todaysPointInfo->numPoints, m_todaysPointInfo->bonusPoints);
}

}  // namespace velmora
