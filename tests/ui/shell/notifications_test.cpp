/*
 * Runs the star, first-points, workflow and update notifications against a fake poster, settings
 * in a temporary file and a clock that moves only when a case advances it. A case sets the
 * figures, calls one of the checks and compares what titles() returns. Reading the titles also
 * empties the poster, so each comparison covers only what was posted since the last reading. What
 * the service has already announced is kept in the settings, which start empty for each case.
 */
#include "foundation/manualclock.h"
#include "shelltestsupport.h"
#include "platform/fake/fakeupdatechecker.h"
#include "ui/shell/starsnotificationsservice.h"
#include "ui/shell/updatenotifier.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

using namespace velmora;

namespace {
// Plain fields stand behind the getters, so a case can change a figure after the service has been
// built and the next check sees the new value.
class Figures final : public StarsDataSource {
public:
    long long weekPoints = 0;
    long long total = 0;
    double activeMinutes = 0;
    bool userWorkflow = false;
    long long currentWeekPoints() override { return weekPoints; }
    long long totalPoints() override { return total; }
    double todaysActiveMinutes() override { return activeMinutes; }
    bool hasUserDefinedWorkflow() override { return userWorkflow; }
};
}  // namespace

class NotificationTextsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TemporaryDefaults> m_defaults;
    // The poster lives as long as the test object and is not rebuilt per case, unlike the
    // services. That is why init() has to empty it.
    platform::FakeLocalNotifications m_poster;
    std::unique_ptr<NotificationService> m_service;
    Figures m_figures;
    // Monday 2027-03-08 12:00 UTC, well inside a week.
    ManualClock m_clock{1804507200.0};
    std::unique_ptr<StarsNotificationsService> m_stars;

    // Reading is destructive: a second call without a check in between returns an empty list. Call
    // it once to discard messages that a case does not care about.
    QStringList titles() { return test::takeShown(m_poster); }

private slots:
    void init()
    {
        // The settings come first because both services built below work on them. The clock is not
        // set back here, so a case starts at the time the one before it reached; cases may rely on
        // time differences, not on the date.
        m_defaults = std::make_unique<test::TemporaryDefaults>();
        m_service = std::make_unique<NotificationService>(m_poster, *m_defaults->defaults);
        m_figures = Figures{};
        titles();
        m_stars = std::make_unique<StarsNotificationsService>(*m_service, m_figures, *m_defaults->defaults, m_clock);
    }

    // A star stands for 200 points: 199 gives none, 200 and 399 give one, 650 gives three (650 /
    // 200 = 3, remainder 50). A check raises a message only when the count has changed, and a jump
    // over several stars gives one message for the count reached.
    void starsAreRaisedOncePerNewCountInAWeek()
    {
        m_figures.weekPoints = 199;
        m_stars->checkWeeklyStars();
        QVERIFY(titles().isEmpty());
        m_figures.weekPoints = 200;
        m_stars->checkWeeklyStars();
        QCOMPARE(titles(), QStringList{"Congrats on your 1st star! | You got 200 points and your 1st star this week ⭐️ | StarEarned"});
        m_figures.weekPoints = 399;
        m_stars->checkWeeklyStars();
        QVERIFY(titles().isEmpty());
        m_figures.weekPoints = 650;  // a jump from 1 to 3 stars
        m_stars->checkWeeklyStars();
        QCOMPARE(titles(), QStringList{"Good work! | You got 3 star now ⭐️⭐️⭐ | StarEarned"});
        m_figures.weekPoints = 2400;  // no message beyond ten stars, but the count is kept
        m_stars->checkWeeklyStars();
        QVERIFY(titles().isEmpty());
        // 2400 / 200 = 12, so the stored count is not capped at the ten stars that have a message.
        QCOMPARE(m_defaults->defaults->integer("NUMBER_OF_LAST_STARS_EARNED"), 12);
    }

    void aNewWeekStartsCountingAgain()
    {
        m_figures.weekPoints = 450;
        m_stars->checkWeeklyStars();
        QCOMPARE(titles(), QStringList{"Getting there! | You got your 2nd star of the week ⭐️⭐ | StarEarned"});
        // Seven whole days keep the weekday and the hour, so the clock lands at the same point of
        // the following week.
        m_clock.advance(7 * 86400);
        m_figures.weekPoints = 0;
        m_stars->checkWeeklyStars();
        QCOMPARE(m_defaults->defaults->integer("NUMBER_OF_LAST_STARS_EARNED"), 0);
        m_figures.weekPoints = 450;
        m_stars->checkWeeklyStars();
        // The same two stars are announced again because the count fell to 0 in between. The size
        // of 1 also shows that the check with 0 points posted nothing, since the titles were not
        // read after it.
        QCOMPARE(titles().size(), 1);
    }

    void theSameWeekNumberOfAnotherYearIsANewWeek()
    {
        m_figures.weekPoints = 250;
        m_stars->checkWeeklyStars();
        // Discards the first star's message; otherwise the comparison at the end would find two
        // entries.
        titles();
        // 364 days are exactly 52 weeks, so the weekday stays the same too and only the year tells
        // the two weeks apart. The points stay at 250, so a service that compared just the week
        // number would see one star as before and post nothing.
        m_clock.advance(364 * 86400);  // the same week number a year later
        m_stars->checkWeeklyStars();
        QCOMPARE(titles(), QStringList{"Congrats on your 1st star! | You got 200 points and your 1st star this week ⭐️ | StarEarned"});
    }

    void aCheckThatChangesNothingLeavesTheSettingsFileAlone()
    {
        // The check runs every minute: the file is written again only when the week or the stars change.
        const auto fileIdentity = [&] {
            // A save that replaces the file shows up as a new inode, one that writes in place as a
            // new modification time. Only the nanosecond part of the time is compared. A file that
            // cannot be read gives the pair (0, 0), which the check on the inode below rules out.
            struct stat info {};
            return ::stat(QFile::encodeName(m_defaults->defaults->filePath()).constData(), &info) == 0
                       ? std::make_pair(info.st_ino, info.st_mtim.tv_nsec)
                       : std::make_pair(ino_t(0), 0L);
        };
        m_figures.weekPoints = 250;
        m_stars->checkWeeklyStars();
        const auto written = fileIdentity();
        QVERIFY(written.first != 0);
        // 250 and 300 points are both one star, so nothing that is stored changes. 420 points
        // further down make two stars and must cause a write.
        m_figures.weekPoints = 300;
        m_stars->runChecks();
        m_stars->runChecks();
        QCOMPARE(fileIdentity(), written);
        m_figures.weekPoints = 420;
        m_stars->checkWeeklyStars();
        QVERIFY(fileIdentity() != written);
        QCOMPARE(m_defaults->defaults->integer("NUMBER_OF_LAST_STARS_EARNED"), 2);
    }

    void everyStarMessageIsThere()
    {
        const auto& messages = StarsNotificationsService::starsMessageForNotifications();
        // There are ten entries, yet at(10) is valid below: the argument is the star count used as
        // a key, not a position counted from zero.
        QCOMPARE(messages.size(), std::size_t(10));
        QCOMPARE(messages.at(5).message, QStringLiteral("You got 5 stars this week ⭐️⭐️⭐️⭐️⭐️ "));
        QCOMPARE(messages.at(10).title, QStringLiteral("Godlike!"));
        // The last character has to be the bare star U+2B50, with no variation selector after it.
        // An editor that normalises emoji in the message text would break this.
        QVERIFY(messages.at(2).message.endsWith(QChar(0x2B50)));
    }

    void firstPointsAreRaisedOnceInOrder()
    {
        // 150 points pass both thresholds at once. Each check raises its own message, so the order
        // of the two calls decides the order of the titles, and the repeated calls stay silent.
        m_figures.total = 150;
        m_stars->checkFirstTenPoints();
        m_stars->checkFirstHundredPoints();
        QCOMPARE(titles(), (QStringList{
            "Getting there! | Congratulations on your first 10 points! Keep it going 😄 | FIRST_POINT_EARNED",
            "Getting there! | Congratulations on your first 100 points! You are doing great 🤩 | FIRST_POINT_EARNED"}));
        m_stars->checkFirstTenPoints();
        m_stars->checkFirstHundredPoints();
        QVERIFY(titles().isEmpty());
    }

    void workflowRemindersFollowTheHoursSinceOnboarding()
    {
        // The hours are counted from this date, so it has to be stored before the clock moves.
        m_defaults->defaults->setDate("ONBOARD_COMPLETED_SINCE", m_clock.nowDateTime());
        m_figures.activeMinutes = 12;
        // Twelve active minutes would be enough, but 47.9 hours are not. The next step reaches 48
        // hours with only 9 minutes, which fails on the other condition; 10 minutes at 48 hours
        // raise the reminder.
        m_clock.advance(47.9 * 3600);
        m_stars->checkWorkflowReminders();
        QVERIFY(titles().isEmpty());
        m_clock.advance(0.1 * 3600);
        m_figures.activeMinutes = 9;
        m_stars->checkWorkflowReminders();
        QVERIFY(titles().isEmpty());
        m_figures.activeMinutes = 10;
        m_stars->checkWorkflowReminders();
        QCOMPARE(titles().size(), 1);
        // 248 hours after onboarding a further reminder is due, but a workflow made by the user
        // holds it back. The held-back check does not use it up: once the flag is false again, the
        // next check posts it.
        m_clock.advance(200 * 3600);
        m_figures.userWorkflow = true;
        m_stars->checkWorkflowReminders();
        QVERIFY(titles().isEmpty());
        m_figures.userWorkflow = false;
        m_stars->checkWorkflowReminders();
        QCOMPARE(titles(), QStringList{"Getting there! | Create a workflow to increase your productivity and earn more points! You won't regret it 😎 | WORKFLOW_NOTIFICATION"});
    }

    void soundFollowsTheSetting()
    {
        // The setting is changed after the service was built, so the service has to take it up
        // without being rebuilt.
        m_defaults->defaults->setValue("ALERT_WITH_SOUND", true);
        m_service->showNotification("text", "", "INFORMATIVE");
        QCOMPARE(m_poster.shown().at(0).notification.soundName, QStringLiteral("message-new-instant"));
    }

    void onlyANewerVersionReachesTheUser_data()
    {
        using Outcome = platform::UpdateCheckResult::Outcome;
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("downloadUrl");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("opened");
        const QString newer = "A newer version of Velmora (2.0) is available. You have 1.0.";
        QTest::newRow("newer") << int(Outcome::NewerVersionAvailable) << "https://example.org/velmora"
                               << QStringList{"Velmora | " + newer + " | UpdateAvailable"} << "https://example.org/velmora";
        // The notification still appears for an address that is not on the web, but a click on it
        // must open nothing. An empty last column stands for that.
        QTest::newRow("newer, page not on the web") << int(Outcome::NewerVersionAvailable) << "file:///tmp/velmora.run"
                                                    << QStringList{"Velmora | " + newer + " | UpdateAvailable"} << "";
        QTest::newRow("up to date") << int(Outcome::UpToDate) << "" << QStringList{} << "";
        QTest::newRow("failed") << int(Outcome::Failed) << "" << QStringList{} << "";
        QTest::newRow("no feed") << int(Outcome::NotConfigured) << "" << QStringList{} << "";
    }

    void onlyANewerVersionReachesTheUser()
    {
        QFETCH(int, outcome);
        QFETCH(QString, downloadUrl);
        QFETCH(QStringList, shown);
        QFETCH(QString, opened);
        platform::FakeUpdateChecker checker;
        checker.nextResult.outcome = platform::UpdateCheckResult::Outcome(outcome);
        checker.nextResult.downloadUrl = downloadUrl;
        // The other outcomes carry a text as well, so a notifier that passed on every result would
        // show "not for the user" and fail the comparison of titles.
        checker.nextResult.message = outcome == int(platform::UpdateCheckResult::Outcome::NewerVersionAvailable)
                                         ? "A newer version of Velmora (2.0) is available. You have 1.0."
                                         : "not for the user";
        QStringList openedUrls;
        // The notifier has to exist before the check starts in order to hear its result. The
        // function passed in records the address instead of opening a browser.
        UpdateNotifier notifier(checker, *m_service, [&](const QUrl& url) { openedUrls << url.toString(); });
        QSignalSpy finished(&checker, &platform::UpdateChecker::finished);
        checker.checkForUpdates(false);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(titles(), shown);
        // Called for every row, also when nothing was shown: a click without a newer version must
        // not open an address.
        notifier.notificationClicked();
        QCOMPARE(openedUrls, opened.isEmpty() ? QStringList{} : QStringList{opened});
    }
};

QTEST_MAIN(NotificationTextsTest)
#include "notifications_test.moc"
