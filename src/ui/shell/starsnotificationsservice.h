#pragma once
// The program's own encouragement after every calculation: weekly stars, the first 10 and 100 points,
// and the reminders to create a workflow.
#include "foundation/notificationcenter.h"

#include <QString>
#include <map>

namespace velmora {

class Clock;
class NotificationService;
class UserDefaults;

// The figures the checks read, for the current user.
class StarsDataSource {
public:
    virtual ~StarsDataSource() = default;
    virtual long long currentWeekPoints() = 0;   // points plus bonus points of the current week
    virtual long long totalPoints() = 0;         // points plus bonus points of all time
    virtual double todaysActiveMinutes() = 0;
    virtual bool hasUserDefinedWorkflow() = 0;   // any workflow of type "User"
};

struct StarsNotificationMessage {
    QString title;
    QString message;
};

class StarsNotificationsService {
public:
    StarsNotificationsService(NotificationService& notifications, StarsDataSource& data, UserDefaults& defaults,
                              Clock& clock);

    // Runs the four checks on the main thread after every Stats_Calculated_Notification.
    void registerForStatsNotifications();
    void runChecks();

    void checkWeeklyStars();
    void checkFirstTenPoints();
    void checkFirstHundredPoints();
    void checkWorkflowReminders();
    bool showNotificationForWorkFlow(int hours);

    static const std::map<int, StarsNotificationMessage>& starsMessageForNotifications();

private:
    void checkFirstPoints(long long threshold, const QString& key, const QString& text);
    void checkReminder(int hours, const QString& key, const QString& text);

    NotificationService& m_notifications;
    StarsDataSource& m_data;
    UserDefaults& m_defaults;
    Clock& m_clock;
    ScopedObserver m_observer;
};

}  // namespace velmora
