// A change of the signed-in user while the same application stays in front: the work is booked to the
// user who did it, and the teams get each active minute once.
#include "trackingharness.h"

#include <gtest/gtest.h>

#include "database/wfexecutioninfo.h"
#include "foundation/constants.h"
#include "foundation/notificationcenter.h"

#include <numeric>

using namespace velmora;
using namespace velmora::testing;

namespace {

const auto emacs = app(QStringLiteral("org.gnu.emacs"), QStringLiteral("Emacs"));
const std::optional<QString> nobody;
const std::optional<QString> ada = QStringLiteral("ada");
const std::optional<QString> ben = QStringLiteral("ben");

QString nameOf(const std::optional<QString>& user) { return user.value_or(QStringLiteral("nobody")); }

// One run of the program, with the account service's notices played by the test.
struct Session {
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};

    // What the account service does at a sign-in, a Sign Out, an ended sign-in or the start-up load.
    void signIn(const std::optional<QString>& user)
    {
        h.signedIn->set(user ? UserState::Authorized : UserState::NoProfile, user);
        NotificationCenter::defaultCenter().post(notifications::UserStateDidChange);
        h.settle();
    }
    // Typing every 20 seconds: no idle time.
    void work(double seconds)
    {
        for (double done = 0; done < seconds; done += 20) {
            h.type(50);
            h.advance(std::min(20.0, seconds - done));
        }
    }
    std::size_t teamSaves()
    {
        std::lock_guard lock(h.teams.m);
        return h.teams.saved.size();
    }
    double teamMinutesSince(std::size_t firstSave)
    {
        std::lock_guard lock(h.teams.m);
        return std::accumulate(h.teams.saved.begin() + std::ptrdiff_t(firstSave), h.teams.saved.end(), 0.0,
                               [](double sum, const RecordingTeams::Saved& s) { return sum + s.minutes; });
    }
};

}  // namespace

TEST(UserChange, eachUsersWorkInTheSameApplicationGoesToTheirOwnTaskAndExecution)
{
    struct Case {
        const char* name;
        std::vector<std::optional<QString>> users;  // signed in one after the other, two minutes each
    };
    const Case cases[] = {
        {"Sign Out, work signed out, another user signs in", {ada, nobody, ben}},
        {"another user signs in without a Sign Out", {ada, ben}},
        {"the stored user is loaded after the execution began", {nobody, ada}},
        {"the same user signs in again after work signed out", {ada, nobody, ada}},
        {"a change of state that keeps the user", {ada, ada}},
    };
    for (const Case& c : cases) {
        Session session;
        TrackingHarness& h = session.h;
        session.signIn(c.users.front());
        h.start();
        h.activate(emacs);
        h.advance(0.5);

        // Where each user's stretch of work begins; one user after the same one goes on in it.
        struct Stretch { std::optional<QString> user; double start; };
        std::vector<Stretch> stretches{{c.users.front(), h.clock.now()}};
        session.work(120);
        for (std::size_t i = 1; i < c.users.size(); ++i) {
            if (c.users[i] != stretches.back().user)
                stretches.push_back({c.users[i], h.clock.now()});
            session.signIn(c.users[i]);
            session.work(120);
        }
        h.landWrites();

        const auto executions = h.rows(QStringLiteral("select * from wf_execution_info order by id"));
        const auto tasks = h.rows(QStringLiteral("select * from task_info order by id"));
        ASSERT_EQ(executions.size(), stretches.size()) << c.name;
        ASSERT_EQ(tasks.size(), stretches.size()) << c.name;
        for (std::size_t i = 0; i < stretches.size(); ++i) {
            const Stretch& s = stretches[i];
            const bool last = i + 1 == stretches.size();
            const std::optional<double> end = last ? std::nullopt : std::optional(stretches[i + 1].start);
            const QString where = QStringLiteral("%1, stretch %2 (%3)").arg(c.name).arg(i).arg(nameOf(s.user));
            const Row& execution = executions[i];
            const Row& task = tasks[i];
            EXPECT_EQ(execution.text(u"userID"), s.user) << where.toStdString();
            EXPECT_EQ(task.text(u"userID"), s.user) << where.toStdString();
            EXPECT_EQ(task.integer(u"wfExecutionID"), execution.integer(u"id")) << where.toStdString();
            EXPECT_EQ(execution.real(u"startTime"), s.start) << where.toStdString();
            EXPECT_EQ(execution.optionalReal(u"endTime"), end) << where.toStdString();
            if (i > 0) {
                EXPECT_EQ(task.real(u"startTime"), s.start) << where.toStdString();
            }
            EXPECT_EQ(task.optionalReal(u"endTime"), end) << where.toStdString();
            EXPECT_EQ(execution.integer(u"done"), last ? 0 : 1) << where.toStdString();
            // The execution belongs to a workflow of its own user.
            const auto workflow = h.rows(QStringLiteral("select userID from workflows_info where id = ?"),
                                         {execution.integer(u"workflowID")});
            ASSERT_EQ(workflow.size(), 1u) << where.toStdString();
            EXPECT_EQ(workflow[0].text(u"userID"), s.user) << where.toStdString();
        }
        // The user signed in last has the active time of their own stretches today, up to the last run.
        double worked = 0;
        for (std::size_t i = 0; i < stretches.size(); ++i) {
            const double end = i + 1 < stretches.size() ? stretches[i + 1].start : h.clock.now();
            if (stretches[i].user == stretches.back().user)
                worked += (end - stretches[i].start) / 60;
        }
        const double active = WFExecutionInfo(*h.db).getTodaysActiveTime();
        EXPECT_GT(active, worked - 1) << c.name;
        EXPECT_LE(active, worked) << c.name;
    }
}

TEST(UserChange, theTeamsGetOnlyTheMinutesSinceTheSignIn)
{
    struct Case {
        const char* name;
        std::vector<std::optional<QString>> users;  // ada works ten minutes, then each of these five
    };
    const Case cases[] = {
        {"Sign Out, work signed out, the same user signs in again", {nobody, ada}},
        {"Sign Out, work signed out, another user signs in", {nobody, ben}},
        {"another user signs in without a Sign Out", {ben}},
    };
    for (const Case& c : cases) {
        Session session;
        TrackingHarness& h = session.h;
        session.signIn(ada);
        h.start();
        h.activate(emacs);
        session.work(600.5);
        for (std::size_t i = 0; i < c.users.size(); ++i) {
            if (i > 0)
                session.work(300);
            session.signIn(c.users[i]);
        }
        const double signedInAt = h.clock.now();
        const std::size_t savesBefore = session.teamSaves();
        session.work(180);

        // Each minute once: what the runs since the sign-in saw of the new sign-in's work, never the
        // minutes before it. A user without minutes yet today has the first run's counted from the next.
        const double lastRun = h.m_tickBase + std::floor((h.clock.now() - h.m_tickBase) / 60) * 60;
        const double workedSince = (lastRun - signedInAt) / 60;
        const double sent = session.teamMinutesSince(savesBefore);
        EXPECT_LE(sent, workedSince + 1e-9) << c.name;
        EXPECT_GT(sent, workedSince - 1) << c.name;
    }
}

TEST(UserChange, aRunDueBeforeTheChangeLeavesTheClosedExecutionAsItWasClosed)
{
    Session session;
    TrackingHarness& h = session.h;
    session.signIn(ada);
    h.start();
    h.activate(emacs);
    session.work(90);
    // The run comes due, and the change of user is carried out on the main thread before the run starts.
    const auto input = h.tracker().takeMinuteInput(h.clock.now());
    h.clock.advance(5);
    const double changedAt = h.clock.now();
    session.signIn(ben);
    h.calculator().calcualationQueue().sync([&] { h.calculator().autoCalculateStats(input); });
    h.landWrites();

    const auto adas = h.rows(QStringLiteral("select * from wf_execution_info where userID = 'ada'"));
    ASSERT_EQ(adas.size(), 1u);
    EXPECT_EQ(adas[0].integer(u"done"), 1);
    EXPECT_EQ(adas[0].optionalReal(u"endTime"), changedAt);
    EXPECT_EQ(adas[0].real(u"timeSpent"), changedAt - adas[0].real(u"startTime"));
}

TEST(UserChange, aSwitchStillWaitingAtTheChangeStartsTheNewUsersTaskNoEarlierThanTheChange)
{
    Session session;
    TrackingHarness& h = session.h;
    session.signIn(ada);
    h.start();
    h.activate(emacs);
    session.work(30);
    h.activate(app(QStringLiteral("gimp"), QStringLiteral("GIMP")));  // another workflow: the switch waits
    session.work(20);
    const double changedAt = h.clock.now();
    session.signIn(ben);
    session.work(60);
    h.landWrites();

    const auto gimp = h.rows(QStringLiteral("select userID, startTime from task_info where taskName = 'GIMP'"));
    ASSERT_EQ(gimp.size(), 1u);
    EXPECT_EQ(gimp[0].text(u"userID"), ben);
    EXPECT_EQ(gimp[0].real(u"startTime"), changedAt);
}
