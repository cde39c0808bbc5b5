// The profile tab with an in-memory account and server: the displays by user state, the figures, the
// most-used applications, the LinkedIn line and the editing rules that decide what is sent.
#include "profilefakes.h"
#include "support/logcapture.h"

#include "foundation/constants.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "platform/fake/fakedonotdisturb.h"
#include "platform/fake/fakeloginitems.h"
#include "platform/fake/fakesecretstore.h"
#include "platform/fake/fakeupdatechecker.h"
#include "foundation/executor.h"
#include "ui/profile/profilescreen.h"
#include "widgets/elidinglineedit.h"
#include "widgets/errormessageview.h"
#include "widgets/imageview.h"
#include "widgets/materialprogress.h"
#include "widgets/screencheck.h"
#include "widgets/starview.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace velmora;
using namespace velmora::profile;
using namespace velmora::profile::testing;

namespace {

// How much is written in the left third of the field as it is drawn: its pixels of any colour but the one most
// of them have, the background's.
int inkAtTheStart(QWidget* field)
{
    // grab() paints the field into an off-screen pixmap, so the count covers what the field would
    // show now: the scrolled part of its text, an ellipsis, a caret.
    const QImage drawn = field->grab().toImage();
    QHash<QRgb, int> colours;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width() / 3; ++x)
            ++colours[drawn.pixel(x, y)];
    // The most frequent colour stands for the background, so the result holds as long as ink
    // covers less than the empty ground. With 3000 pixels in the left third and 2400 of them in
    // one colour, the result is 600; the blended edges of the letters count as ink too. An empty
    // image gives 0.
    int background = 0;
    int all = 0;
    for (const int count : std::as_const(colours)) {
        background = std::max(background, count);
        all += count;
    }
    return all - background;
}

// What one test needs around a ProfileScreen. Fields that the callbacks read through `this`
// (connected, readable, tasks) may change at any time and take effect at the screen's next
// question. The std::function members are passed on when make() runs, so a test sets them before
// that. The callbacks hold the address of this object, so it must stay where it is once make() has
// run.
struct Harness {
    QTemporaryDir folder;
    // Reads its path from `folder`, so it has to be declared after it. Destroyed in reverse order,
    // the defaults also go before the temporary directory is removed.
    UserDefaults defaults{folder.filePath(QStringLiteral("Velmora.conf"))};
    NotificationCenter notifications;
    FakeProfileAccount account;
    FakeProfileRequests requests;
    platform::FakeSecretStore secrets;
    platform::FakeLoginItems loginItems;
    platform::FakeDoNotDisturb doNotDisturb;
    platform::FakeUpdateChecker updateChecker;
    bool connected = false;
    int notices = 0;
    // Seconds of use by recorded application name. A QMap iterates by key, so the entries reach
    // the screen in alphabetical order and an order by time has to come from the screen itself.
    QMap<QString, int> tasks;
    bool readable = true;  // the database can be read now
    QStringList pathLookups;
    QStringList iconRequests;  // "path|name"
    std::function<void()> connectLinkedIn;
    std::function<bool()> linkedInConfigured;
    // Loads a picture from the server; none: nothing loads.
    std::function<void(widgets::ImageView*, const QUrl&, std::function<void(bool)>)> loadPicture;
    // Declared last so that it is destroyed first: the screen refers to the account, the requests,
    // the notifications and the other members above, which must still exist while it goes.
    std::unique_ptr<ProfileScreen> screen;

    // Builds the screen from the state set so far and keeps ownership in `screen`; the reference
    // is good as long as the harness lives. The tab and its settings menu get the same account,
    // requests and notifications, so both see one user and all requests end up in one list.
    ProfileScreen& make()
    {
        screen = std::make_unique<ProfileScreen>(
            ProfileScreenServices{
                account, requests, notifications, mainQueue(), secrets, [this] { return connected; },
                [this] { ++notices; },
                [this]() -> std::optional<QVariantMap> {
                    // Unreadable is reported as nullopt, which differs from a map of zeros: the
                    // tests expect kept figures or a "could not be read" text for it.
                    if (!readable)
                        return std::nullopt;
                    // The local figures the tests look for: 77 points, 120 seconds shown as "2m",
                    // and a productivity shown as "50%".
                    return QVariantMap{{"lifeTimePoints", 77}, {"lifeTimeActiveTime", qint64(120)},
                                       {"lifeTimeAvgProductivity", 50}, {"lifeTimeStars", 4}};
                },
                [this] { return readable ? std::optional(tasks) : std::nullopt; },
                [this](const QString& name) {
                    // Each lookup succeeds and the path keeps the name it was asked with:
                    // "Terminal" gives "/apps/Terminal". That way an icon request shows which name
                    // its path came from.
                    pathLookups << name;
                    return std::optional<QString>(QStringLiteral("/apps/") + name);
                },
                [this](const QString& path, const QString& name) {
                    // Path and name are recorded together because they can differ for one
                    // application. The icon is a filled picture, so a null pixmap found later
                    // means that the slot was emptied, not that its icon had been missing.
                    iconRequests << path + '|' + name;
                    QImage icon(8, 8, QImage::Format_RGB32);
                    icon.fill(Qt::red);
                    return icon;
                },
                loadPicture, connectLinkedIn, {}, linkedInConfigured},
            SettingsMenuServices{account, requests, defaults, defaults, notifications, loginItems, doNotDisturb,
                                 updateChecker, {}, {}, {}, [] { return true; }});
        return *screen;
    }
};

// The three figure labels joined for one comparison. Empty labels still leave their separators:
// with "before" and two empty labels the result is "before||".
QString lines(ProfileScreen& screen)
{
    return QStringList{screen.totalPointsLabel()->text(), screen.totalTimeActiveLabel()->text(),
                       screen.averageInfoLabel()->text()}
        .join('|');
}

// ada, signed in under `name`, on a shown Profile that has the keys; nothing when it did not get them.
ProfileScreen* showSignedIn(Harness& h, const QString& name)
{
    // State and user come before make(), so that the screen finds ada signed in from its first
    // look at the account.
    h.account.state = UserState::Authorized;
    h.account.user = user(QStringLiteral("ada@example.test"), name);
    ProfileScreen& screen = h.make();
    // A fixed, narrow width, so that the long names used with this helper do not fit their line.
    screen.resize(400, 600);
    screen.show();
    screen.activateWindow();
    // The callers send key presses and look at an edit in progress, which needs an active window.
    // A null pointer tells them about the failure, since QVERIFY in here would try to return from
    // a function that has a result.
    if (!QTest::qWaitForWindowActive(&screen))
        return nullptr;
    screen.viewWillAppear();
    return &screen;
}

}  // namespace

// Each slot builds its own Harness, so accounts, requests and settings do not carry over from one
// test to the next. A slot ending in _data fills the table for the slot of the same name, which
// then runs once for each row.
class ProfileScreenTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. The banner is one static object for the whole
    // program, so without this the text of an earlier row would show up where a row expects an
    // empty banner.
    void init() { testBanner().clear(); }
    // `figures` is the lifetime heading and the three figure labels joined by bars, with bars at
    // the end removed. `notices` counts how often the screen called the callback that stands for
    // asking the server.
    void theDisplayAndTheFiguresFollowTheUserStateAndTheChannel_data()
    {
        QTest::addColumn<UserState>("state");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<int>("notices");
        // Local figures carry "on this computer" in the heading; the dashes below stand under a
        // plain "Lifetime", so a row also tells which source the screen believes it is showing.
        const QString local =
            QStringLiteral("Lifetime on this computer|Total Points: 77|Total time active: 2m|Average productivity: 50%");
        const QString unknown = QStringLiteral("Lifetime|Total Points: —|Total time active: —|Average productivity: —");
        QTest::newRow("signed out") << UserState::NoProfile << true << "Unregistered User" << unknown << 0;
        QTest::newRow("kept after an ended sign-in: asked to sign in, without a name")
            << UserState::Unauthorized << true << "" << unknown << 0;
        // Here the screen leaves the labels as they are until an answer comes. The test puts
        // "before" in the first label and empties the other two, so "Lifetime|before||" is left,
        // which is "Lifetime|before" after trimming.
        QTest::newRow("authorized, connected: the server is asked")
            << UserState::Authorized << true << "Ada Lovelace" << "Lifetime|before" << 1;
        QTest::newRow("authorized, no channel") << UserState::Authorized << false << "Ada Lovelace" << local << 0;
        // A channel alone is not enough: while activation is pending, no notice goes out, so
        // without the local figures the old lines would stay.
        QTest::newRow("waiting for activation, connected: local figures, not stale lines")
            << UserState::PendingActivation << true << "Ada Lovelace" << local << 0;
    }
    void theDisplayAndTheFiguresFollowTheUserStateAndTheChannel()
    {
        QFETCH(UserState, state);
        QFETCH(bool, connected);
        QFETCH(QString, name);
        QFETCH(QString, figures);
        QFETCH(int, notices);
        Harness h;
        // The user is set in all rows, also the signed-out ones, so that the display has to follow
        // the state and not merely whether a user is there.
        h.account.user = user(QStringLiteral("ada@example.test"));
        ProfileScreen& screen = h.make();
        // Values planted after the screen was built and before it appears. Whatever
        // viewWillAppear() does not overwrite stays visible, so leftovers of an earlier display
        // make the comparisons fail.
        screen.totalPointsLabel()->setText(QStringLiteral("before"));
        screen.totalTimeActiveLabel()->clear();
        screen.averageInfoLabel()->clear();
        screen.starView()->showStars(3);
        screen.profleEmailTextView()->textField()->setText(QStringLiteral("kept@example.test"));
        // Changed after make(), so the screen cannot rely on what it saw while it was built; it
        // has to ask again in viewWillAppear().
        h.account.state = state;
        h.connected = connected;
        screen.viewWillAppear();
        QCOMPARE(screen.profleTitleTextView()->textField()->text(), name);
        QString shown = screen.lifetimeHeading()->text() + '|' + lines(screen);
        // remove() changes `shown` itself and returns it. It takes away the bars that empty labels
        // leave at the end, so the rows need not spell them out.
        QCOMPARE(shown.remove(QRegularExpression("\\|+$")), figures);
        QCOMPARE(h.notices, notices);
        const bool signedOut = state == UserState::NoProfile || state == UserState::Unauthorized;
        QCOMPARE(screen.customLoginView()->isHidden(), !signedOut);
        QCOMPARE(screen.profleEmailTextView()->textField()->text(),
                 signedOut ? QString() : QStringLiteral("ada@example.test"));
        QCOMPARE(screen.proflePictureView()->profileImageView()->image(), screen.tempProfileImage());
        // Three stars were put there before the screen appeared; signed out, all four rows must be
        // back at zero.
        if (signedOut)
            QCOMPARE(screen.starView()->starsPerRow(), QList<int>({0, 0, 0, 0}));
    }

    void aSignedInUserWithoutANameShowsAnEmptyField()
    {
        Harness h;
        h.account.state = UserState::Authorized;
        h.account.user = user(QStringLiteral("ada@example.test"), std::nullopt);
        ProfileScreen& screen = h.make();
        // An old text in the field, so that an empty result proves that the missing name was
        // written and not just passed over.
        screen.profleTitleTextView()->textField()->setText(QStringLiteral("old"));
        screen.viewWillAppear();
        QCOMPARE(screen.profleTitleTextView()->textField()->text(), QString());
    }

    void theThreeMostUsedApplicationsAreOrderedNamedAndResetOnSignOut()
    {
        Harness h;
        h.account.state = UserState::Authorized;
        h.account.user = user(QStringLiteral("ada@example.test"));
        // Given by name the order would be Files, Google Chrome, Terminal; by time it is Google
        // Chrome, Terminal, Files.
        h.tasks = {{QStringLiteral("Terminal"), 3600}, {QStringLiteral("Google Chrome"), 3660}, {QStringLiteral("Files"), 30}};
        ProfileScreen& screen = h.make();
        screen.viewWillAppear();
        // 3660 seconds give "1H 1m"; 3600 give "1H " with the blank kept and no minutes; 30
        // seconds round down to "0m". The tooltip carries the shorter display name, "Chrome" for
        // "Google Chrome".
        const QStringList expected{"1H 1m|Chrome", "1H |Terminal", "0m|Files"};
        for (int slot = 0; slot < 3; ++slot)
            QCOMPARE(screen.mostUsedAppLabel(slot)->text() + '|' + ScreenCheck::readToolTip(screen.mostUsedAppImageView(slot)->toolTip()), expected[slot]);
        // The path is looked up under the recorded name; the icon is asked for that path.
        QVERIFY(h.pathLookups.contains("Google Chrome"));
        QVERIFY(h.iconRequests.contains("/apps/Google Chrome|Chrome"));

        // With two applications left, the third slot must be hidden and not keep its earlier
        // entry. The screen itself is not shown in this test, so isVisibleTo() asks whether the
        // slot would be visible if it were.
        h.tasks = {{QStringLiteral("Writer"), 120}, {QStringLiteral("Mail"), 60}};
        screen.viewWillAppear();
        QCOMPARE(screen.mostUsedAppLabel(0)->text(), QStringLiteral("2m"));
        QVERIFY(screen.mostUsedAppLabel(1)->isVisibleTo(&screen));
        QVERIFY(!screen.mostUsedAppLabel(2)->isVisibleTo(&screen));
        QVERIFY(!screen.mostUsedAppImageView(2)->isVisibleTo(&screen));

        // The account still says Authorized here, so the notification by itself has to empty the
        // slots. The macro keeps the event loop running until the label is empty; the checks after
        // it rely on that one wait.
        h.notifications.post(notifications::SignInDidChange);
        QTRY_COMPARE(screen.mostUsedAppLabel(0)->text(), QString());
        QCOMPARE(screen.mostUsedAppsNote()->text(), QStringLiteral("Shown once you are signed in."));
        for (int slot = 0; slot < 3; ++slot) {
            QCOMPARE(screen.mostUsedAppImageView(slot)->toolTip(), QString());
            QVERIFY(screen.mostUsedAppImageView(slot)->pixmap().isNull());
        }
    }

    // Where no application is shown, a sentence says why: none used yet, or none could be read; never a row of
    // times without names.
    void withoutApplicationsTheirPlaceSaysWhy_data()
    {
        // Both rows leave the task list empty. With `readable` true the screen gets an empty map,
        // with false it gets nullopt, and the two must lead to different sentences.
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("note");
        QTest::newRow("first day") << true << QStringLiteral("No application has been used yet.");
        QTest::newRow("database held") << false << QStringLiteral("Could not be read from the database.");
    }
    void withoutApplicationsTheirPlaceSaysWhy()
    {
        QFETCH(bool, readable);
        QFETCH(QString, note);
        Harness h;
        h.account.state = UserState::Authorized;
        h.account.user = user(QStringLiteral("ada@example.test"));
        h.readable = readable;
        ProfileScreen& screen = h.make();
        // isVisible() is true only when the parents are shown as well, so without this the checks
        // for the note would fail and those for hidden slots would prove nothing.
        screen.show();
        screen.viewWillAppear();
        QCOMPARE(screen.mostUsedAppsNote()->text(), note);
        QVERIFY(screen.mostUsedAppsNote()->isVisible());
        for (int slot = 0; slot < 3; ++slot) {
            QVERIFY(!screen.mostUsedAppLabel(slot)->isVisible());
            QVERIFY(!screen.mostUsedAppImageView(slot)->isVisible());
        }
        // The note must also give way again: once one application can be read, the first slot
        // takes its place and the second stays hidden.
        h.readable = true;
        h.tasks = {{QStringLiteral("Terminal"), 3600}};
        screen.viewWillAppear();
        QVERIFY(!screen.mostUsedAppsNote()->isVisible());
        QVERIFY(screen.mostUsedAppLabel(0)->isVisible());
        QVERIFY(!screen.mostUsedAppLabel(1)->isVisible());
    }

    // Another program holds the database: what was read before stays; with nothing read yet, the lifetime heading
    // and the applications' place say that they could not be read.
    void figuresThatCannotBeReadKeepWhatIsKnownOrSaySo()
    {
        Harness h;
        h.account.state = UserState::Authorized;  // without the live channel: the local figures
        h.account.user = user(QStringLiteral("ada@example.test"));
        h.tasks = {{QStringLiteral("Terminal"), 3600}};
        // Set before make(), so that nothing has been read yet when the first attempt fails. The
        // same failure later in this test, after a good read, must look different.
        h.readable = false;
        ProfileScreen& screen = h.make();
        screen.viewWillAppear();
        QCOMPARE(screen.lifetimeHeading()->text(), QStringLiteral("Lifetime on this computer: could not be read"));
        QCOMPARE(lines(screen), QStringLiteral("Total Points: —|Total time active: —|Average productivity: —"));
        QCOMPARE(screen.mostUsedAppsNote()->text(), QStringLiteral("Could not be read from the database."));

        h.readable = true;
        screen.viewWillAppear();
        QCOMPARE(screen.lifetimeHeading()->text(), QStringLiteral("Lifetime on this computer"));
        QVERIFY(screen.mostUsedAppsNote()->isHidden());

        // The second failure comes after a successful read: heading, figures and applications stay
        // as they were, without the "could not be read" texts that the first failure brought.
        h.readable = false;
        screen.viewWillAppear();
        QCOMPARE(screen.lifetimeHeading()->text(), QStringLiteral("Lifetime on this computer"));
        QCOMPARE(lines(screen), QStringLiteral("Total Points: 77|Total time active: 2m|Average productivity: 50%"));
        QVERIFY(screen.mostUsedAppsNote()->isHidden());
        QCOMPARE(screen.mostUsedAppLabel(0)->text(), QStringLiteral("1H "));
    }

    void linkedInShowsConnectedWhenTheSecretStoreHoldsItsToken()
    {
        // Both cases are run, so a label that is shown or hidden regardless of the store fails one
        // of them. isHidden() asks for the label's own flag and therefore works on a screen that
        // is not shown.
        for (const bool stored : {false, true}) {
            Harness h;
            h.account.state = UserState::Authorized;
            h.account.user = user(QStringLiteral("ada@example.test"));
            if (stored)
                h.secrets.secrets.insert(kLinkedInTokenKey, "token");
            ProfileScreen& screen = h.make();
            screen.viewWillAppear();
            QCOMPARE(screen.connectedToLinkedInLabel()->isHidden(), !stored);
        }
    }

    void connectingLinkedInIsOfferedOnlyWhenItIsConfigured()
    {
        for (const bool configured : {false, true}) {
            Harness h;
            h.account.state = UserState::Authorized;
            h.account.user = user(QStringLiteral("ada@example.test"));
            // An empty action, but a set one. With it in place in both rounds, the answer of
            // linkedInConfigured is the only thing that differs between them.
            h.connectLinkedIn = [] {};
            h.linkedInConfigured = [configured] { return configured; };
            ProfileScreen& screen = h.make();
            screen.viewWillAppear();
            QTRY_COMPARE(screen.connectWithLinkedInButton()->isHidden(), !configured);
            QVERIFY(screen.connectedToLinkedInLabel()->isHidden());
        }
    }

    // What a commit sends and shows, and what the line holds afterwards: a refused name gives way to the
    // stored one, a refused address to the verified one (also while another waits for its confirmation). The
    // log names neither the name nor the address typed.
    void aCommitSendsOnlyWhatChanged_data()
    {
        // `waiting` is the new address not yet confirmed, `refused` makes the first request fail,
        // `sent` lists the requests joined by semicolons, `shown` is the banner's text and `field`
        // what the line holds at the end.
        QTest::addColumn<bool>("nameField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("field");
        QTest::newRow("the same name: nothing") << true << "Ada Lovelace" << "" << false << "" << "" << "Ada Lovelace";
        QTest::newRow("an empty name is not sent") << true << "" << "" << false << "" << "" << "Ada Lovelace";
        QTest::newRow("nor is a name of blanks") << true << "  \t " << "" << false << "" << "" << "Ada Lovelace";
        QTest::newRow("a name the server refuses")
            << true << "Ada L." << "" << true << "update {\"fullname\":\"Ada L.\"}" << "Refused." << "Ada Lovelace";
        // The blanks around the address are dropped before it is compared with the verified one. A
        // single update with an empty newemailforchange withdraws the waiting address; nothing is
        // checked or changed.
        QTest::newRow("the verified address again clears the waiting one")
            << false << " ada@example.test " << "" << false << "update {\"newemailforchange\":\"\"}"
            << "Email updated successfully." << "ada@example.test";
        QTest::newRow("the waiting address again: nothing")
            << false << "ada.new@example.test" << "ada.new@example.test" << false << "" << "" << "ada.new@example.test";
        // Addresses are compared with their capitals, so "Ada@" differs from "ada@" and goes the
        // full way: first the check that it is free, then the change.
        QTest::newRow("other capitals make a new address")
            << false << "Ada@example.test" << "" << false << "check Ada@example.test;change Ada@example.test"
            << "An email has been sent to Ada@example.test" << "Ada@example.test";
        // The text contains something shaped like an address, so the whole input has to match, not
        // a part of it.
        QTest::newRow("a sentence is not an address")
            << false << "hello a@b.co bye" << "" << false << "" << "Invalid email address." << "ada@example.test";
        QTest::newRow("no address while another waits")
            << false << "bob" << "ada.new@example.test" << false << "" << "Invalid email address." << "ada@example.test";
        // The refused check ends the commit: no change request follows, and the line returns to
        // the verified address, not to the one that waits.
        QTest::newRow("a taken address while another waits")
            << false << "ben@example.test" << "ada.new@example.test" << true << "check ben@example.test" << "Refused."
            << "ada@example.test";
    }
    void aCommitSendsOnlyWhatChanged()
    {
        QFETCH(bool, nameField);
        QFETCH(QString, typed);
        QFETCH(QString, waiting);
        QFETCH(bool, refused);
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        QFETCH(QString, field);
        Harness h;
        h.account.state = UserState::Authorized;
        h.account.user = user(QStringLiteral("ada@example.test"));
        if (!waiting.isEmpty())
            h.account.user->newemailforchange = waiting;
        // One prepared answer, taken by the first request of the commit. A further request would
        // find the queue empty and succeed, which is why the expected `sent` must show that none
        // follows.
        if (refused)
            h.requests.answers.push_back({false, QStringLiteral("Refused.")});
        ProfileScreen& screen = h.make();
        screen.viewWillAppear();
        widgets::UserProfileTextView* line = nameField ? screen.profleTitleTextView() : screen.profleEmailTextView();
        // userDidEnterText() is called directly, so the text a person would have left in the field
        // is put there by hand. Otherwise the last check could not tell a restored field from an
        // untouched one.
        line->textField()->setText(typed);
        testsupport::LogCapture log;
        screen.userDidEnterText(typed, line);
        const QString logged = QString::fromStdString(log.stop());
        // The names that are empty or blank are left out because every string contains the empty
        // one, so the search would report a match on any log.
        QVERIFY2(typed.trimmed().isEmpty() || !logged.contains(typed.trimmed()), qPrintable(logged));
        QCOMPARE(h.requests.sent.join(';'), sent);
        // The fake server answers inside the call, so the requests can be compared at once; the
        // banner's text needs the queued work, which bannerText() runs first.
        QCOMPARE(bannerText(), shown);
        QCOMPARE(line->textField()->text(), field);
        // The loader must have stopped on each way out: after success, after a refusal and when
        // nothing was sent.
        QVERIFY(!screen.loaderView()->animate());
    }

    void everyAcceptedChangeRestartsTheOneWaitAndShowsTheNotice()
    {
        Harness h;
        h.account.state = UserState::Authorized;
        h.account.user = user(QStringLiteral("ada@example.test"));
        ProfileScreen& screen = h.make();
        screen.viewWillAppear();
        // Two addresses in a row, the second while the first still waits. With no prepared
        // answers, check and change succeed for both, so the wait is restarted twice and the later
        // address replaces the earlier one.
        screen.userDidEnterText(QStringLiteral("ada.new@example.test"), screen.profleEmailTextView());
        screen.userDidEnterText(QStringLiteral("ada.other@example.test"), screen.profleEmailTextView());
        QCOMPARE(h.account.waitRestarts, 2);
        QCOMPARE(h.account.user->newemailforchange, QStringLiteral("ada.other@example.test"));
        QVERIFY(!screen.verificationView()->isHidden());
        QCOMPARE(screen.profleEmailTextView()->textField()->text(), QStringLiteral("ada.other@example.test"));
    }

    void theEditUsesTheUserAsItWasAtTheCommit()
    {
        Harness h;
        h.account.state = UserState::Authorized;
        h.account.user = user(QStringLiteral("ada@example.test"));
        // Keeps the completion instead of calling it, which opens a gap between the commit and its
        // answer in which the account can change.
        h.requests.hold = true;
        ProfileScreen& screen = h.make();
        screen.viewWillAppear();
        screen.userDidEnterText(QStringLiteral("Ada L."), screen.profleTitleTextView());
        QVERIFY(screen.loaderView()->animate());
        h.account.user->email = QStringLiteral("changed.meanwhile@example.test");
        h.requests.held.front()({true, {}});
        QCOMPARE(h.account.user->fullname, QStringLiteral("Ada L."));
        QCOMPARE(h.account.user->email, QStringLiteral("ada@example.test"));
        QVERIFY(!screen.loaderView()->animate());
    }

    // A new address's link asked for again goes once while it is on its way, however often Resend is pressed
    // or clicked; once answered, it may be asked for again.
    void resendLinkSendsOneRequestAtATime_data()
    {
        // The text both names the row and picks the branch in the test: "double-click" clicks
        // twice, anything else presses Space three times.
        QTest::addColumn<QString>("presses");
        QTest::newRow("the two clicks of a double-click") << "double-click";
        QTest::newRow("Space three times") << "Space";
    }
    void resendLinkSendsOneRequestAtATime()
    {
        QFETCH(QString, presses);
        Harness h;
        h.account.state = UserState::Authorized;
        h.account.user = user(QStringLiteral("ada@example.test"));
        // A waiting address is what makes the Resend button visible; without it there would be
        // nothing to press.
        h.account.user->newemailforchange = QStringLiteral("ada.new@example.test");
        h.requests.hold = true;
        ProfileScreen& screen = h.make();
        screen.show();
        screen.viewWillAppear();
        QPushButton* resend = screen.resendButton();
        QVERIFY(resend->isVisible());
        // Clicks and key presses are sent without a wait between them, so the second arrives while
        // the first request is still held.
        const auto press = [&] {
            if (presses == "double-click") {
                QTest::mouseClick(resend, Qt::LeftButton);
                QTest::mouseClick(resend, Qt::LeftButton);
                return;
            }
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(resend, Qt::Key_Space);
        };
        press();
        QCOMPARE(h.requests.sent, QStringList{"resend"});
        // Takes the held completions out of the fake before calling the first, so the list is
        // empty again for the second round and a request made from within the completion could not
        // disturb the vector being read.
        std::exchange(h.requests.held, {}).front()({true, {}});
        QCOMPARE(bannerText(), QStringLiteral("An email has been resent now."));
        // After the answer the button must work again. This round is left unanswered, so its
        // repeated presses add one request as well, making two in all.
        press();
        QCOMPARE(h.requests.sent, QStringList({"resend", "resend"}));
    }

    void arrowsAndEscapeBelongToAFieldBeingEditedAndAClickElsewhereEndsTheEdit()
    {
        Harness h;
        h.account.state = UserState::Authorized;
        h.account.user = user(QStringLiteral("ada@example.test"));
        ProfileScreen& screen = h.make();
        screen.viewWillAppear();
        QVERIFY(screen.allowsArrowKeyTabSwitch());
        screen.profleEmailTextView()->setEditing(true);
        QVERIFY(screen.isEditingProfileText());
        QVERIFY(!screen.allowsArrowKeyTabSwitch());
        screen.profleEmailTextView()->textField()->setText(QStringLiteral("typed@example.test"));
        // A point near the lower left corner of the screen, away from the field. The click ends
        // the edit without committing it: the typed address stays in the field, yet no request
        // goes out.
        QTest::mouseClick(&screen, Qt::LeftButton, {}, QPoint(5, screen.height() - 5));
        QVERIFY(screen.allowsArrowKeyTabSwitch());
        QCOMPARE(screen.profleEmailTextView()->textField()->text(), QStringLiteral("typed@example.test"));
        QVERIFY(h.requests.sent.isEmpty());
    }

    // Ada's name half edited when her sign-in gives way to ben's: the edit ends, ben's own name shows, and
    // nothing of what she typed is sent.
    void anEditLeftOpenEndsWithTheSignInAndSendsNothing()
    {
        Harness h;
        h.account.state = UserState::Authorized;
        h.account.user = user(QStringLiteral("ada@example.test"));
        ProfileScreen& screen = h.make();
        screen.show();
        screen.profleTitleTextView()->setEditing(true);
        screen.profleTitleTextView()->textField()->setText(QStringLiteral("Ada Half-typed"));
        // The user is replaced before the notification is posted, because the screen asks the
        // account when it hears of the change. The state stays Authorized, so this is one sign-in
        // directly after another with no signed-out step between.
        h.account.user = user(QStringLiteral("ben@example.test"), QStringLiteral("Ben Example"));
        h.notifications.post(notifications::SignInDidChange);
        QTRY_VERIFY(!screen.isEditingProfileText());
        QCOMPARE(screen.profleTitleTextView()->textField()->text(), QStringLiteral("Ben Example"));
        QCOMPARE(screen.profleEmailTextView()->textField()->text(), QStringLiteral("ben@example.test"));
        QVERIFY(h.requests.sent.isEmpty());
    }

    // A name longer than its line shows from its start, cut with an ellipsis and whole in the tooltip, as the
    // other cut-short fields do; also after an edit that left the caret at its end.
    void aLongNameShowsItsStart()
    {
        const QString name = QStringLiteral("Augusta Ada Byron King, Countess of Lovelace, of Ockham and of Horsley");
        Harness h;
        ProfileScreen* shown = nullptr;
        // The assignment sits inside the check, so a window that did not become active ends the
        // test here, before the pointer is used.
        QVERIFY(shown = showSignedIn(h, name));
        ProfileScreen& screen = *shown;
        widgets::UserProfileTextView* line = screen.profleTitleTextView();
        // The elision can be asked for only through the derived class; the cast gives null if the
        // line uses a plain QLineEdit, and the next check stops there.
        auto* field = qobject_cast<widgets::ElidingLineEdit*>(line->textField());
        QVERIFY(field);
        QCOMPARE(field->text(), name);
        QVERIFY(field->isElided());
        QCOMPARE(ScreenCheck::readToolTip(field->toolTip()), name);

        // During the edit the full text has to be reachable, so the field is not elided and the
        // caret stands at the end. Return then commits the unchanged name, and the shortened form
        // must come back although the caret was left there.
        line->setEditing(true);
        QVERIFY(!field->isElided());
        QCOMPARE(field->cursorPosition(), name.size());
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!line->isEditing());
        QVERIFY(field->isElided());
        QCOMPARE(ScreenCheck::readToolTip(field->toolTip()), name);
    }

    // What the name line draws: the start of a long name while it is read-only, wherever the caret was left;
    // while it is edited, the part around the caret, as any field. The name starts with wide letters and goes
    // on in dots, so that its start is the inked part.
    void aLongNameIsDrawnFromItsStartOnlyWhileReadOnly()
    {
        // The field's left third is heavy with ink while the twelve wide letters are in view, and
        // light when it has scrolled to the dots around the caret at the end.
        const QString name = QString(12, QLatin1Char('W')) + QString(160, QLatin1Char('.'));
        Harness h;
        ProfileScreen* shown = nullptr;
        QVERIFY(shown = showSignedIn(h, name));
        ProfileScreen& screen = *shown;
        widgets::UserProfileTextView* line = screen.profleTitleTextView();
        QLineEdit* field = line->textField();
        QCOMPARE(field->text(), name);
        QCOMPARE(field->cursorPosition(), name.size());  // where a text set leaves it
        const int start = inkAtTheStart(field);
        line->setEditing(true);
        QCOMPARE(field->cursorPosition(), name.size());
        const int edited = inkAtTheStart(field);
        // A factor of three leaves room for differences between fonts and platforms. With 600
        // inked pixels read-only, the edited field may have at most 199.
        QVERIFY2(start > 3 * edited, qPrintable(QStringLiteral("read-only %1, edited %2").arg(start).arg(edited)));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!line->isEditing());
        // Measured again after the edit, since the caret now rests at the end: the read-only field
        // must go back to drawing the wide letters, not stay scrolled to the dots.
        QVERIFY2(inkAtTheStart(field) > 3 * edited, qPrintable(QString::number(inkAtTheStart(field))));
    }

    // The server refuses ada's token and keeps her as the user: the profile shown for her gives way to the
    // sign-in prompt, with neither her name nor her address, and nothing of hers can be edited.
    void aSignInEndedKeepingTheUserAsksToSignInWithoutHerNameOrAddress()
    {
        Harness h;
        h.account.state = UserState::Authorized;
        h.account.user = user(QStringLiteral("ada@example.test"));
        ProfileScreen& screen = h.make();
        screen.show();
        // No viewWillAppear() is called here, so being shown is enough to fill the profile. The
        // check also makes sure that ada was there before her disappearance is tested.
        QCOMPARE(screen.profleEmailTextView()->textField()->text(), QStringLiteral("ada@example.test"));
        h.account.state = UserState::Unauthorized;
        h.notifications.post(notifications::SignInDidChange);
        QTRY_VERIFY(!screen.customLoginView()->isHidden());
        QCOMPARE(screen.profleTitleTextView()->textField()->text(), QString());
        QCOMPARE(screen.profleEmailTextView()->textField()->text(), QString());
        QVERIFY(!screen.profleEmailTextView()->textField()->isEnabled());
        QVERIFY(!screen.profleTitleTextView()->enableEditButton);
        QVERIFY(screen.connectWithLinkedInButton()->isHidden());
        QCOMPARE(screen.proflePictureView()->profileImageView()->image(), screen.tempProfileImage());
        // Back on the tab later: still the prompt.
        screen.hide();
        // Showing the screen fills it anew, which must not bring back the address of the user whom
        // the account still holds.
        screen.show();
        QVERIFY(!screen.customLoginView()->isHidden());
        QCOMPARE(screen.profleEmailTextView()->textField()->text(), QString());
    }

    // ada is shown in full: her name, address, picture, the notice of her new address, LinkedIn, the account's
    // figures with 21 stars, her applications. Each change of sign-in leaves nothing of her: a Sign Out, an
    // ended sign-in that keeps her (told that it ended and offered to sign in, as no visitor is), ben's
    // sign-in. Figures for her that come after it are not shown either.
    void nothingOfTheUserStaysAtAChangeOfSignIn_data()
    {
        // An empty `prompt` means that the sign-in view must be hidden; the prompt and the button
        // text are then not compared.
        QTest::addColumn<UserState>("state");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("button");
        const QString visitor =
            QStringLiteral("Create an account or sign in to keep your points, stars and profile across devices.");
        QTest::newRow("Sign Out") << UserState::NoProfile << "Unregistered User" << "" << visitor << "Create Account";
        QTest::newRow("a sign-in ended keeping the user")
            << UserState::Unauthorized << "" << "" << "Your sign-in has ended. Please sign in again." << "Sign in";
        QTest::newRow("another user's sign-in")
            << UserState::Authorized << "Ben Example" << "ben@example.test" << "" << "";
    }
    void nothingOfTheUserStaysAtAChangeOfSignIn()
    {
        QFETCH(UserState, state);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, prompt);
        QFETCH(QString, button);
        Harness h;
        h.account.state = UserState::Authorized;
        h.account.user = user(QStringLiteral("ada@example.test"));
        h.account.user->newemailforchange = QStringLiteral("ada.new@example.test");
        Thumbnail thumbnail;
        thumbnail.url = QStringLiteral("https://pictures.example.test/ada.png");
        // The image, its formats and the thumbnail are nested optionals, so the outer ones have to
        // be created before the inner one can be assigned.
        h.account.user->profileimage.emplace();
        h.account.user->profileimage->formats.emplace();
        h.account.user->profileimage->formats->thumbnail = thumbnail;
        QImage adasPicture(52, 52, QImage::Format_RGB32);
        adasPicture.fill(Qt::red);
        // Answers at once, and with success only for ada's picture. Any other address fails, so a
        // picture other than the placeholder can have come from her thumbnail alone. It must be in
        // place before make().
        h.loadPicture = [&](widgets::ImageView* view, const QUrl& url, std::function<void(bool)> done) {
            if (url.path() != QLatin1String("/ada.png"))
                return done(false);
            view->setImage(adasPicture);
            done(true);
        };
        h.secrets.secrets.insert(kLinkedInTokenKey, "token");
        h.connected = true;
        h.tasks = {{QStringLiteral("Terminal"), 3600}, {QStringLiteral("Files"), 30}};
        // The total shown adds both kinds of points: 4200 and 150 make 4350.
        const QVariantMap adasFigures{{"points", 4200}, {"bonusPoints", 150}, {"activeTime", 360000}, {"productivity", 63.4}};
        ProfileScreen& screen = h.make();
        screen.show();
        screen.updateLifetimeStats(adasFigures);
        // Everything that must vanish later has to be there first, or the checks for its absence
        // would pass on an empty screen. The four rows hold 20 stars, so with 21 they are full and
        // the star label is visible too.
        const auto adaShows = [&] {
            return screen.profleTitleTextView()->textField()->text() == QLatin1String("Ada Lovelace")
                && screen.profleEmailTextView()->textField()->text() == QLatin1String("ada.new@example.test")
                && screen.proflePictureView()->profileImageView()->image() != screen.tempProfileImage()
                && screen.verificationView()->isVisible() && screen.connectedToLinkedInLabel()->isVisible()
                && screen.totalPointsLabel()->text() == QLatin1String("Total Points: 4350")
                && screen.starView()->starsPerRow() == QList<int>({5, 5, 5, 5}) && screen.starView()->starLabel()->isVisible()
                && screen.mostUsedAppLabel(0)->isVisible();
        };
        QTRY_VERIFY(adaShows());

        // The account, the token, the channel and the database are all changed before the
        // notification, so whatever of ada is still visible afterwards can only be something the
        // screen kept.
        h.account.state = state;
        h.account.user.reset();
        if (state == UserState::Authorized)
            h.account.user = user(QStringLiteral("ben@example.test"), QStringLiteral("Ben Example"));
        h.secrets.secrets.remove(kLinkedInTokenKey);
        h.connected = false;
        h.readable = false;  // nothing of the database either: what it gave for ada must not stand in for it
        h.notifications.post(notifications::SignInDidChange);
        // The name differs from "Ada Lovelace" in each row, so its change shows that the screen
        // has handled the notification. The checks that follow do not wait.
        QTRY_COMPARE(screen.profleTitleTextView()->textField()->text(), name);
        // The call passes figures without saying whose they are. Signed out, they must be dropped;
        // with ben signed in they could not be told from his, so that row leaves the call out.
        if (state != UserState::Authorized)
            screen.updateLifetimeStats(adasFigures);  // late, for the sign-in that went

        QCOMPARE(screen.profleEmailTextView()->textField()->text(), address);
        QCOMPARE(screen.proflePictureView()->profileImageView()->image(), screen.tempProfileImage());
        QVERIFY(!screen.verificationView()->isVisible());
        QVERIFY(!screen.connectedToLinkedInLabel()->isVisible());
        QCOMPARE(lines(screen), QStringLiteral("Total Points: —|Total time active: —|Average productivity: —"));
        QCOMPARE(screen.starView()->starsPerRow(), QList<int>({0, 0, 0, 0}));
        QVERIFY(!screen.starView()->starLabel()->isVisible());
        QVERIFY(screen.starView()->noStarsTextField()->isVisible());
        for (int slot = 0; slot < 3; ++slot) {
            QVERIFY(!screen.mostUsedAppLabel(slot)->isVisible());
            QVERIFY(!screen.mostUsedAppImageView(slot)->isVisible());
        }
        // For ben the prompt must be gone; for the two signed-out cases it must be there, with the
        // text and button that fit the way the sign-in ended.
        QCOMPARE(screen.customLoginView()->isVisible(), !prompt.isEmpty());
        if (!prompt.isEmpty()) {
            QCOMPARE(screen.signInPromptText()->text(), prompt);
            QCOMPARE(screen.createAccountButton()->text(), button);
        }
    }

    void aPictureThatIsNoImageOrADeletedOneSendsNothing()
    {
        Harness h;
        h.account.state = UserState::Authorized;
        h.account.user = user(QStringLiteral("ada@example.test"));
        ProfileScreen& screen = h.make();
        screen.viewWillAppear();
        QTemporaryDir dir;
        // The name ends in .png while the content is plain text, so the refusal has to come from
        // reading the file and not from its extension.
        QFile file(dir.filePath(QStringLiteral("notes.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        // Closing writes out what is still buffered, so the screen reads the full content when it
        // opens the file by name.
        file.close();
        screen.userDidChangeProfilePicture(file.fileName());
        QCOMPARE(bannerText(), kUnreadablePicture);
        // nullopt is how a deleted picture arrives. It causes no request, and the placeholder is
        // shown.
        screen.userDidChangeProfilePicture(std::nullopt);
        QVERIFY(h.requests.sent.isEmpty());
        QCOMPARE(screen.proflePictureView()->profileImageView()->image(), screen.tempProfileImage());
    }

    // Where nothing in its window holds the keys, the profile starts them on the settings button, from which Tab
    // leads on; keys that a tab switch left on the tab's button stay there.
    void theKeysStartOnTheSettingsButtonOnlyWhereNothingHoldsThem()
    {
        Harness h;
        h.account.state = UserState::Authorized;
        h.account.user = user(QStringLiteral("ada@example.test"));
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* tabButton = new QPushButton(QStringLiteral("Profile"));
        layout->addWidget(tabButton);
        ProfileScreen* screen = &h.make();
        // The window becomes the parent and deletes the screen, so the harness has to give up its
        // ownership or it would be deleted twice. `window` is declared after `h` and goes first,
        // while the services the screen refers to still exist.
        layout->addWidget(h.screen.release());
        // Hidden before the window is shown, so that the later show() is the moment at which the
        // screen looks for a holder of the keys.
        screen->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Showing a window can hand the focus to one of its widgets, here the tab button. It is
        // taken away so that the first half starts with no holder at all.
        if (QWidget* holder = window.focusWidget())
            holder->clearFocus();
        QVERIFY(!window.focusWidget());
        screen->show();
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(screen->settingsButton()));

        screen->hide();
        // The second half repeats the show with the tab button holding the keys; the settings
        // button must not take them over.
        tabButton->setFocus();
        screen->show();
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(tabButton));
    }

    void theSettingsButtonIsNamedAndInTheFocusChain()
    {
        Harness h;
        ProfileScreen& screen = h.make();
        QCOMPARE(screen.settingsButton()->accessibleName(), QStringLiteral("Settings"));
        // Focus policies are bit flags, so the test is for the Tab bit and also accepts a policy
        // that allows clicks as well.
        QVERIFY(screen.settingsButton()->focusPolicy() & Qt::TabFocus);
    }
};

// Supplies main() with an application object and runs the slots. The .moc file is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(ProfileScreenTest)
#include "profilescreen_test.moc"
