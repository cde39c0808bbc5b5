#pragma once
// The whole 60-second loop on a manual clock, a real database file in a temporary folder, the fake
// platform and a shell that only records what it was asked. The test thread plays the main thread.
// Shared by the tests and the scenario benchmarks, so it needs no test framework.
#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "foundation/executor.h"
#include "foundation/manualclock.h"
#include "foundation/manualexecutor.h"
#include "foundation/signedinstate.h"
#include "foundation/userdefaults.h"
#include "platform/fake/fakeinputmonitor.h"
#include "platform/fake/fakeworkspace.h"
#include "tracking/activitytracking.h"
#include "tracking/eventstracker.h"
#include "tracking/servicehooks.h"
#include "tracking/shellhooks.h"
#include "tracking/workflowhelper.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include <cmath>
#include <deque>
#include <memory>
#include <mutex>

namespace velmora::testing {

class RecordingShell final : public ShellHooks {
public:
    void updateStatusBarIcon() override { std::lock_guard l(m); ++iconRefreshes; }
    void updateStatusItemIcon(StatsLevel level) override { std::lock_guard l(m); itemLevels.push_back(level); }
    void userActivityDetected() override { ++activityNotices; }
    void userSwitchedToSameApp() override { ++sameAppSwitches; }
    void activeAppChanged() override { ++appChanges; }
    bool visibleScreenAllowsArrowKeyTabSwitch() const override { return allowsArrowKeys; }
    bool isProfileBeingEdited() const override { return profileEditing; }
    bool isMasterWindowShown() const override { return true; }
    void hideStatusPopover() override { ++popoverHides; }
    void switchToAdjacentTab(bool toLeft) override { tabSwitches.push_back(toLeft); }
    void showNotification(const QString& text, const QString& title, const QString& type) override
    {
        std::lock_guard l(m);
        notifications.push_back({text, title, type});
    }

    struct Shown { QString text, title, type; };
    std::mutex m;
    int iconRefreshes = 0;
    std::vector<StatsLevel> itemLevels;
    int activityNotices = 0;
    int sameAppSwitches = 0;
    int appChanges = 0;
    bool allowsArrowKeys = true;
    bool profileEditing = false;
    int popoverHides = 0;
    std::vector<bool> tabSwitches;
    std::vector<Shown> notifications;
};

class RecordingTeams final : public TeamPointsSaver {
public:
    void saveTeamPoints(double minutes, qint64 points, double productivity) override
    {
        std::lock_guard l(m);
        saved.push_back({minutes, points, productivity});
    }
    struct Saved { double minutes; qint64 points; double productivity; };
    std::mutex m;
    std::vector<Saved> saved;
};

inline double localTime(int year, int month, int day, int hour, int minute, int second = 0)
{
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute, second)).toSecsSinceEpoch());
}

inline platform::AppIdentity app(const QString& id, const QString& name)
{
    platform::AppIdentity a;
    a.bundleId = id;
    a.name = name;
    a.path = QStringLiteral("/usr/share/applications/") + id + QStringLiteral(".desktop");
    return a;
}

struct TrackingHarness {
    QTemporaryDir folder;
    ManualClock clock;
    std::shared_ptr<SettableSignedInState> signedIn = std::make_shared<SettableSignedInState>();
    std::unique_ptr<DBManager> db;
    std::unique_ptr<UserDefaults> defaults;
    RecordingShell shell;
    ManualExecutor main;
    NoAccountService account;
    RecordingTeams teams;
    platform::FakeInputMonitor input;
    platform::FakeWorkspace workspace;
    std::unique_ptr<ActivityTracking> tracking;

    // The database lies in `databaseFolder` when one is given (a folder that outlives the harness).
    explicit TrackingHarness(double start, const QString& databaseFolder = QString()) : clock(start)
    {
        db = std::make_unique<DBManager>(databaseFolder.isEmpty() ? folder.path() : databaseFolder, signedIn, clock);
        defaults = std::make_unique<UserDefaults>(folder.filePath(QStringLiteral("Velmora.conf")));
        platform::AppIdentity own;
        own.bundleId = QStringLiteral("org.velmora.Velmora");
        own.name = QStringLiteral("Velmora");
        workspace.setCurrentApplication(own);
    }
    ~TrackingHarness()
    {
        settle();
        tracking.reset();
        landWrites();
    }
    // Lets the writes handed to the database queue land, and the ids they hand to the main queue arrive.
    void landWrites()
    {
        db->sharedDatabaseQueue().inDatabase([](Connection&) {});
        main.drain();
    }

    void start()
    {
        tracking = std::make_unique<ActivityTracking>(ActivityTracking::Services{
            clock, *db, *defaults, shell, main, account, teams, {}});
        tracker().setupEventTracking(input, workspace);
        m_tickBase = clock.now();
    }

    EventsTracker& tracker() { return tracking->tracker(); }
    ProductivityCalculator& calculator() { return tracking->calculator(); }
    WorkflowHelper& workflows() { return tracking->workflows(); }

    // Lets the calculation queue and the main queue finish what they were given.
    void settle()
    {
        do {
            if (tracking)
                calculator().calcualationQueue().sync([] {});
        } while (main.drain() > 0);
    }
    // Waits for the work handed to the calculation queue (runs and stored input counts).
    void flush() { calculator().calcualationQueue().sync([] {}); }
    double m_tickBase = 0;

    // Moves time on in steps of at most a second, letting the queues finish at each step, so that every
    // run sees the time it was started at.
    void advance(double seconds)
    {
        const double target = clock.now() + seconds;
        while (clock.now() < target - 1e-9) {
            const double now = clock.now();
            const double nextTick = m_tickBase + (std::floor((now - m_tickBase) / 60.0 + 1e-9) + 1) * 60.0;
            const double step = std::min({1.0, target - now, nextTick - now});
            clock.advance(step);
            settle();
        }
    }

    void activate(const platform::AppIdentity& a)
    {
        workspace.activate(a);
        settle();
    }
    void type(int keys) { input.simulate(platform::InputEventKind::KeyDown, keys); }

    // A statement of the test itself that fails is a fault of the test: stop at once.
    [[noreturn]] static void sqlFailed(const QString& statement, const QString& error)
    {
        std::cerr << statement.toStdString() << ": " << error.toStdString() << std::endl;
        std::abort();
    }

    std::vector<Row> rows(const QString& statement, const QVariantList& values = {})
    {
        std::vector<Row> result;
        db->sharedDatabaseQueue().inDatabase([&](Connection& c) {
            auto r = c.query(statement, values);
            if (!r)
                sqlFailed(statement, c.lastErrorMessage());
            result = std::move(*r);
        });
        return result;
    }
    void exec(const QString& statement, const QVariantList& values = {})
    {
        db->sharedDatabaseQueue().inDatabase([&](Connection& c) {
            if (!c.execute(statement, values))
                sqlFailed(statement, c.lastErrorMessage());
        });
    }
};

}  // namespace velmora::testing
