// The screens that change teams, over the teams screen, against the product-server double: leaving,
// creating and inviting, finding and joining, editing and deleting; one request per user action, the
// popup before every step that cannot be undone, and the team list that follows. From the keyboard: only
// the top screen takes keys, leaving has its own named button, a question starts on its safe answer, and a
// screen that closes gives the keys back to what opened it.
#include "teamswiresupport.h"
#include "support/accessibletree.h"

#include "foundation/constants.h"
#include "teams/fake/cannedteamsbackend.h"
#include "teams/serverteammembersbackend.h"
#include "teams/teamrequests.h"
#include "ui/shell/confirmationpopup.h"
#include "ui/teams/arealoader.h"
#include "ui/teams/findteamsscreen.h"
#include "ui/teams/invitememberscreen.h"
#include "ui/teams/teammembersfactory.h"
#include "ui/teams/teammembersscreen.h"
#include "ui/teams/teamscreens.h"
#include "ui/teams/teamsettingsscreen.h"
#include "widgets/flatbutton.h"
#include "widgets/hoverableflatbuttonview.h"
#include "widgets/listnote.h"
#include "widgets/loadfailednote.h"
#include "widgets/onelinefields.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace velmora;
using namespace velmora::server::testing;
using velmora::testing::settle;
using velmora::testing::TeamsScreenHarness;
namespace fixture = velmora::testsupport::fixture;

namespace {

const QString alpha = QStringLiteral("65f1b0000000000000000001");
const QString beta = QStringLiteral("65f1b0000000000000000002");
const QString gamma = QStringLiteral("65f1b0000000000000000003");

class TeamScreensWire : public velmora::testing::TeamsWire {
protected:
    void SetUp() override
    {
        TeamsWire::SetUp();
        defaults->setValue(sessionkeys::userId, QString::fromLatin1(fixture::adaId));
        requests = std::make_unique<TeamRequests>(*client, mainQueue());
        screens = std::make_unique<TeamScreens>(TeamScreensServices{
            *requests, *backend, harness->defaults,
            [this] { return harness->state; }, [this] { return popup.data(); }});
        harness->management = screens.get();
    }
    void TearDown() override
    {
        TeamsWire::TearDown();
        screens.reset();
    }

    TeamsScreen& appear()
    {
        if (!harness->screen) {
            harness->make(*backend);
            harness->screen->resize(700, 600);
            popup = new ConfirmationPopup(harness->screen.get());
        }
        harness->screen->screenDidAppear();
        return *harness->screen;
    }
    bool waitForButtons(const QStringList& titles)
    {
        return spinUntil([&] { return buttonTitles() == titles; });
    }
    QStringList buttonTitles() const { return harness->buttonTitles(); }
    template <class Screen>
    Screen* top() const
    {
        const auto open = screens->openScreens();
        return open.empty() ? nullptr : qobject_cast<Screen*>(open.back());
    }
    template <class Screen>
    Screen* waitForTop()
    {
        spinUntil([&] { return top<Screen>() != nullptr; });
        return top<Screen>();
    }
    bool bannerShows(const QString& text)
    {
        return spinUntil([&] { return harness->bannerText() == text; }, std::chrono::seconds(5));
    }
    bool loaderShown() const { return harness->screen && harness->screen->loader().isShown(); }
    json requestsTo(const std::string& path) { return server().requests({"base", "", path}); }
    // Every answer to the GraphQL `operation` fails, with a 500 or a GraphQL error in the server's words,
    // until the faults are cleared: a screen shown after a failed answer rightly asks again, and meets it.
    void failOperation(const char* operation, bool graphQLError)
    {
        json fault = {{"match", {{"service", "graphql"}, {"operationName", operation}}}, {"status", 500}, {"times", 1000}};
        if (graphQLError) {
            fault["status"] = 200;
            fault["body"] = {{"errors", json::array({{{"message", "Internal: <b>boom</b>"}}})}, {"data", nullptr}};
        }
        server().addFault(fault);
    }
    // The double answers requests to `path` only after five seconds, so that a second click comes first
    // also on a machine so busy that the 50 ms between two clicks take seconds.
    void delayAnswers(const std::string& path)
    {
        server().addFault({{"match", {{"service", "base"}, {"path", path}}}, {"delayMs", 5000}, {"times", 2}});
    }
    // Two clicks 50 ms apart.
    static void doubleClick(const std::function<void()>& click)
    {
        click();
        settle(50);
        click();
    }
    FindTeamsScreen* openFindTeams()
    {
        appear();
        EXPECT_TRUE(spinUntil([&] { return harness->screen->selector().teamButtons().size() >= 2; }));
        harness->screen->selector().clickTeamButton(0);
        return waitForTop<FindTeamsScreen>();
    }
    static json teamJson(const QString& id, const char* name, const char* privacy, json count)
    {
        return {{"__typename", "Team"}, {"id", id.toStdString()}, {"name", name}, {"privacy", privacy},
                {"noOfMembers", count}};
    }

    // The teams screen shown and taking the keys.
    bool activate()
    {
        harness->screen->activateWindow();
        return QTest::qWaitForWindowActive(harness->screen.get());
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    static void press(Qt::Key key) { QTest::keyClick(focused(), key); }
    static QString describe(const QWidget* widget)
    {
        if (!widget)
            return QStringLiteral("nothing");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
        return QStringLiteral("%1 %2 \"%3\"")
            .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                 accessible ? accessible->text(QAccessible::Name) : QString());
    }
    // `top` opened with the keys on one of its named controls, and Tab goes round its controls alone,
    // reaching each of them going forward. (The keys as its window holds them: the test's banner, a window
    // of its own, may have taken the activation.)
    static ::testing::AssertionResult tabGoesRoundOnly(QWidget* top)
    {
        QWidget* start = top->window()->focusWidget();
        top->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(top->window()) || focused() != start)
            return ::testing::AssertionFailure() << "the window did not take the keys again";
        QAccessibleInterface* named = start ? QAccessible::queryAccessibleInterface(start) : nullptr;
        if (!start || !top->isAncestorOf(start) || !named || named->text(QAccessible::Name).trimmed().isEmpty())
            return ::testing::AssertionFailure() << "opened with the keys on " << describe(start).toStdString();
        QSet<QWidget*> reached{start};
        for (int i = 0; i < 30; ++i) {
            press(Qt::Key_Tab);
            if (!focused() || !top->isAncestorOf(focused()))
                return ::testing::AssertionFailure() << "Tab " << i + 1 << " went to the covered "
                                                     << describe(focused()).toStdString();
            reached.insert(focused());
        }
        for (QWidget* control : top->findChildren<QWidget*>()) {
            if ((control->focusPolicy() & Qt::TabFocus) && control->isVisible() && control->isEnabled()
                && !control->focusProxy() && !reached.contains(control))
                return ::testing::AssertionFailure() << describe(control).toStdString() << " is never reached";
        }
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<TeamRequests> requests;
    std::unique_ptr<TeamScreens> screens;
    QPointer<ConfirmationPopup> popup;
};

// Leaving works from the keyboard: one Tab on from a team button is its leave button, named for what it
// does. Its question opens on "Keep team": Return there keeps, and Escape (which the window gives the
// screen first) closes the question alone; each time the keys go back to the leave button. Confirming is
// one Tab away.
TEST_F(TeamScreensWire, LeavingWorksFromTheKeyboardAndItsQuestionStartsOnKeepTeam)
{
    appear();
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
    ASSERT_TRUE(activate());
    auto* betaButton = harness->screen->selector().teamButtons()[2];
    betaButton->buttonToAdd()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    QAbstractButton* leave = betaButton->editButton();
    ASSERT_EQ(focused(), leave) << describe(focused()).toStdString();
    EXPECT_EQ(leave->accessibleName(), "Leave Beta");

    press(Qt::Key_Return);
    ASSERT_TRUE(popup->isShowing());
    EXPECT_EQ(focused(), popup->cancelButton());
    press(Qt::Key_Return);
    EXPECT_FALSE(popup->isShowing());
    EXPECT_EQ(focused(), leave);

    press(Qt::Key_Return);
    ASSERT_TRUE(popup->isShowing());
    EXPECT_TRUE(harness->screen->takeEscape());
    EXPECT_FALSE(popup->isShowing());
    EXPECT_EQ(focused(), leave);
    EXPECT_FALSE(harness->screen->takeEscape()) << "with no question, Escape is the window's";
    settle(300);
    EXPECT_TRUE(requestsTo("^/left-team/").empty());

    press(Qt::Key_Return);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), popup->confirmButton());
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha"}));
    EXPECT_EQ(requestsTo("^/left-team/").size(), 1u);
}

// Only the top child screen takes keys: Tab goes round its own controls and never into what it covers
// (the screens under it, the teams screen's buttons), also when the screen under it has a Delete team.
// Each screen opens with the keys on a named control, the members screen too.
TEST_F(TeamScreensWire, TabGoesRoundTheTopScreenAlone)
{
    ServerTeamMembersBackend members([this]() -> GraphQLClient& { return *graphQL; }, *requests);
    screens->setMembersScreenFactory(teamMembersScreenFactory(members, {}));
    appear();
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
    ASSERT_TRUE(activate());

    harness->screen->selector().clickTeamButton(0);
    auto* find = waitForTop<FindTeamsScreen>();
    ASSERT_TRUE(find);
    ASSERT_TRUE(spinUntil([&] { return !loaderShown(); })) << "the teams to join did not come";
    EXPECT_TRUE(tabGoesRoundOnly(find)) << "find and join";
    find->createButton->click();
    auto* settings = waitForTop<TeamSettingsScreen>();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(tabGoesRoundOnly(settings)) << "create";
    settings->teamName->setText(QStringLiteral("Delta"));
    settings->saveButton->click();
    auto* invite = waitForTop<InviteMemberScreen>();
    ASSERT_TRUE(invite);
    ASSERT_FALSE(settings->deleteButton->isHidden());
    EXPECT_TRUE(tabGoesRoundOnly(invite)) << "invite over the new team's settings";
    invite->saveButton->click();
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta", "Delta"}));

    harness->screen->selector().clickTeamButton(1);  // Alpha, ada's own
    harness->screen->settingsButton->click();
    settings = waitForTop<TeamSettingsScreen>();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(tabGoesRoundOnly(settings)) << "settings";
    settings->editMembersButton->click();
    auto* list = waitForTop<TeamMembersScreen>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(spinUntil([&] { return list->memberCountLabel->text() == "60 members"; }));
    ASSERT_TRUE(spinUntil([&] { return !list->requestContentView->isHidden(); }));
    EXPECT_TRUE(tabGoesRoundOnly(list)) << "members";
    list->closeButton->click();
    ASSERT_EQ(top<TeamSettingsScreen>(), settings);
    EXPECT_TRUE(tabGoesRoundOnly(settings)) << "settings again";

    settings->backButton->click();
    ASSERT_FALSE(screens->hasOpenChild());
    harness->screen->settingsButton->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(harness->screen->focusWidget(), harness->screen->settingsButton) << "the teams screen takes keys again";
}

// Return in the invitation's address field sends it, once per press: the repeats of a held Return send
// nothing.
TEST_F(TeamScreensWire, ReturnInTheAddressFieldSendsTheInvitation)
{
    appear();
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
    ASSERT_TRUE(activate());
    harness->screen->inviteMemberButton->click();
    auto* invite = waitForTop<InviteMemberScreen>();
    ASSERT_TRUE(invite);
    ASSERT_EQ(focused(), invite->textField);
    QTest::keyClicks(invite->textField, QStringLiteral("new@example.test"));
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(invite->textField, &repeat);
    }
    settle(300);
    EXPECT_TRUE(requestsTo("^/invite-member$").empty()) << "a held Return's repeats";
    press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return invite->textField->text().isEmpty(); }));
    const json invited = requestsTo("^/invite-member$");
    ASSERT_EQ(invited.size(), 1u);
    EXPECT_EQ(invited[0].at("body").at("json").at("email"), "new@example.test");
    EXPECT_TRUE(bannerShows("Invitation sent."));
    EXPECT_EQ(focused(), invite->textField) << "ready for the next address";

    // The keys taken to Back while the next invitation is on its way stay there when its answer comes.
    delayAnswers("^/invite-member$");
    QTest::keyClicks(invite->textField, QStringLiteral("other@example.test"));
    press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return requestsTo("^/invite-member$").size() == 2; }));
    ASSERT_TRUE(spinUntil([&] {
        press(Qt::Key_Tab);
        return focused() == invite->backButton;
    }));
    ASSERT_TRUE(spinUntil([&] { return invite->textField->text().isEmpty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(focused(), invite->backButton) << describe(focused()).toStdString();
}

TEST_F(TeamScreensWire, LeavingATeamAsksFirstSendsOneRequestAndTheTeamRowEndsWithoutIt)
{
    appear();
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
    delayAnswers("^/left-team/");
    auto* betaButton = harness->screen->selector().teamButtons()[2];
    betaButton->editButton()->click();
    ASSERT_TRUE(popup->isShowing());
    EXPECT_EQ(popup->message(), "Are you sure you want to leave this team?");
    EXPECT_EQ(popup->confirmButton()->text(), "Leave team");
    EXPECT_EQ(popup->cancelButton()->text(), "Keep team");
    doubleClick([&] {
        betaButton->editButton()->click();
        popup->confirmButton()->click();
    });
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha"}));
    const json left = requestsTo("^/left-team/");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].at("method"), "DELETE");
    EXPECT_EQ(left[0].at("path"), "/left-team/" + std::string(fixture::adaId) + "/" + beta.toStdString());
    EXPECT_TRUE(bannerShows("You left the team."));
    EXPECT_EQ(harness->screen->selector().selectedTeamId(), alpha);
    EXPECT_FALSE(loaderShown());
}

TEST_F(TeamScreensWire, KeepTeamOnlyClosesThePopup)
{
    appear();
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
    harness->screen->selector().teamButtons()[2]->editButton()->click();
    popup->cancelButton()->click();
    EXPECT_FALSE(popup->isShowing());
    settle(300);
    EXPECT_TRUE(requestsTo("^/left-team/").empty());
    EXPECT_EQ(buttonTitles(), (QStringList{"+ Add", "Alpha", "Beta"}));
}

TEST_F(TeamScreensWire, CreatingATeamOpensTheInviteStepAndEachClickSendsOnce)
{
    auto* find = openFindTeams();
    ASSERT_TRUE(find);
    ASSERT_TRUE(spinUntil([&] { return !loaderShown(); })) << "the teams to join did not come";
    find->createButton->click();
    auto* settings = waitForTop<TeamSettingsScreen>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->titleField->text(), "Create a new team");
    EXPECT_EQ(settings->saveButton->text(), "Create");
    EXPECT_TRUE(settings->deleteButton->isHidden());
    EXPECT_TRUE(settings->editMembersButton->isHidden());
    EXPECT_EQ(settings->teamWeekGoalButton->text(), "Team week goal: 1K");
    settings->teamName->setText(QStringLiteral("Delta"));
    settings->groupPrivacy->click();
    EXPECT_FALSE(popup->isShowing()) << "privacy asks only for an existing team";
    settings->goalDownButton->click();
    EXPECT_EQ(settings->teamWeekGoalButton->text(), "Team week goal: 0.75K");

    delayAnswers("^/teams-custom$");
    doubleClick([&] { settings->saveButton->click(); });
    auto* invite = waitForTop<InviteMemberScreen>();
    ASSERT_TRUE(invite);
    const json created = requestsTo("^/teams-custom$");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].at("body").at("json"),
              json({{"name", "Delta"},
                    {"bio", ""},
                    {"privacy", "private"},
                    {"usersCanInvite", false},
                    {"goals", json::array({{{"timeframe", "Week"}, {"target", "750"}}})}}));
    EXPECT_EQ(settings->mode(), TeamSettingsScreen::Mode::Created);
    EXPECT_EQ(settings->saveButton->text(), "Next");
    EXPECT_FALSE(settings->deleteButton->isHidden());
    ASSERT_TRUE(settings->createdTeamId());
    const QString delta = *settings->createdTeamId();

    EXPECT_FALSE(invite->saveButton->isHidden());
    EXPECT_FALSE(invite->sendButton->isEnabled());
    invite->textField->setText(QStringLiteral(" new@example.test "));
    EXPECT_TRUE(invite->sendButton->isEnabled());
    delayAnswers("^/invite-member$");
    doubleClick([&] { invite->sendButton->click(); });
    ASSERT_TRUE(spinUntil([&] { return invite->textField->text().isEmpty(); }));
    const json invited = requestsTo("^/invite-member$");
    ASSERT_EQ(invited.size(), 1u);
    EXPECT_EQ(invited[0].at("body").at("json"), json({{"teamID", delta.toStdString()}, {"email", "new@example.test"}}));
    EXPECT_FALSE(invite->sendButton->isEnabled()) << "the emptied field sends nothing";
    EXPECT_TRUE(bannerShows("Invitation sent."));
    EXPECT_EQ(top<InviteMemberScreen>(), invite) << "the screen stays for the next address";

    invite->saveButton->click();
    EXPECT_FALSE(screens->hasOpenChild());
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta", "Delta"}));
    EXPECT_EQ(harness->screen->selector().selectedTeamId(), delta);
    EXPECT_FALSE(loaderShown());
}

TEST_F(TeamScreensWire, BackBeforeATeamExistsOnlyRemovesTheSettings)
{
    auto* find = openFindTeams();
    ASSERT_TRUE(find);
    ASSERT_TRUE(spinUntil([&] { return !loaderShown(); })) << "the teams to join did not come";
    find->createButton->click();
    auto* settings = waitForTop<TeamSettingsScreen>();
    ASSERT_TRUE(settings);
    settings->teamName->setText(QString(41, QLatin1Char('x')));
    settings->saveButton->click();
    EXPECT_TRUE(bannerShows("The team name should have a maximum of 40 characters"));
    settings->backButton->click();
    EXPECT_EQ(top<FindTeamsScreen>(), find);
    settle(200);
    EXPECT_TRUE(requestsTo("^/teams-custom$").empty());
}

TEST_F(TeamScreensWire, ACreateAnswerWithoutTheNewTeamClosesTheScreensAndReloadsTheTeams)
{
    auto* find = openFindTeams();
    ASSERT_TRUE(find);
    ASSERT_TRUE(spinUntil([&] { return !loaderShown(); })) << "the teams to join did not come";
    find->createButton->click();
    auto* settings = waitForTop<TeamSettingsScreen>();
    ASSERT_TRUE(settings);
    settings->teamName->setText(QStringLiteral("Delta"));
    armFault(server(), {{"body", {{"success", true}, {"message", "Team created."}}}}, "base", "^/teams-custom$");
    const auto listsBefore = server().requests({"", "", "", "GetTeams"}).size();
    settings->saveButton->click();
    ASSERT_TRUE(spinUntil([&] { return !screens->hasOpenChild(); }));
    EXPECT_TRUE(spinUntil([&] { return server().requests({"", "", "", "GetTeams"}).size() > listsBefore; }))
        << "the next team list comes from the server";
    EXPECT_TRUE(spinUntil([&] { return !loaderShown(); })) << "the loader goes off";
}

TEST_F(TeamScreensWire, AskingAPrivateTeamTurnsItsRowToRequestSentAndAsksOnlyOnce)
{
    auto* find = openFindTeams();
    ASSERT_TRUE(find);
    ASSERT_TRUE(spinUntil([&] { return find->teams().shownCount() == 1 && find->teams().requestedKnown(); }));
    const JoinableTeam& row = find->teams().shown(0);
    EXPECT_EQ(row.name, "Gamma");
    EXPECT_EQ(row.memberCount, "2 members");
    EXPECT_EQ(find->teams().state(row), JoinableTeams::RowState::requestAccess);

    delayAnswers("^/request-access$");
    doubleClick([&] { find->clickRow(0); });
    ASSERT_TRUE(spinUntil([&] { return find->teams().state(find->teams().shown(0)) == JoinableTeams::RowState::requestSent; }));
    EXPECT_TRUE(bannerShows("Access requested."));
    find->clickRow(0);
    EXPECT_TRUE(bannerShows("Already requested."));
    settle(200);
    const json asked = requestsTo("^/request-access$");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].at("body").at("json"), json({{"teamID", gamma.toStdString()}}));
    EXPECT_EQ(top<FindTeamsScreen>(), find);
}

// Whether a private team was asked already is known only from the list of the teams already asked: while it
// has not come, and when it fails (a 500 or a GraphQL error), a press on the team sends nothing, and a failure
// is said in place of the list. Back on the tab, the list comes again with the team as asked.
TEST_F(TeamScreensWire, WhileTheTeamsAlreadyAskedAreUnknownNothingIsAskedAgain)
{
    auto* find = openFindTeams();
    ASSERT_TRUE(find);
    ASSERT_TRUE(spinUntil([&] { return find->teams().shownCount() == 1 && find->teams().requestedKnown(); }));
    find->clickRow(0);
    ASSERT_TRUE(spinUntil([&] { return find->teams().state(find->teams().shown(0)) == JoinableTeams::RowState::requestSent; }));
    ASSERT_TRUE(spinUntil([&] { return !loaderShown(); }));
    ASSERT_EQ(requestsTo("^/request-access$").size(), 1u);

    for (const bool graphQLError : {false, true}) {
        SCOPED_TRACE(graphQLError ? "a GraphQL error" : "500");
        screens->closeChildrenWithoutReload();
        ASSERT_TRUE(spinUntil([&] { return !screens->hasOpenChild() && !loaderShown(); }));
        backend->clearCache();
        failOperation("GetAlreadyRequestedTeams", graphQLError);
        harness->screen->selector().clickTeamButton(0);
        find = waitForTop<FindTeamsScreen>();
        ASSERT_TRUE(find);
        ASSERT_TRUE(spinUntil([&] { return find->teams().shownCount() == 1; }));
        find->clickRow(0);  // before the teams already asked have come
        ASSERT_TRUE(spinUntil([&] { return find->loadFailedText->isVisible(); })) << "no word of the failed list";
        EXPECT_FALSE(find->teamsTableView->isVisible());
        EXPECT_FALSE(harness->bannerText().contains("boom")) << "the server's words in the banner";
        find->clickRow(0);  // a press that still reaches the row
        // A request sent keeps the loader on until its answer, by which time the double has counted it.
        ASSERT_TRUE(spinUntil([&] { return !loaderShown(); }));
        EXPECT_EQ(requestsTo("^/request-access$").size(), 1u) << "the team was asked again";

        server().clearFaults();
        appear();
        ASSERT_TRUE(spinUntil([&] { return find->teams().requestedKnown() && find->teamsTableView->isVisible(); }))
            << "not asked for again on return";
        EXPECT_TRUE(find->loadFailedText->isHidden());
        EXPECT_EQ(find->teams().state(find->teams().shown(0)), JoinableTeams::RowState::requestSent);
        EXPECT_EQ(requestsTo("^/request-access$").size(), 1u) << "the team was asked again";
    }
}

// A list of teams to join without a row says why: there is none to join, or the search matches none. It goes
// as soon as a row shows.
TEST_F(TeamScreensWire, AnEmptyListOfTeamsToJoinSaysWhy)
{
    const struct {
        const char* name;
        bool noTeams;
        QString search;
        QString text;
    } cases[] = {
        {"no team to join", true, QString(),
         QStringLiteral("There is no team to join yet. Create your own with “Create new team”.")},
        {"no team matches", false, QStringLiteral("zzz"), QStringLiteral("No team's name matches the search.")},
    };
    appear();
    ASSERT_TRUE(spinUntil([&] { return harness->screen->selector().teamButtons().size() >= 2; }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screens->closeChildrenWithoutReload();
        ASSERT_TRUE(spinUntil([&] { return !screens->hasOpenChild() && !loaderShown(); }));
        backend->clearCache();
        server().clearFaults();
        if (c.noTeams)
            server().addFault({{"match", {{"service", "graphql"}, {"operationName", "GetAllOtherTeamsToJoin"}}},
                               {"status", 200},
                               {"body", {{"data", {{"teams", json::array()}}}}},
                               {"times", 1000}});
        harness->screen->selector().clickTeamButton(0);
        auto* find = waitForTop<FindTeamsScreen>();
        ASSERT_TRUE(find);
        ASSERT_TRUE(spinUntil([&] { return find->teams().requestedKnown() && !loaderShown(); }));
        EXPECT_EQ(find->teams().shownCount(), c.noTeams ? 0 : 1);
        find->searchField->setText(c.search);
        EXPECT_EQ(find->emptyListText->text(), c.text);
        EXPECT_TRUE(find->emptyListText->isVisible());
        EXPECT_TRUE(testsupport::reachesScreenReaders(find, c.text)) << "a screen reader hears the sentence";
        EXPECT_TRUE(find->teamsTableView->viewport()->rect().contains(find->emptyListText->geometry()));
        find->searchField->clear();
        EXPECT_EQ(find->emptyListText->isVisible(), c.noTeams) << "a row shows: the sentence goes";
    }
    server().clearFaults();
}

TEST_F(TeamScreensWire, ABrokenJoinAnswerShowsAFailureAndLeavesTheRow)
{
    auto* find = openFindTeams();
    ASSERT_TRUE(find);
    ASSERT_TRUE(spinUntil([&] { return find->teams().shownCount() == 1 && find->teams().requestedKnown(); }));
    armFault(server(), {{"status", 502}, {"body", "<html><body>502 Bad Gateway</body></html>"}}, "base",
             "^/request-access$");
    find->clickRow(0);
    ASSERT_TRUE(bannerShows("Failed. Please try again."));
    EXPECT_EQ(find->teams().state(find->teams().shown(0)), JoinableTeams::RowState::requestAccess);
    EXPECT_FALSE(loaderShown());
}

TEST_F(TeamScreensWire, TeamsCountedZeroAreHiddenAndTheSearchAppliesToEveryList)
{
    server().setGraphqlRaw({{"operationName", "GetAllOtherTeamsToJoin"},
                            {"json", {{"data", {{"teams", json::array({teamJson("t1", "Zero text", "public", "0"),
                                                                       teamJson("t2", "Zero number", "public", 0),
                                                                       nullptr,
                                                                       teamJson("t3", "No count", "secret", nullptr),
                                                                       teamJson("t4", "Seven", "private", "7"),
                                                                       teamJson("t5", "Zz beyond count", "public", "1e308")})}}}}}});
    appear();
    ASSERT_TRUE(spinUntil([&] { return harness->screen->selector().teamButtons().size() >= 2; }));
    harness->screen->selector().clickTeamButton(0);
    auto* find = waitForTop<FindTeamsScreen>();
    ASSERT_TRUE(find);
    find->searchField->setText(QStringLiteral("SEV"));  // typed before the list arrives
    ASSERT_TRUE(spinUntil([&] { return !requestsTo("").empty() && find->teams().shownCount() == 1; }));
    EXPECT_EQ(find->teams().shown(0).memberCount, "7 members");
    find->searchField->clear();
    ASSERT_EQ(find->teams().shownCount(), 3);
    EXPECT_EQ(find->teams().shown(0).name, "No count");
    EXPECT_EQ(find->teams().shown(0).memberCount, "0 members");
    // A count out of what it can mean is unknown, and hides neither its team nor the others.
    EXPECT_EQ(find->teams().shown(2).memberCount, "— members");
    EXPECT_EQ(find->teams().state(find->teams().shown(0)), JoinableTeams::RowState::join);
    EXPECT_EQ(find->teams().state(find->teams().shown(1)), JoinableTeams::RowState::requestAccess);
}

TEST_F(TeamScreensWire, JoiningActsOnTheTeamClickedEvenWhenTheListIsReorderedMeanwhile)
{
    // ben makes a public team that ada can join at once.
    tokens.set(QStringLiteral("jwt-ben-0002"));
    std::optional<TeamReply> made;
    QObject receiver;
    requests->createTeam(TeamSettingsFields{QStringLiteral("Epsilon"), QString(), false, false, 1000}, &receiver,
                         [&](const TeamReply& reply) { made = reply; });
    ASSERT_TRUE(spinUntil([&] { return made.has_value(); }));
    ASSERT_TRUE(made->dataId());
    const QString epsilon = *made->dataId();
    tokens.set(QString::fromLatin1(fixture::adaJwt));

    auto* find = openFindTeams();  // answered by the server, then kept in the cache
    ASSERT_TRUE(find);
    ASSERT_TRUE(spinUntil([&] { return find->teams().shownCount() == 2; }));
    find->closeButton->click();
    ASSERT_FALSE(screens->hasOpenChild());

    const json reordered = json::array({teamJson(gamma, "Gamma", "private", "2"), teamJson(epsilon, "Epsilon", "public", "1")});
    server().setGraphqlRaw({{"operationName", "GetAllOtherTeamsToJoin"}, {"json", {{"data", {{"teams", reordered}}}}}});
    delayAnswers("^/request-access$");
    harness->screen->selector().clickTeamButton(0);
    find = waitForTop<FindTeamsScreen>();
    ASSERT_TRUE(find);
    ASSERT_TRUE(spinUntil([&] { return find->teams().shownCount() == 2; }));
    const int row = find->teams().shown(0).id == epsilon ? 0 : 1;
    find->clickRow(row);
    ASSERT_TRUE(spinUntil([&] { return find->teams().shownCount() == 2 && find->teams().shown(0).id == gamma; }))
        << "the server's answer reorders the list";
    ASSERT_TRUE(spinUntil([&] { return !screens->hasOpenChild(); }));
    const json joined = requestsTo("^/request-access$");
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].at("body").at("json"), json({{"teamID", epsilon.toStdString()}}));
    ASSERT_TRUE(spinUntil([&] { return buttonTitles().contains("Epsilon"); }));
    EXPECT_EQ(harness->screen->selector().selectedTeamId(), epsilon);
}

struct WeekGoalCase {
    const char* name;
    const char* target;  // Beta's week goal as the server sends it
    const char* shown;
};

void PrintTo(const WeekGoalCase& c, std::ostream* out) { *out << c.name; }

class TeamWeekGoalWire : public TeamScreensWire, public ::testing::WithParamInterface<WeekGoalCase> {
protected:
    // Beta's settings, with the week goal the server sends as `target`.
    TeamSettingsScreen* openBetaSettingsWithGoal(const std::string& target)
    {
        server().control("POST", "/teams/" + beta.toStdString() + "/figures", {{"weekGoal", target}});
        appear();
        if (!waitForButtons({"+ Add", "Alpha", "Beta"}))
            return nullptr;
        harness->screen->selector().clickTeamButton(2);
        harness->screen->settingsButton->click();
        return waitForTop<TeamSettingsScreen>();
    }
};

// A week goal that is no whole number of points shows as unknown, never as "-5K" or a wrapped-around figure,
// and a save that leaves it alone sends the team's own target back rather than a goal nobody chose.
TEST_P(TeamWeekGoalWire, TheSettingsShowTheTeamsGoalOrUnknownAndSaveKeepsIt)
{
    auto* settings = openBetaSettingsWithGoal(GetParam().target);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->teamWeekGoalButton->text(), QString::fromUtf8(GetParam().shown));

    settings->saveButton->click();
    ASSERT_TRUE(spinUntil([&] { return !screens->hasOpenChild(); }));
    const json put = requestsTo("^/update-team/");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].at("body").at("json").at("goals"),
              json::array({{{"timeframe", "Week"}, {"target", GetParam().target}}}));
}

// From an unknown goal the arrows start again from the default goal, and that is what is saved.
TEST_F(TeamWeekGoalWire, AStepFromAnUnknownGoalSavesTheSteppedGoal)
{
    auto* settings = openBetaSettingsWithGoal("NaN");
    ASSERT_TRUE(settings);
    settings->goalUpButton->click();
    EXPECT_EQ(settings->teamWeekGoalButton->text(), "Team week goal: 1.5K");
    settings->saveButton->click();
    ASSERT_TRUE(spinUntil([&] { return !screens->hasOpenChild(); }));
    const json put = requestsTo("^/update-team/");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].at("body").at("json").at("goals"), json::array({{{"timeframe", "Week"}, {"target", "1500"}}}));
}

const WeekGoalCase weekGoalCases[] = {
    {"aGoal", "5000", "Team week goal: 5K"},
    {"negative", "-5000", "Team week goal: —"},
    {"largest64Bits", "9223372036854775807", "Team week goal: —"},
    {"notANumber", "NaN", "Team week goal: —"},
    {"fraction", "750.5", "Team week goal: —"},
};

INSTANTIATE_TEST_SUITE_P(Targets, TeamWeekGoalWire, ::testing::ValuesIn(weekGoalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TeamScreensWire, EditingATeamPutsItsSettingsAndAPublicTeamAsksFirst)
{
    appear();
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
    harness->screen->selector().clickTeamButton(2);  // Beta: private, ada is an admin
    harness->screen->settingsButton->click();
    auto* settings = waitForTop<TeamSettingsScreen>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->titleField->text(), QStringLiteral("Edit members: \u2068Beta\u2069"));
    EXPECT_EQ(settings->saveButton->text(), "Save");
    EXPECT_FALSE(settings->deleteButton->isHidden());
    EXPECT_TRUE(settings->groupPrivacy->isChecked());
    EXPECT_EQ(settings->teamWeekGoalButton->text(), "Team week goal: 5K");
    EXPECT_FALSE(harness->screen->allowsArrowKeyTabSwitch()) << "arrow keys stay in the open screen";

    settings->groupPrivacy->click();
    ASSERT_TRUE(popup->isShowing());
    EXPECT_EQ(popup->confirmButton()->text(), "Make Public");
    EXPECT_EQ(popup->cancelButton()->text(), "Cancel");
    EXPECT_TRUE(settings->groupPrivacy->isChecked());
    popup->cancelButton()->click();
    EXPECT_TRUE(settings->groupPrivacy->isChecked());
    settings->groupPrivacy->click();
    popup->confirmButton()->click();
    EXPECT_FALSE(settings->groupPrivacy->isChecked());
    EXPECT_TRUE(requestsTo("^/update-team/").empty()) << "the change goes with the next save";

    settings->saveButton->click();
    ASSERT_TRUE(spinUntil([&] { return !screens->hasOpenChild(); }));
    const json put = requestsTo("^/update-team/");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].at("method"), "PUT");
    EXPECT_EQ(put[0].at("path"), "/update-team/" + beta.toStdString());
    EXPECT_EQ(put[0].at("body").at("json"),
              json({{"name", "Beta"},
                    {"bio", ""},
                    {"privacy", "public"},
                    {"usersCanInvite", false},
                    {"goals", json::array({{{"timeframe", "Week"}, {"target", "5000"}}})}}));
    EXPECT_TRUE(bannerShows("Team updated successfully."));
    EXPECT_TRUE(harness->screen->allowsArrowKeyTabSwitch());
}

// A description pasted with terminal escapes, a bell and a NUL among its lines goes to the server with its
// lines and tabs only, as the program's fields hold it.
TEST_F(TeamScreensWire, APastedDescriptionIsSentWithItsLinesAndTabsOnly)
{
    widgets::installMultiLineFields();
    appear();
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
    harness->screen->selector().clickTeamButton(2);
    harness->screen->settingsButton->click();
    auto* settings = waitForTop<TeamSettingsScreen>();
    ASSERT_TRUE(settings);
    QGuiApplication::clipboard()->setText(QStringLiteral("\x1b[31mWe ship\x1b[0m\x07 on Fridays.\r\n\tAll\0 welcome.\r\n"));
    settings->biographyTextView->setFocus();
    settings->biographyTextView->paste();

    settings->saveButton->click();
    ASSERT_TRUE(spinUntil([&] { return !screens->hasOpenChild(); }));
    const json put = requestsTo("^/update-team/");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].at("body").at("json").at("bio"), "[31mWe ship[0m on Fridays.\n\tAll welcome.\n");
}

TEST_F(TeamScreensWire, ARefusedDeletionShowsTheServersWordsAndKeepsTheTeam)
{
    appear();
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
    harness->screen->settingsButton->click();  // Alpha, ada's own team
    auto* settings = waitForTop<TeamSettingsScreen>();
    ASSERT_TRUE(settings);
    armFault(server(), {{"body", {{"success", false}, {"message", "Not allowed."}}}}, "base", "^/delete-team/");
    settings->deleteButton->click();
    ASSERT_TRUE(popup->isShowing());
    EXPECT_EQ(popup->message(), "Are you sure you want to delete this team and remove all members?");
    popup->confirmButton()->click();
    ASSERT_TRUE(bannerShows("Not allowed."));
    EXPECT_EQ(top<TeamSettingsScreen>(), settings);

    settings->deleteButton->click();
    popup->confirmButton()->click();
    ASSERT_TRUE(waitForButtons({"+ Add", "Beta"}));
    EXPECT_EQ(requestsTo("^/delete-team/").size(), 2u);
    EXPECT_TRUE(bannerShows("Team deleted."));
}

TEST_F(TeamScreensWire, APlainMemberCanNeitherSaveNorDeleteATeamAndNothingIsSent)
{
    appear();
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
    const auto asMember = CannedTeamsBackend::sampleTeam(alpha, QStringLiteral("Alpha"), QStringLiteral("public"),
                                                         QStringLiteral("member"), QStringLiteral("60"), true);
    screens->perform(TeamAction::settings, asMember, *harness->screen);
    auto* settings = waitForTop<TeamSettingsScreen>();
    ASSERT_TRUE(settings);
    settings->teamName->clear();  // the role comes before the name rule
    settings->saveButton->click();
    EXPECT_TRUE(bannerShows("Failed. Only admin can update the team settings."));
    settings->deleteButton->click();
    popup->confirmButton()->click();
    EXPECT_TRUE(bannerShows("Only admin can delete the team."));
    settle(200);
    EXPECT_TRUE(requestsTo("^/(update|delete)-team/").empty());
    EXPECT_EQ(top<TeamSettingsScreen>(), settings);
}

TEST_F(TeamScreensWire, APushedInvitationStatusClosesTheOpenScreen)
{
    appear();
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
    harness->screen->inviteMemberButton->click();
    auto* invite = waitForTop<InviteMemberScreen>();
    ASSERT_TRUE(invite);
    EXPECT_TRUE(invite->saveButton->isHidden());
    harness->notifications.post(notifications::InvitationStatus);
    ASSERT_TRUE(spinUntil([&] { return !screens->hasOpenChild(); }));
    EXPECT_TRUE(harness->screen->allowsArrowKeyTabSwitch());
}

// A screen closed while its list was loading, just before the team screens themselves go (the program
// quitting): it goes with them and hides the loader, instead of calling back into them later.
TEST_F(TeamScreensWire, AScreenClosedJustBeforeTheScreensGoGoesWithThem)
{
    server().addFault({{"match", {{"operationName", "GetAllOtherTeamsToJoin"}}}, {"delayMs", 2000}, {"times", 1}});
    QPointer<FindTeamsScreen> find = openFindTeams();
    ASSERT_TRUE(find);
    ASSERT_TRUE(loaderShown());
    find->closeButton->click();
    screens.reset();
    EXPECT_TRUE(find.isNull());
    // Only the team list that closing asked for may still show it.
    EXPECT_TRUE(!loaderShown() || harness->screen->isLoadingTeamList());
}

// Signing out closes every child screen and its question, and asks the server for nothing: the next
// account finds the plain teams screen.
TEST_F(TeamScreensWire, SignOutClosesTheChildScreensAndTheirQuestion)
{
    appear();
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
    harness->screen->settingsButton->click();
    auto* settings = waitForTop<TeamSettingsScreen>();
    ASSERT_TRUE(settings);
    settings->deleteButton->click();
    ASSERT_TRUE(popup->isShowing());
    const auto teamLists = server().requests({"", "", "", "GetTeams"}).size();
    harness->state = UserState::NoProfile;
    harness->notifications.post(notifications::SignInDidChange);
    ASSERT_TRUE(spinUntil([&] { return !screens->hasOpenChild(); }));
    EXPECT_FALSE(popup->isShowing());
    settle(300);
    EXPECT_EQ(server().requests({"", "", "", "GetTeams"}).size(), teamLists);
    EXPECT_TRUE(requestsTo("^/delete-team/").empty());
}

// Eve's request to join Alpha answered on the members screen that the requests button opens; closing the
// screen reloads the team list, from the server only after an approval.
class MembersThroughTeamScreens : public TeamScreensWire {
protected:
    void answerEvesRequestAndClose(bool approve, std::size_t newTeamLists)
    {
        ServerTeamMembersBackend members([this]() -> GraphQLClient& { return *graphQL; }, *requests);
        screens->setMembersScreenFactory(teamMembersScreenFactory(members, {}));
        appear();
        ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
        const auto teamLists = [&] { return server().requests({"", "", "", "GetTeams"}).size(); };
        const std::size_t before = teamLists();
        harness->screen->newMemberRequestButton->click();
        auto* screen = waitForTop<TeamMembersScreen>();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(spinUntil([&] { return screen->memberCountLabel->text() == "60 members"; }));
        ASSERT_TRUE(spinUntil([&] { return screen->pendingRequests().size() == 1; }));
        screen->answerRequest(0, approve);
        ASSERT_TRUE(spinUntil([&] { return screen->pendingRequests().empty() && !loaderShown(); }));
        if (approve) {
            ASSERT_TRUE(spinUntil([&] { return screen->memberCountLabel->text() == "61 members"; }));
        }
        screen->closeButton->click();
        ASSERT_TRUE(spinUntil([&] { return !screens->hasOpenChild(); }));
        ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
        settle(300);
        EXPECT_EQ(teamLists(), before + newTeamLists);
        screens.reset();
    }
};

TEST_F(MembersThroughTeamScreens, ApprovingEvesRequestShowsHerAndTheTeamListAfterClosingComesFromTheServer)
{
    answerEvesRequestAndClose(true, 1);
}

TEST_F(MembersThroughTeamScreens, AfterADeclineAndCloseNoTeamListReachesTheServer)
{
    answerEvesRequestAndClose(false, 0);
}

// A list the server does not give, answered with 500 or with a GraphQL error, is said where the list would
// be, in the program's own words and not the server's; coming back to the tab asks for it again and shows it.
TEST_F(MembersThroughTeamScreens, AListThatFailsIsSaidInItsPlaceAndAskedForAgainOnReturn)
{
    ServerTeamMembersBackend members([this]() -> GraphQLClient& { return *graphQL; }, *requests);
    screens->setMembersScreenFactory(teamMembersScreenFactory(members, {}));
    appear();
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
    // The top members strip asks with the same operation: its answer is in before any fault is armed.
    // (The GraphQL client sends from this thread: its events run while waiting.)
    ASSERT_TRUE(spinUntil([&] { return server().requests({"", "", "", "TeamMembersByID"}).size() == 1u; }));
    settle(300);

    // The members screen opened anew, and one of its notes.
    const auto membersNote = [&](widgets::LoadFailedNote* TeamMembersScreen::*note) {
        return [&, note]() -> widgets::LoadFailedNote* {
            harness->screen->newMemberRequestButton->click();
            auto* screen = waitForTop<TeamMembersScreen>();
            return screen ? screen->*note : nullptr;
        };
    };
    const auto membersOnTop = [&] { return top<TeamMembersScreen>(); };
    const auto memberCount = [&] { return membersOnTop() ? membersOnTop()->memberCountLabel->text() : QString(); };
    const struct {
        const char* list;
        const char* operation;
        std::function<widgets::LoadFailedNote*()> open;
        std::function<bool()> shown;
        std::function<bool()> saidElsewhere;  // what else on the screen says the failure
    } cases[] = {
        {"the team's members", "TeamMembersByID", membersNote(&TeamMembersScreen::membersLoadFailedText),
         [&] { return memberCount() == "60 members"; }, [&] { return memberCount() == "— members"; }},
        {"the new requests", "GetPendingRequestTo", membersNote(&TeamMembersScreen::requestsLoadFailedText),
         [&] { return membersOnTop() && membersOnTop()->pendingRequests().size() == 1; }, [] { return true; }},
        {"the teams to join", "GetAllOtherTeamsToJoin",
         [&] {
             harness->screen->selector().clickTeamButton(0);
             auto* screen = waitForTop<FindTeamsScreen>();
             return screen ? screen->loadFailedText : nullptr;
         },
         [&] { return top<FindTeamsScreen>() && top<FindTeamsScreen>()->teams().shownCount() > 0; },
         [] { return true; }},
    };
    for (const bool graphQLError : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.list) + (graphQLError ? ", a GraphQL error" : ", 500"));
            backend->clearCache();
            failOperation(c.operation, graphQLError);
            widgets::LoadFailedNote* note = c.open();
            ASSERT_TRUE(note);
            ASSERT_TRUE(spinUntil([&] { return note->isVisible(); })) << "no word of the failed list";
            EXPECT_TRUE(note->text().endsWith(" could not be loaded. Come back to this tab to try again."));
            EXPECT_TRUE(c.saidElsewhere()) << "the members' count reads " << memberCount().toStdString();
            EXPECT_FALSE(harness->bannerText().contains("boom")) << "the server's words in the banner";

            server().clearFaults();
            appear();
            ASSERT_TRUE(spinUntil(c.shown)) << "not asked for again on return";
            EXPECT_TRUE(note->isHidden());
            // Every answer the screen waits for is in before it closes: the pages of its members that it
            // would go on asking for (a closed screen waits for its deletion on the event loop, which
            // these tests do not run) would take the failure armed for the next row.
            ASSERT_TRUE(spinUntil([&] { return !loaderShown(); }));
            screens->closeChildrenWithoutReload();
            ASSERT_TRUE(spinUntil([&] { return !screens->hasOpenChild() && !loaderShown(); }));
        }
    }
}

}  // namespace

namespace {

class KeysAfterAChildScreen;

// A child screen opened from the keyboard and closed, and the control that has the keys once the team
// list that closing reloads has been shown again.
struct KeysBackCase {
    const char* name;
    // Opens the screen from the keys, on the control that opens it.
    std::function<void(KeysAfterAChildScreen&)> open;
    // Closes it, from the keys or by an answer, and waits until it has gone.
    std::function<void(KeysAfterAChildScreen&)> close;
    // The control that should have the keys; it may do what the program does next, first.
    std::function<QWidget*(KeysAfterAChildScreen&)> holder;
};

void PrintTo(const KeysBackCase& keysCase, std::ostream* out) { *out << keysCase.name; }

// The team screens opened and closed from the keyboard, with the members screen, and a control after the
// teams screen's that stands for the program's tab bar.
class TeamScreenKeys : public TeamScreensWire {
protected:
    void SetUp() override
    {
        TeamScreensWire::SetUp();
        members = std::make_unique<ServerTeamMembersBackend>([this]() -> GraphQLClient& { return *graphQL; }, *requests);
        screens->setMembersScreenFactory(teamMembersScreenFactory(*members, {}));
        appear();
        // What the keys would reach after the teams screen's controls: the program's tab bar.
        tabBar = new QPushButton(QStringLiteral("Stats"), harness->screen.get());
        tabBar->show();
    }
    void TearDown() override
    {
        network.stop();
        screens.reset();
        members.reset();
        TeamScreensWire::TearDown();
    }

    TeamsScreen& teams() const { return *harness->screen; }
    // The control that has the keys, as the window holds them (the banner may have taken the activation).
    QWidget* keys() const { return teams().window()->focusWidget(); }
    QWidget* teamButton(const QString& name) const
    {
        for (auto* view : teams().selector().teamButtons())
            if (view->buttonToAdd()->accessibleName() == name)
                return view->buttonToAdd();
        return nullptr;
    }
    // Gives the keys to `control` and presses `key` there, the window taking them again from the test's
    // banner (a window of its own) if need be.
    static void pressOn(QWidget* control, Qt::Key key = Qt::Key_Space)
    {
        ASSERT_TRUE(control);
        if (!control->isActiveWindow()) {
            control->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(control->window()));
        }
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focused(), control) << describe(focused()).toStdString();
        press(key);
    }
    // Waits until no child screen is open and the team buttons of before have made way for `titles`.
    void waitForTheTeamList(const QStringList& titles)
    {
        ASSERT_TRUE(spinUntil([&] { return !screens->hasOpenChild(); }));
        ASSERT_TRUE(spinUntil([&] {
            return std::all_of(bar.begin(), bar.end(), [](const QPointer<QWidget>& view) { return view.isNull(); })
                   && buttonTitles() == titles;
        }));
    }
    // Remembers the team buttons shown now, to see them replaced.
    void rememberTheTeamList()
    {
        bar.clear();
        for (auto* view : teams().selector().teamButtons())
            bar.emplace_back(view);
    }
    // Presses Space on `control`, which closes the child screens, and waits for the team list shown again.
    void closeAndReload(QWidget* control, const QStringList& titles = {"+ Add", "Alpha", "Beta"})
    {
        rememberTheTeamList();
        pressOn(control);
        waitForTheTeamList(titles);
    }
    // Alpha's pending requests arrive: one unless `none`.
    void alphaStats(bool none = false)
    {
        QVariantMap stats = CannedTeamsBackend::sampleStats(alpha);
        if (none)
            stats.remove(QStringLiteral("pendingRequests"));
        teams().didReceiveTeamStats(stats);
    }

    std::unique_ptr<ServerTeamMembersBackend> members;
    QPointer<QPushButton> tabBar;
    std::vector<QPointer<QWidget>> bar;
};

// When a child screen closes, the keys go back to the control that opened it, or when that no longer shows,
// to the first control of the screen now on top; never on to the controls after it (the tab bar, in the
// program), where the next Return would act.
class KeysAfterAChildScreen : public TeamScreenKeys, public ::testing::WithParamInterface<KeysBackCase> {
public:
    static std::vector<KeysBackCase> cases();
};

std::vector<KeysBackCase> KeysAfterAChildScreen::cases()
{
    using T = KeysAfterAChildScreen;
    const auto openSettings = [](T& t) {
        pressOn(t.teams().settingsButton);
        ASSERT_TRUE(t.waitForTop<TeamSettingsScreen>());
    };
    const auto openFind = [](T& t) {
        pressOn(t.teamButton(QStringLiteral("+ Add")));
        ASSERT_TRUE(t.waitForTop<FindTeamsScreen>());
    };
    const auto openCreate = [openFind](T& t) {
        openFind(t);
        ASSERT_TRUE(spinUntil([&] { return !t.loaderShown(); }));
        pressOn(t.top<FindTeamsScreen>()->createButton);
        ASSERT_TRUE(t.waitForTop<TeamSettingsScreen>());
    };
    const auto openRequests = [](T& t) {
        t.alphaStats();
        ASSERT_TRUE(t.teams().newMemberRequestButton->isVisible());
        pressOn(t.teams().newMemberRequestButton);
        auto* screen = t.waitForTop<TeamMembersScreen>();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(spinUntil([&] { return screen->pendingRequests().size() == 1; }));
    };
    const auto closeRequests = [](T& t) { t.closeAndReload(t.top<TeamMembersScreen>()->closeButton); };
    return {
        {"SettingsBack", openSettings, [](T& t) { t.closeAndReload(t.top<TeamSettingsScreen>()->backButton); },
         [](T& t) -> QWidget* { return t.teams().settingsButton; }},
        {"InviteBack",
         [](T& t) {
             pressOn(t.teams().inviteMemberButton);
             ASSERT_TRUE(t.waitForTop<InviteMemberScreen>());
         },
         [](T& t) { t.closeAndReload(t.top<InviteMemberScreen>()->backButton); },
         [](T& t) -> QWidget* { return t.teams().inviteMemberButton; }},
        {"FindAndJoinClose", openFind, [](T& t) { t.closeAndReload(t.top<FindTeamsScreen>()->closeButton); },
         [](T& t) { return t.teamButton(QStringLiteral("+ Add")); }},
        {"RequestsCloseWithTheRequestLeft", openRequests, closeRequests,
         [](T& t) -> QWidget* { return t.teams().newMemberRequestButton; }},
        {"MembersCloseOverTheSettings",
         [openSettings](T& t) {
             openSettings(t);
             pressOn(t.top<TeamSettingsScreen>()->editMembersButton);
             ASSERT_TRUE(t.waitForTop<TeamMembersScreen>());
         },
         [](T& t) {
             pressOn(t.top<TeamMembersScreen>()->closeButton);
             ASSERT_TRUE(t.top<TeamSettingsScreen>());
         },
         [](T& t) -> QWidget* { return t.top<TeamSettingsScreen>()->editMembersButton; }},
        {"CreateBackToFindAndJoin", openCreate,
         [](T& t) {
             pressOn(t.top<TeamSettingsScreen>()->backButton);
             ASSERT_TRUE(t.top<FindTeamsScreen>());
         },
         [](T& t) -> QWidget* { return t.top<FindTeamsScreen>()->createButton; }},
        {"TeamSaved", openSettings, [](T& t) { t.closeAndReload(t.top<TeamSettingsScreen>()->saveButton); },
         [](T& t) -> QWidget* { return t.teams().settingsButton; }},
        {"TeamCreatedAndDone", openCreate,
         [](T& t) {
             t.top<TeamSettingsScreen>()->teamName->setText(QStringLiteral("Delta"));
             pressOn(t.top<TeamSettingsScreen>()->saveButton);
             ASSERT_TRUE(t.waitForTop<InviteMemberScreen>());
             t.closeAndReload(t.top<InviteMemberScreen>()->saveButton, {"+ Add", "Alpha", "Beta", "Delta"});
         },
         [](T& t) { return t.teamButton(QStringLiteral("+ Add")); }},
        {"TeamDeleted", openSettings,
         [](T& t) {
             pressOn(t.top<TeamSettingsScreen>()->deleteButton);
             ASSERT_TRUE(t.popup->isShowing());
             t.closeAndReload(t.popup->confirmButton(), {"+ Add", "Beta"});
         },
         [](T& t) { return t.teamButton(QStringLiteral("Beta")); }},
        {"TeamLeft",
         [](T& t) {
             pressOn(t.teamButton(QStringLiteral("Beta")));  // selects Beta
             press(Qt::Key_Tab);
             ASSERT_EQ(focused(), t.teams().selector().teamButtons()[2]->editButton());
             press(Qt::Key_Space);
             ASSERT_TRUE(t.popup->isShowing());
         },
         [](T& t) { t.closeAndReload(t.popup->confirmButton(), {"+ Add", "Alpha"}); },
         [](T& t) { return t.teamButton(QStringLiteral("Alpha")); }},
        {"RequestsCloseAfterTheLastRequest",
         [openRequests](T& t) {
             openRequests(t);
             t.top<TeamMembersScreen>()->answerRequest(0, false);
             ASSERT_TRUE(spinUntil(
                 [&] { return t.top<TeamMembersScreen>()->pendingRequests().empty() && !t.loaderShown(); }));
         },
         closeRequests,
         [](T& t) {
             t.alphaStats(true);  // the next statistics have no request: the requests button goes
             return t.teamButton(QStringLiteral("Alpha"));
         }},
    };
}

TEST_P(KeysAfterAChildScreen, GoBackToWhatOpenedIt)
{
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
    ASSERT_TRUE(activate());
    ASSERT_NO_FATAL_FAILURE(GetParam().open(*this));
    ASSERT_NO_FATAL_FAILURE(GetParam().close(*this));
    QWidget* holder = GetParam().holder(*this);
    ASSERT_TRUE(holder);
    EXPECT_TRUE(spinUntil([&] { return keys() == holder; }))
        << "the keys are on " << describe(keys()).toStdString() << ", not on " << describe(holder).toStdString();
    EXPECT_TRUE(holder->isVisible());
}

INSTANTIATE_TEST_SUITE_P(EachWayOfClosing, KeysAfterAChildScreen, ::testing::ValuesIn(KeysAfterAChildScreen::cases()),
                         [](const ::testing::TestParamInfo<KeysBackCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The keys go back only from the teams area and until the user acts: a Tab pressed before the team list
// is shown again moves them for good, and a screen that closes while they are on the tab bar leaves them
// there.
TEST_F(TeamScreenKeys, StayWhereTheUserPutsThem)
{
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
    ASSERT_TRUE(activate());
    pressOn(teams().settingsButton);
    ASSERT_TRUE(waitForTop<TeamSettingsScreen>());
    rememberTheTeamList();
    pressOn(top<TeamSettingsScreen>()->backButton);
    press(Qt::Key_Tab);
    ASSERT_NO_FATAL_FAILURE(waitForTheTeamList({"+ Add", "Alpha", "Beta"}));
    EXPECT_EQ(keys(), teams().inviteMemberButton) << describe(keys()).toStdString();

    pressOn(teams().settingsButton);
    auto* settings = waitForTop<TeamSettingsScreen>();
    ASSERT_TRUE(settings);
    delayAnswers("^/update-team/");
    pressOn(settings->saveButton);
    pressOn(tabBar);
    rememberTheTeamList();
    ASSERT_NO_FATAL_FAILURE(waitForTheTeamList({"+ Add", "Alpha", "Beta"}));
    EXPECT_EQ(keys(), tabBar) << describe(keys()).toStdString();
}

// While a request of a team screen runs, the loader lies over the teams area, and what it covers takes
// neither keys nor clicks: Return, Space or a click on the control that sent the request, or on any other
// covered control, does nothing, and Tab passes over them to the screen's Back and to the tab bar, which take
// keys and clicks. Back works by key and by click.
TEST_F(TeamScreenKeys, WhatTheLoaderCoversTakesNeitherKeysNorClicks)
{
    ASSERT_TRUE(waitForButtons({"+ Add", "Alpha", "Beta"}));
    ASSERT_TRUE(activate());
    int tabBarPresses = 0;
    QObject::connect(tabBar, &QPushButton::clicked, [&tabBarPresses] { ++tabBarPresses; });
    // A click where a user's click lands: on whatever the window shows at that point.
    const auto clickWhereItShows = [](QWidget* control) {
        QWidget* window = control->window();
        const QPoint at = control->mapTo(window, control->rect().center());
        EXPECT_EQ(window->childAt(at), control) << describe(window->childAt(at)).toStdString();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    };
    // Clear of the team screens' header, where a click lands on it and not on Back.
    tabBar->move(0, teams().height() - tabBar->height());
    for (const bool backByKey : {true, false}) {
        SCOPED_TRACE(backByKey ? "Back by key" : "Back by click");
        pressOn(teams().settingsButton);  // Alpha, ada's own team
        auto* settings = waitForTop<TeamSettingsScreen>();
        ASSERT_TRUE(settings);
        QPushButton* back = settings->backButton;
        armFault(server(), {{"delayMs", 60000}}, "base", "^/update-team/");
        const size_t updatesBefore = requestsTo("^/update-team/").size();
        pressOn(settings->saveButton);
        ASSERT_TRUE(spinUntil([&] { return requestsTo("^/update-team/").size() == updatesBefore + 1; }));
        ASSERT_TRUE(loaderShown());
        ASSERT_EQ(keys(), settings->saveButton) << describe(keys()).toStdString();
        press(Qt::Key_Return);
        press(Qt::Key_Space);
        for (QWidget* covered : std::initializer_list<QWidget*>{settings->deleteButton, settings->saveButton,
                                                                 settings->goalUpButton, teams().settingsButton}) {
            QTest::keyClick(covered, Qt::Key_Return);
            QTest::keyClick(covered, Qt::Key_Space);
        }
        // The teams screen's own controls lie under the settings screen, where no click reaches them.
        for (QWidget* covered : std::initializer_list<QWidget*>{settings->deleteButton, settings->saveButton,
                                                                 settings->goalUpButton})
            clickWhereItShows(covered);
        settle(200);
        EXPECT_FALSE(popup->isShowing()) << "a covered control asked";
        EXPECT_EQ(requestsTo("^/update-team/").size(), updatesBefore + 1);
        EXPECT_TRUE(requestsTo("^/delete-team/").empty());
        EXPECT_EQ(top<TeamSettingsScreen>(), settings);

        const int pressesBefore = tabBarPresses;
        bool reachedBack = false;
        for (int i = 0; i < 6; ++i) {
            press(Qt::Key_Tab);
            EXPECT_FALSE(teams().loader().covers(keys()))
                << "Tab " << i + 1 << " reached the covered " << describe(keys()).toStdString();
            reachedBack = reachedBack || keys() == back;
            if (keys() == tabBar && tabBarPresses == pressesBefore)
                press(Qt::Key_Space);
        }
        EXPECT_TRUE(reachedBack) << "Tab never reached Back";
        EXPECT_EQ(tabBarPresses, pressesBefore + 1) << "Tab never reached the tab bar";
        clickWhereItShows(tabBar);
        EXPECT_EQ(tabBarPresses, pressesBefore + 2) << "the tab bar took no click";

        rememberTheTeamList();
        if (backByKey) {
            ASSERT_TRUE(spinUntil([&] {
                press(Qt::Key_Tab);
                return keys() == back;
            }));
            press(Qt::Key_Return);
        } else {
            clickWhereItShows(back);
        }
        ASSERT_NO_FATAL_FAILURE(waitForTheTeamList({"+ Add", "Alpha", "Beta"}));
        EXPECT_TRUE(spinUntil([&] { return !loaderShown(); }));
    }
}

}  // namespace
