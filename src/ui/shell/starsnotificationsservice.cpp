/*
 * Decides, each time fresh statistics are announced, whether the user has earned a star, reached a
 * first points mark or should be reminded to create a workflow. What has been shown is remembered
 * in the user defaults, so a restart does not repeat it. Stars are counted per week and start
 * again when the week changes, while the points marks and reminders are flags that are set once
 * and not cleared here. The checks keep no results in memory: each run reads the data source, the
 * clock and the defaults again.
 */
#include "ui/shell/starsnotificationsservice.h"

#include "foundation/clock.h"
#include "foundation/constants.h"
#include "foundation/datehelpers.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "ui/shell/notificationservice.h"

namespace velmora {

namespace {
const QString weekNumberKey = QStringLiteral("WEEK_NUMBER_IN_USE");
const QString weekYearKey = QStringLiteral("WEEK_YEAR_IN_USE");
const QString lastStarsKey = QStringLiteral("NUMBER_OF_LAST_STARS_EARNED");
const QString gettingThere = QStringLiteral("Getting there!");
// The division by this drops the remainder: 199 points are 0 stars, 200 are 1 and 450 are 2.
constexpr long long pointsPerStar = 200;
}  // namespace

const std::map<int, StarsNotificationMessage>& StarsNotificationsService::starsMessageForNotifications()
{
    static const std::map<int, StarsNotificationMessage> messages{
        {1, {QStringLiteral("Congrats on your 1st star!"), QStringLiteral("You got 200 points and your 1st star this week ⭐️")}},
        {2, {QStringLiteral("Getting there!"), QStringLiteral("You got your 2nd star of the week ⭐️⭐")}},
        {3, {QStringLiteral("Good work!"), QStringLiteral("You got 3 star now ⭐️⭐️⭐")}},
        {4, {QStringLiteral("Great!"), QStringLiteral("You got your 4th star of the week ⭐️⭐️⭐️⭐")}},
        {5, {QStringLiteral("Amazing!"), QStringLiteral("You got 5 stars this week ⭐️⭐️⭐️⭐️⭐️ ")}},
        {6, {QStringLiteral("Crazy!"), QStringLiteral("You got your 6th star of the week ⭐️⭐️⭐️⭐️⭐️⭐️ ")}},
        {7, {QStringLiteral("Insane!"), QStringLiteral("You got your 7th star ⭐️⭐️⭐️⭐️⭐️⭐️⭐")}},
        {8, {QStringLiteral("You are a true hero!"), QStringLiteral("You got 8 stars ⭐️⭐️⭐️⭐️⭐️⭐️⭐️⭐")}},
        {9, {QStringLiteral("Superhero!"), QStringLiteral("You got 9 stars now ⭐️⭐️⭐️⭐️⭐️⭐️⭐️⭐️⭐")}},
        {10, {QStringLiteral("Godlike!"), QStringLiteral("You got 10 stars ⭐️⭐️⭐️⭐️⭐️⭐️⭐️⭐️⭐️⭐")}},
    };
    return messages;
}

StarsNotificationsService::StarsNotificationsService(NotificationService& notifications, StarsDataSource& data,
                                                     UserDefaults& defaults, Clock& clock)
    : m_notifications(notifications)
    , m_data(data)
    , m_defaults(defaults)
    , m_clock(clock)
{
}

void StarsNotificationsService::registerForStatsNotifications()
{
    // The callback captures `this`, so the observer must not outlive the service; m_observer holds
    // it for that reason. It is given the main queue to run on.
    auto& center = NotificationCenter::defaultCenter();
    m_observer = ScopedObserver(center, center.addObserver(notifications::StatsCalculated, nullptr, &mainQueue(),
                                                           [this](const Notification&) { runChecks(); }));
}

void StarsNotificationsService::runChecks()
{
    checkWeeklyStars();
    checkFirstTenPoints();
    checkFirstHundredPoints();
    checkWorkflowReminders();
}

void StarsNotificationsService::checkWeeklyStars()
{
    const long long points = m_data.currentWeekPoints();
    const WeekOfYear week = weekOfYear(m_clock.nowDateTime());
    const WeekOfYear storedWeek{int(m_defaults.integer(weekNumberKey)), int(m_defaults.integer(weekYearKey))};
    long long lastStars = m_defaults.integer(lastStarsKey);
    const long long stars = points / pointsPerStar;

    // Number and year are both compared, so week 5 of one year is not taken for week 5 of the
    // next.
    const bool newWeek = !(week == storedWeek);
    if (newWeek)
        lastStars = 0;
    // The count reached is announced, not each step to it: going from 1 star to 3 between two runs
    // shows the message for 3 and none for 2.
    if (points >= pointsPerStar && (newWeek || stars != lastStars)) {
        const auto& messages = starsMessageForNotifications();
        // The messages end at 10 stars. With 2200 points the count is 11, nothing is shown, and
        // the count is still stored below.
        if (auto found = messages.find(int(stars)); found != messages.end())
            m_notifications.showNotification(found->second.message, found->second.title, notificationKinds::StarEarned);
        lastStars = stars;
    }
    // Written only when something changed, and then in one write: the check runs every minute.
    const bool unchanged =
        !newWeek && m_defaults.contains(lastStarsKey) && m_defaults.integer(lastStarsKey) == lastStars;
    // A new week is stored even without a star. With 50 points the stored count becomes 0, so
    // reaching 210 later in that week gives 1, which differs from 0 and is announced. Week and
    // count go together, as a new week stored beside an old count would suppress that week's star.
    if (!unchanged)
        m_defaults.setValues({{weekNumberKey, week.weekNumber}, {weekYearKey, week.year}, {lastStarsKey, lastStars}});
}

void StarsNotificationsService::checkFirstPoints(long long threshold, const QString& key, const QString& text)
{
    // Reaching the threshold exactly is enough. The flag is tested first, so the total is no
    // longer asked for once the message has been shown.
    if (m_defaults.boolean(key) || m_data.totalPoints() < threshold)
        return;
    m_notifications.showNotification(text, gettingThere, notificationKinds::FirstPointEarned);
    m_defaults.setValue(key, true);
}

void StarsNotificationsService::checkFirstTenPoints()
{
    checkFirstPoints(10, QStringLiteral("FIRST_POINT_EARNED_10"),
                     QStringLiteral("Congratulations on your first 10 points! Keep it going 😄"));
}

void StarsNotificationsService::checkFirstHundredPoints()
{
    // Independent of the mark at 10: a user first checked with 150 points gets both messages in
    // the same run.
    checkFirstPoints(100, QStringLiteral("FIRST_POINT_EARNED_100"),
                     QStringLiteral("Congratulations on your first 100 points! You are doing great 🤩"));
}

// The flag is set only when the reminder is shown, so one held back by the conditions is tried
// again on the next run. Each reminder has its own flag: if neither was shown and 170 hours have
// passed, both can appear in one run.
void StarsNotificationsService::checkReminder(int hours, const QString& key, const QString& text)
{
    if (showNotificationForWorkFlow(hours) && !m_defaults.boolean(key)) {
        m_notifications.showNotification(text, gettingThere, notificationKinds::Workflow);
        m_defaults.setValue(key, true);
    }
}

void StarsNotificationsService::checkWorkflowReminders()
{
    checkReminder(48, QStringLiteral("FIRST_WORKFLOW_NOTIFICATION_USED"),
                  QStringLiteral("We noticed that you have not created any workflows yet. Do this to increase your "
                                 "productivity and earn more points!"));
    checkReminder(168, QStringLiteral("SECOND_WORKFLOW_NOTIFICATION_USED"),
                  QStringLiteral("Create a workflow to increase your productivity and earn more points! You won't "
                                 "regret it 😎"));
}

bool StarsNotificationsService::showNotificationForWorkFlow(int hours)
{
    if (m_data.hasUserDefinedWorkflow())
        return false;
    const auto since = m_defaults.date(QStringLiteral("ONBOARD_COMPLETED_SINCE"));
    if (!since) {
        LOG_DEBUG("onboardCompletedTime is nil");
        return false;
    }
    // The stored date is in milliseconds and is brought to seconds to match the clock, then to
    // hours: 172,800 seconds make 48.
    const double hoursPassed = (m_clock.now() - double(since->toMSecsSinceEpoch()) / 1000.0) / 3600.0;
    LOG_DEBUG(QStringLiteral("WorkFlow hours from onboardCompletedTime: %1").arg(hoursPassed));
    // Whole hours count, so 47.9 becomes 47 and is too early for the 48 hour reminder.
    if (static_cast<long long>(hoursPassed) < hours)
        return false;
    const double activeTime = m_data.todaysActiveMinutes();
    LOG_DEBUG(QStringLiteral("TotalActiveTimeForDate: %1").arg(activeTime));
    // Even when the time has passed, the reminder waits for a day with at least 10 active minutes;
    // 9.5 is not enough.
    return activeTime >= 10.0;
}

}  // namespace velmora
