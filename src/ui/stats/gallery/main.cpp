// velmora-stats-gallery --out DIR: the statistics screens in their main states on a small made-up history,
// rendered offscreen to PNG files in the master window, as the program shows them. Kept apart from
// velmora-gallery so the reusable views never depend on the screens.
#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "foundation/manualclock.h"
#include "foundation/signedinstate.h"
#include "foundation/userdefaults.h"
#include "ui/stats/besttimesviewwrapper.h"
#include "ui/stats/btgraphhostingview.h"
#include "ui/stats/graphscontainerview.h"
#include "ui/stats/livestatssource.h"
#include "ui/stats/personalstatsviewcontroller.h"
#include "ui/stats/productivitystatscontroller.h"
#include "ui/stats/velmoragraphhostingview.h"
#include "ui/shell/baseviewcontroller.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/screengallery.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

using namespace velmora;

namespace {

// Three weeks of use ending on Thursday 2026-03-19: points and executions every working day.
void fillHistory(DBManager& db)
{
    db.sharedDatabaseQueue().inDatabase([](Connection& c) {
        // 2 March 2026 is a Monday, so the 18 days run to Thursday the 19th and cover ISO weeks
        // 10, 11 and part of 12; skipping weekends leaves 14 rows per table.
        const QDate first(2026, 3, 2);
        for (int offset = 0; offset < 18; ++offset) {
            const QDate day = first.addDays(offset);
            if (day.dayOfWeek() > 5)
                continue;
            // The figures look irregular but are the same in each run: offset 0 gives 90 minutes,
            // 1 gives 127, 7 gives 90 + 259 % 200 = 149, and none exceeds 289.
            const int minutes = 90 + (offset * 37) % 200;
            const int week = day.weekNumber();
            const QString date = day.toString(Qt::ISODate);
            // The first day gets 45 points, 10 bonus points and a productivity of 90 * 40 = 3600,
            // the minutes multiplied by a value from 40 to 88.
            c.execute(QStringLiteral("insert into points_info (date, numPoints, bonusPoints, productivity, weekNumber, "
                                     "year) values (?, ?, ?, ?, ?, 2026)"),
                      {date, minutes / 2, offset % 3 == 0 ? 10 : 0, minutes * (40 + offset * 3 % 50), week});
            c.execute(QStringLiteral("insert into wf_execution_info (workflowName, date, weekNumber, year, timeSpent, "
                                     "inactiveTime, startTime, endTime, done) values ('Editor', ?, ?, 2026, ?, 0, 0, "
                                     "1, 1)"),
                      {date, week, minutes * 60});
        }
    });
}

// Answers the live screen with fixed values, so a picture does not depend on the machine it is
// made on.
struct StillSource final : LiveStatsSource {
    StatsMap stats;
    StatsMap latestStats() override { return stats; }
    std::optional<ActiveWorkflow> activeWorkflow() override
    {
        return ActiveWorkflow{QStringLiteral("Writing"), 1000, std::nullopt, 120,
                              {{}, QStringLiteral("Text Editor"), QStringLiteral("org.example.Editor")},
                              {{{}, QStringLiteral("Terminal"), QStringLiteral("org.example.Terminal")},
                               {{}, QStringLiteral("Browser"), QStringLiteral("org.example.Browser")},
                               {{}, QStringLiteral("Mail"), QStringLiteral("org.example.Mail")}}};
    }
    bool hasUserWorkflow() override { return false; }
    TodaysPoints todaysPoints() override { return {86, 10}; }
    double todaysActiveMinutes() override { return 214; }
    void completeTask(int) override {}
    UserState userState() override { return UserState::NoProfile; }
    // This stays 47 minutes past the 1000 given in activeWorkflow(); the two belong together.
    double now() override { return 1000 + 47 * 60; }
};

}  // namespace

// Puts up the screens one after another on one history and one hand-moved clock, then saves the
// pictures at the end. Ends with 2 without an output folder, 1 if the temporary folder or the
// saving fails, else 0.
int main(int argc, char** argv)
{
    const auto app = ScreenGallery::makeApplication(argc, argv);
    const auto out = ScreenGallery::outputFolder(*app, QStringLiteral("velmora-stats-gallery"),
                                                 QStringLiteral("Renders the statistics screens in their main states to PNG files."));
    if (!out)
        return 2;
    ScreenGallery gallery(QStringLiteral("velmora-stats-gallery"), *out);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));  // ISO weeks, as the history is numbered
    // Holds the database and the settings; declared before them, it is removed after both are
    // destroyed.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;

    // Thursday of week 12, the last day with history. The clock is moved by hand, so passing a
    // delay costs no real waiting.
    ManualClock clock(double(QDateTime(QDate(2026, 3, 19), QTime(15, 0)).toSecsSinceEpoch()));
    DBManager db(folder.path(), std::make_shared<NobodySignedIn>(), clock);
    fillHistory(db);
    UserDefaults defaults(folder.filePath(QStringLiteral("Velmora.conf")));
    // The screen is staged first, then moved to the given week; no week leaves it where it opens,
    // and hover day 0 means no hover.
    auto weekly = [&](const QString& name, std::optional<WeekDetails> week, int hoverDay = 0) {
        auto* screen = new PersonalStatsViewController([&db]() -> DBManager& { return db; }, clock);
        screen->resize(720, 600);
        gallery.stage(name, screen, TabIdentifier::PersonalStatsTabID);
        if (week)
            screen->loadDetailsForWeek(*week);
        if (hoverDay) {
            ScreenGallery::settle();
            screen->graphContrainerView->graphHostingView()->showHover(hoverDay);
        }
    };
    weekly(QStringLiteral("personal-stats-this-week"), std::nullopt);
    // Week 11 is 9 to 15 March, with five filled days; week 8 further down is 16 to 22 February,
    // before the first row, and so has nothing to show.
    weekly(QStringLiteral("personal-stats-past-week-compared"), WeekDetails{11, 2026});
    weekly(QStringLiteral("personal-stats-past-week-hover"), WeekDetails{11, 2026}, 3);
    weekly(QStringLiteral("personal-stats-empty-week"), WeekDetails{8, 2026});

    auto live = [&](const QString& name, double activity, double focus, bool completePanel) {
        auto source = std::make_unique<StillSource>();
        // Filled before the source is moved into the services. Productivity is the mean of the
        // other two: 82 and 90 give 86.
        source->stats = {{StatsType::Activity, ProductivityData::make(StatsType::Activity, activity, true)},
                         {StatsType::Focus, ProductivityData::make(StatsType::Focus, focus, false)},
                         {StatsType::Productivity,
                          ProductivityData::make(StatsType::Productivity, (activity + focus) / 2, true)}};
        // The window is made ahead of the screen because the screen's services have to hand it
        // out, so stage() is not used here.
        MasterViewController* window = gallery.newWindow(name);
        auto* screen = new ProductivityStatsController(
            ProductivityStatsController::Services{std::move(source), defaults, clock, [window] { return window; }});
        gallery.show(window, screen, TabIdentifier::StatsTabID);
        screen->refreshStats();
        if (completePanel)
            screen->completeTaskButtonClickedOnMainView();
    };
    live(QStringLiteral("live-stats-high-focus"), 82, 90, false);
    live(QStringLiteral("live-stats-low"), 12, 25, false);
    live(QStringLiteral("live-stats-complete-task"), 70, 88, true);

    // The teams screen's best-times graph: Thursday 19 March, 15:00.
    auto slot = [](int day, double start, double end) {
        // 15 March 2026 is a Sunday, so day 1 is Monday the 16th and day 5 Friday the 20th, in the
        // yyyy-MM-dd form the model reads.
        return BestTimes{QDate(2026, 3, 15 + day).toString(Qt::ISODate), start, end, {}};
    };
    BestTimesResponse fullReply;
    fullReply.success = true;
    fullReply.data = BTData{std::vector<BestTimes>{slot(1, 9, 11), slot(3, 14, 16), slot(5, 10, 12)},
                            std::vector<BestTimes>{slot(2, 10, 11), slot(3, 9, 11)},
                            std::vector<BestTimes>{slot(1, 13, 15), slot(4, 9.5, 10.5)}};
    auto bestTimes = [&](const QString& name, std::optional<BestTimesResponse> reply,
                         std::optional<QPointF> hoverAt = std::nullopt) {
        auto* screen = new BaseViewController;  // the graph as the teams tab shows it
        screen->resize(720, 420);
        auto* view = new BestTimesViewWrapper(
            clock, [reply](const QString&, BestTimesViewWrapper::Completion done) { done(reply, std::nullopt); },
            screen);
        (new QVBoxLayout(screen))->addWidget(view);
        view->setupGraphHostingView();
        gallery.stage(name, screen, TabIdentifier::TeamsTabID);
        view->updateSelectedTeam(UserTeam(QStringLiteral("65f1b0000000000000000002"), QStringLiteral("Beta")));
        // Advancing by the delay fires the request, which answers at once; the view still queues
        // that answer, so settling has to follow before the graph is drawn.
        clock.advance(BestTimesViewWrapper::requestDelay);
        ScreenGallery::settle();
        // The graph point is turned into pixels last, since the mapping depends on the chart's
        // size and needs its series.
        if (hoverAt)
            view->graphHostingView()->updateHover(view->graphHostingView()->viewPositionOf(*hoverAt));
    };
    // No reply takes the failure path, with the note in place of the graph.
    bestTimes(QStringLiteral("best-times-no-reply"), std::nullopt);
    bestTimes(QStringLiteral("best-times-full"), fullReply);
    // The upper end of Wednesday's meeting slot from 9 to 11: x = 2.65, y = 15.
    bestTimes(QStringLiteral("best-times-hover-stroke"), fullReply, QPointF(3 - 0.35, 24 - 9));
    bestTimes(QStringLiteral("best-times-hover-dot"), fullReply, QPointF(3.5, 24 - 15));
    // Friday's individual work from 10 lies in the last column, so near the right edge that the
    // box opens to the left.
    bestTimes(QStringLiteral("best-times-hover-left"), fullReply, QPointF(5 - 0.5, 24 - 10));
    return gallery.saveAll() ? 0 : 1;
}
