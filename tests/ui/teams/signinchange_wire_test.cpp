// The team screens ada opened, against the product-server double, when her sign-in gives way to the next
// one: nobody (her Sign Out, or the server ended her sign-in) or ben, who signed in after her. Ben is a
// member of Alpha, which ada owns, and the owner of Beta. The screens close with their question, nothing of
// hers is sent, and the teams screen shows what the next sign-in has. An action or a list of hers still on
// its way ends with her sign-in: the next user's control works, and nothing of her late answer shows.
#include "teamswiresupport.h"

#include "foundation/constants.h"
#include "teams/fake/cannedteamsbackend.h"
#include "teams/serverteammembersbackend.h"
#include "teams/teamrequests.h"
#include "ui/shell/confirmationpopup.h"
#include "ui/teams/arealoader.h"
#include "ui/teams/invitememberscreen.h"
#include "ui/teams/teammembersfactory.h"
#include "ui/teams/teammembersscreen.h"
#include "ui/teams/teamscreens.h"
#include "ui/teams/teamsettingsscreen.h"
#include "widgets/flatbutton.h"
#include "widgets/hoverableflatbuttonview.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <tuple>

using namespace velmora;
using nlohmann::json;
using velmora::testing::settle;
using velmora::testsupport::spinUntil;
namespace fixture = velmora::testsupport::fixture;

namespace {

// Changes the sign-in under running team screens, in two suites on one fixture that joins the
// request sender, the members backend and the screens to the server double. The first suite makes
// the change while a screen is open and then looks for requests that must not have gone out. The
// second delays the answer to one request of ada's, changes the sign-in during the delay, waits
// until the journal shows the late answer, and then has ben do the like. That order carries the
// proof: the request must have arrived before the change and still be unanswered just after it.
const QString alpha = QStringLiteral("65f1b0000000000000000001");
const char* const benId = "65f1a0000000000000000002";

// `userId` and `token` are null together for nobody; changeSignIn then removes the id and clears
// the token instead of setting them.
struct NextSignIn {
    const char* name;
    UserState state;
    const char* userId;  // nullptr: nobody
    const char* token;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const NextSignIn& next, std::ostream* out) { *out << next.name; }
const NextSignIn nobody{"nobody", UserState::NoProfile, nullptr, nullptr};
const NextSignIn ben{"ben", UserState::Authorized, benId, "jwt-ben-0002"};
const NextSignIn nextSignIns[] = {nobody, ben};

class SignInChangeWire : public velmora::testing::TeamsWire {
protected:
    void SetUp() override
    {
        TeamsWire::SetUp();
        defaults->setValue(sessionkeys::userId, QString::fromLatin1(fixture::adaId));
        requests = std::make_unique<TeamRequests>(*client, mainQueue());
        members = std::make_unique<ServerTeamMembersBackend>([this]() -> GraphQLClient& { return *graphQL; },
                                                             *requests);
        // State and popup are passed as functions because both change later: the popup is made
        // only further down, and the state is replaced in the middle of a test.
        screens = std::make_unique<TeamScreens>(TeamScreensServices{
            *requests, *backend, harness->defaults, [this] { return harness->state; }, [this] { return popup.data(); }});
        screens->setMembersScreenFactory(teamMembersScreenFactory(*members, {}));
        // The screens are set on the harness before make() builds its teams screen.
        harness->management = screens.get();
        harness->make(*backend);
        harness->screen->resize(700, 600);
        popup = new ConfirmationPopup(harness->screen.get());
        harness->screen->screenDidAppear();
        // The order of these titles gives the button numbers used below: 0 is "+ Add", 1 is Alpha,
        // 2 is Beta. If this fails, GoogleTest skips the test's body.
        ASSERT_TRUE(spinUntil([&] { return buttonTitles() == QStringList{"+ Add", "Alpha", "Beta"}; }));
    }
    // The harness was given a plain pointer to the screens, so the base tear-down runs while they
    // still exist.
    void TearDown() override
    {
        TeamsWire::TearDown();
        screens.reset();
    }

    QStringList buttonTitles() const { return harness->buttonTitles(); }
    // Only the topmost open screen counts. While another type is on top the cast gives null and
    // the wait goes on; after the time limit the result is null, so callers check it before use.
    template <class Screen>
    Screen* waitForTop()
    {
        const auto top = [&]() -> Screen* {
            const auto open = screens->openScreens();
            return open.empty() ? nullptr : qobject_cast<Screen*>(open.back());
        };
        spinUntil([&] { return top() != nullptr; });
        return top();
    }
    // Counts the GetTeams requests in the double's journal, so a test takes the number before a
    // change and compares it afterwards.
    std::size_t teamLists() { return server().requests({"", "", "", "GetTeams"}).size(); }
    bool sentTo(const std::string& path) { return !server().requests({"base", "", path}).empty(); }

    // The change as the account service makes it: the new sign-in in place, then its notice.
    void changeSignIn(const NextSignIn& next)
    {
        harness->state = next.state;
        // The fixture's own settings and the harness's both hold the user id; leaving one out
        // would have ada's id and the next user's side by side.
        for (UserDefaults* settings : {defaults.get(), &harness->defaults}) {
            if (next.userId)
                settings->setValue(sessionkeys::userId, QString::fromLatin1(next.userId));
            else
                settings->remove(sessionkeys::userId);
        }
        tokens.set(next.token ? std::optional(QString::fromLatin1(next.token)) : std::nullopt);
        // Posted last, so that whoever reacts to the notice finds the new state, user id and token
        // already in place.
        harness->notifications.post(notifications::SignInDidChange);
    }
    void expectTheNextSignInsOwnTeamsScreen(const NextSignIn& next, std::size_t teamListsBefore)
    {
        if (!next.userId) {
            EXPECT_TRUE(spinUntil([&] { return harness->screen->customLoginView->isVisible(); }));
            // That something is not sent can be seen only after some time, so 300 ms pass before
            // the count is compared.
            settle(300);
            EXPECT_EQ(teamLists(), teamListsBefore);
            return;
        }
        // Ben's buttons carry the same titles as ada's, so the titles alone would pass on her old
        // list. The higher request count and the hidden settings button show that the list is his.
        EXPECT_TRUE(spinUntil([&] { return teamLists() > teamListsBefore; }));
        EXPECT_TRUE(spinUntil([&] { return buttonTitles() == QStringList{"+ Add", "Alpha", "Beta"}; }));
        EXPECT_EQ(harness->screen->selector().selectedTeamId(), alpha);
        EXPECT_TRUE(spinUntil([&] { return harness->screen->settingsButton->isHidden(); }))
            << "ben is no owner or admin of Alpha";
    }

    // Members and screens are built on `*requests`, so it is declared first and destroyed last.
    std::unique_ptr<TeamRequests> requests;
    std::unique_ptr<ServerTeamMembersBackend> members;
    std::unique_ptr<TeamScreens> screens;
    QPointer<ConfirmationPopup> popup;
};

// The two methods hide the fixture's own and fill in the test parameter. ActionUnderWay does
// without them because its parameter is a pair.
class ChangeOfSignIn : public SignInChangeWire, public ::testing::WithParamInterface<NextSignIn> {
protected:
    void changeSignIn() { SignInChangeWire::changeSignIn(GetParam()); }
    void expectTheNextSignInsOwnTeamsScreen(std::size_t before)
    {
        SignInChangeWire::expectTheNextSignInsOwnTeamsScreen(GetParam(), before);
    }
};

TEST_P(ChangeOfSignIn, AdasTeamSettingsCloseWithTheirQuestionAndSendNothing)
{
    harness->screen->settingsButton->click();
    // Closing may delete the screen; the QPointer then turns null, which the check after the
    // change relies on.
    QPointer<TeamSettingsScreen> settings = waitForTop<TeamSettingsScreen>();
    ASSERT_TRUE(settings);
    ASSERT_EQ(settings->titleField->text(), QStringLiteral("Edit members: \u2068Alpha\u2069"));
    settings->deleteButton->click();
    ASSERT_TRUE(popup->isShowing());
    const auto before = teamLists();

    changeSignIn();
    EXPECT_TRUE(spinUntil([&] { return !screens->hasOpenChild(); }));
    EXPECT_FALSE(popup->isShowing());
    // Were the screen still usable, Save is pressed to see whether a request of ada's goes out.
    // When it has closed there is nothing to press, and the final check on the journal stands
    // alone.
    if (settings && settings->isVisible())
        settings->saveButton->click();
    expectTheNextSignInsOwnTeamsScreen(before);
    settle(300);
    EXPECT_FALSE(sentTo("^/(update|delete)-team/"));
}

TEST_P(ChangeOfSignIn, AdasMembersScreenClosesAndHerRequestsCannotBeAccepted)
{
    harness->screen->newMemberRequestButton->click();
    QPointer<TeamMembersScreen> membersScreen = waitForTop<TeamMembersScreen>();
    ASSERT_TRUE(membersScreen);
    ASSERT_TRUE(spinUntil([&] { return membersScreen->pendingRequests().size() == 1; }));
    const auto before = teamLists();

    changeSignIn();
    EXPECT_TRUE(spinUntil([&] { return !screens->hasOpenChild(); }));
    // The same trial as with the settings: her request is accepted only if the screen and its row
    // are still there, and the journal must stay without it.
    if (membersScreen && membersScreen->isVisible() && !membersScreen->pendingRequests().empty())
        membersScreen->answerRequest(0, true);
    expectTheNextSignInsOwnTeamsScreen(before);
    settle(300);
    EXPECT_FALSE(sentTo("^/request-access-app"));
}

INSTANTIATE_TEST_SUITE_P(NextSignIns, ChangeOfSignIn, ::testing::ValuesIn(nextSignIns),
                         [](const auto& info) { return std::string(info.param.name); });

// One of ada's actions or lists on its way when her sign-in changes. The double holds its answer (a canned
// one for the actions, so that nothing changes on the server; her real list for the loads) until after the
// change.
class ActionUnderWay;
struct UnderWay {
    const char* name;
    json match;
    json answer;  // null: the double's own, computed once the wait is over
    void (ActionUnderWay::*adaStarts)();
    // The next user does the same and sees it through.
    void (ActionUnderWay::*benDoes)();
};
void PrintTo(const UnderWay& action, std::ostream* out) { *out << action.name; }

class ActionUnderWay : public SignInChangeWire, public ::testing::WithParamInterface<std::tuple<UnderWay, NextSignIn>> {
protected:
    // Has to outlast the arrival of ada's request and the sign-in change together; the test checks
    // this rather than trusting it.
    static constexpr int heldMs = 4000;

    // The held request as the journal has it, once it has arrived.
    json held(long since)
    {
        // Entries that carry no "fault" are passed over, so other requests sent by the same action
        // are not taken for the held one. The result stays null when none arrives in time.
        json found;
        spinUntil([&] {
            for (const auto& entry : server().requests({"", "", "", "", since})) {
                if (entry.contains("fault"))
                    found = entry;
            }
            return !found.is_null();
        });
        return found;
    }
    bool answered(long seq)
    {
        // Asking from seq - 1 brings the entry `seq` itself into the list. It counts as answered
        // once its "pending" mark is gone; an unknown number counts as not answered.
        for (const auto& entry : server().requests({"", "", "", "", seq - 1}))
            if (entry.at("seq") == seq)
                return !entry.contains("pending");
        return false;
    }
    long lastSeq()
    {
        const json all = server().requests({});
        return all.empty() ? 0 : all.back().at("seq").get<long>();
    }
    bool loaderShown() const { return harness->screen->loader().isShown(); }
    QString bannerText() const { return harness->bannerText(); }
    // Ben's request to `path` went, with his token.
    bool benSent(const std::string& path)
    {
        return spinUntil([&] {
            // The user is compared as well as the path, because ada's earlier request may have
            // gone to the same path.
            for (const auto& entry : server().requests({"base", "", path}))
                if (entry.value("user", json()) == benId)
                    return true;
            return false;
        });
    }
    // Selects the team first, since the settings button opens the settings of the selected team.
    TeamSettingsScreen* openSettings(int teamButton)
    {
        harness->screen->selector().clickTeamButton(teamButton);
        harness->screen->settingsButton->click();
        return waitForTop<TeamSettingsScreen>();
    }
    // An ASSERT in a helper like this ends the helper and not the test, which is why the test asks
    // HasFatalFailure once ada's step is done.
    void leave(int teamButton)
    {
        harness->screen->selector().teamButtons()[std::size_t(teamButton)]->editButton()->click();
        ASSERT_TRUE(popup->isShowing());
        popup->confirmButton()->click();
    }
    void deleteTeam(int teamButton)
    {
        auto* settings = openSettings(teamButton);
        ASSERT_TRUE(settings);
        settings->deleteButton->click();
        ASSERT_TRUE(popup->isShowing());
        popup->confirmButton()->click();
    }
    // No team is chosen here, so the invitation is for whichever team the screen has selected.
    void invite()
    {
        harness->screen->inviteMemberButton->click();
        auto* screen = waitForTop<InviteMemberScreen>();
        ASSERT_TRUE(screen);
        screen->textField->setText(QStringLiteral("new@example.test"));
        screen->sendButton->click();
    }

public:
    // The steps are public because the table below takes their addresses from outside the class.
    void adaLeavesBeta() { leave(2); }
    void benLeavesAlpha()
    {
        leave(1);
        EXPECT_TRUE(benSent("^/left-team/"));
        EXPECT_TRUE(spinUntil([&] { return buttonTitles() == QStringList{"+ Add", "Beta"}; }));
    }
    void adaDeletesAlpha() { deleteTeam(1); }
    void benDeletesBeta()
    {
        deleteTeam(2);
        EXPECT_TRUE(benSent("^/delete-team/"));
        EXPECT_TRUE(spinUntil([&] { return buttonTitles() == QStringList{"+ Add", "Alpha"}; }));
    }
    void adaSavesAlpha()
    {
        auto* settings = openSettings(1);
        ASSERT_TRUE(settings);
        settings->saveButton->click();
    }
    void benSavesBeta()
    {
        auto* settings = openSettings(2);
        ASSERT_TRUE(settings);
        settings->saveButton->click();
        EXPECT_TRUE(benSent("^/update-team/"));
        EXPECT_TRUE(spinUntil([&] { return !screens->hasOpenChild(); }));
        EXPECT_TRUE(spinUntil([&] { return bannerText() == "Team updated successfully."; })) << bannerText().toStdString();
    }
    void adaAcceptsEvesRequest()
    {
        harness->screen->newMemberRequestButton->click();
        auto* screen = waitForTop<TeamMembersScreen>();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(spinUntil([&] { return screen->pendingRequests().size() == 1; }));
        screen->answerRequest(0, true);
    }
    void benAcceptsAdasAdminOffer()
    {
        // Ben is a plain member of Alpha and has no settings button there, so the screen is opened
        // directly through the team action, with a team value made for the purpose.
        screens->perform(TeamAction::adminOffers,
                         CannedTeamsBackend::sampleTeam(alpha, QStringLiteral("Alpha"), QStringLiteral("public"),
                                                        QStringLiteral("member"), QStringLiteral("60"), true),
                         *harness->screen);
        auto* screen = waitForTop<TeamMembersScreen>();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(spinUntil([&] { return screen->pendingRequests().size() == 1; }));
        screen->answerRequest(0, true);
        EXPECT_TRUE(benSent("^/app-admin-request$"));
        EXPECT_TRUE(spinUntil([&] { return screen->pendingRequests().empty(); }));
    }
    void adaInvites() { invite(); }
    void benInvites()
    {
        invite();
        EXPECT_TRUE(benSent("^/invite-member$"));
        EXPECT_TRUE(spinUntil([&] { return bannerText() == "Invitation sent."; })) << bannerText().toStdString();
    }
    void adaReloadsHerTeams()
    {
        // With the cache emptied first, the reload has to ask the server, and so there is a
        // request to hold back.
        backend->clearCache();
        harness->screen->reloadTeams();
        EXPECT_TRUE(spinUntil([&] { return loaderShown(); }));
    }
    void benReloadsHisTeams()
    {
        const auto before = teamLists();
        backend->clearCache();
        harness->screen->reloadTeams();
        // Both conditions are tested together: a new list was asked for and the loader is gone.
        // The loader alone could be hidden before the reload has begun.
        EXPECT_TRUE(spinUntil([&] { return teamLists() > before && !loaderShown(); }));
        EXPECT_EQ(buttonTitles(), (QStringList{"+ Add", "Alpha", "Beta"}));
    }
    void adaOpensAlphasMembers()
    {
        harness->screen->newMemberRequestButton->click();
        ASSERT_TRUE(waitForTop<TeamMembersScreen>());
    }
    void benOpensBetasMembers()
    {
        // Beta is ben's own team, so he comes to its members through the settings, unlike ada, who
        // uses the request button.
        auto* settings = openSettings(2);
        ASSERT_TRUE(settings);
        settings->editMembersButton->click();
        auto* screen = waitForTop<TeamMembersScreen>();
        ASSERT_TRUE(screen);
        EXPECT_TRUE(spinUntil([&] { return screen->memberCountLabel->text() == "3 members"; }))
            << screen->memberCountLabel->text().toStdString();
    }
};

json restPath(const char* path) { return {{"service", "base"}, {"path", path}}; }
json operation(const char* name) { return {{"service", "graphql"}, {"operationName", name}}; }
json accepted(const char* message) { return {{"success", true}, {"message", message}}; }

// Patterns ending in "$" match the whole path, the others only its beginning. The two list loads
// have a null answer, so the double works out a real one when the delay is over.
const UnderWay underWay[] = {
    {"leave", restPath("^/left-team/"), accepted("You left the team."), &ActionUnderWay::adaLeavesBeta,
     &ActionUnderWay::benLeavesAlpha},
    {"delete", restPath("^/delete-team/"), accepted("Team deleted."), &ActionUnderWay::adaDeletesAlpha,
     &ActionUnderWay::benDeletesBeta},
    {"save", restPath("^/update-team/"), accepted("Team updated."), &ActionUnderWay::adaSavesAlpha,
     &ActionUnderWay::benSavesBeta},
    {"acceptRequest", restPath("^/request-access-app$"), accepted("Request approved."),
     &ActionUnderWay::adaAcceptsEvesRequest, &ActionUnderWay::benAcceptsAdasAdminOffer},
    {"invite", restPath("^/invite-member$"), accepted("Invitation sent."), &ActionUnderWay::adaInvites,
     &ActionUnderWay::benInvites},
    {"teamList", operation("GetTeams"), nullptr, &ActionUnderWay::adaReloadsHerTeams,
     &ActionUnderWay::benReloadsHisTeams},
    {"memberList", operation("TeamMembersByID"), nullptr, &ActionUnderWay::adaOpensAlphasMembers,
     &ActionUnderWay::benOpensBetasMembers},
};

TEST_P(ActionUnderWay, EndsWithItsSignInAndTheNextUsersControlWorks)
{
    const auto& [action, next] = GetParam();
    // Requests from the set-up have numbers up to this one and are left out of the search for
    // ada's.
    const long since = lastSeq();
    // With "times" at 1 the delay is used up by ada's request, and ben's request of the same kind
    // is answered at once.
    json fault = {{"match", action.match}, {"delayMs", heldMs}, {"times", 1}};
    if (!action.answer.is_null())
        fault["body"] = action.answer;
    server().addFault(fault);
    (this->*action.adaStarts)();
    ASSERT_FALSE(HasFatalFailure());
    const json request = held(since);
    ASSERT_FALSE(request.is_null()) << "ada's request did not reach the double";
    const long seq = request.at("seq").get<long>();
    // Taken after ada's request has arrived. In the teamList case her held GetTeams is thus
    // already counted, and only a further one can pass for ben's.
    const auto before = teamLists();

    changeSignIn(next);
    // Had the answer come before the change, the rest would pass without testing a late answer at
    // all.
    ASSERT_FALSE(answered(seq)) << "the answer came before the change: the machine is too slow for this test";
    expectTheNextSignInsOwnTeamsScreen(next, before);

    // Her answer comes, and nothing of it shows.
    ASSERT_TRUE(spinUntil([&] { return answered(seq); }, std::chrono::seconds(30)));
    settle(300);
    // A late "Invitation sent." or "Team deleted." would appear here.
    EXPECT_EQ(bannerText(), QString());
    EXPECT_FALSE(loaderShown()) << "the area still waits for her answer";
    EXPECT_FALSE(screens->hasOpenChild());
    // After nobody, ben signs in as a second change, so that there is a user for the closing step
    // in both variants.
    if (!next.userId) {
        EXPECT_TRUE(harness->screen->customLoginView->isVisible());
        const auto nobodysLists = teamLists();
        changeSignIn(ben);
        expectTheNextSignInsOwnTeamsScreen(ben, nobodysLists);
    }
    EXPECT_TRUE(harness->screen->settingsButton->isHidden()) << "Alpha shows as ada's";

    (this->*action.benDoes)();
}

// Pairs each of the 7 actions with both sign-ins, giving 14 tests with names such as
// leave_then_ben. GoogleTest allows only letters, digits and underscores in these names.
INSTANTIATE_TEST_SUITE_P(Actions, ActionUnderWay, ::testing::Combine(::testing::ValuesIn(underWay), ::testing::ValuesIn(nextSignIns)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_then_"
                                    + std::get<1>(info.param).name;
                         });

}  // namespace
