// The team screens ada opened, against the product-server double, when her sign-in gives way to the next
// one: nobody (her Sign Out, or the server ended her sign-in) or ben, who signed in after her. Ben is a
// member of Alpha, which ada owns, and the owner of Beta. The screens close with their question, nothing of
// hers is sent, and the teams screen shows what the next sign-in has.
#include "teamswiresupport.h"

#include "foundation/constants.h"
#include "teams/serverteammembersbackend.h"
#include "teams/teamrequests.h"
#include "ui/shell/confirmationpopup.h"
#include "ui/teams/teammembersfactory.h"
#include "ui/teams/teammembersscreen.h"
#include "ui/teams/teamscreens.h"
#include "ui/teams/teamsettingsscreen.h"
#include "widgets/flatbutton.h"
#include "widgets/hoverableflatbuttonview.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace velmora;
using velmora::testing::settle;
using velmora::testsupport::spinUntil;
namespace fixture = velmora::testsupport::fixture;

namespace {

const QString alpha = QStringLiteral("65f1b0000000000000000001");

struct NextSignIn {
    const char* name;
    UserState state;
    const char* userId;  // nullptr: nobody
    const char* token;
};
void PrintTo(const NextSignIn& next, std::ostream* out) { *out << next.name; }
const NextSignIn nextSignIns[] = {
    {"nobody", UserState::NoProfile, nullptr, nullptr},
    {"ben", UserState::Authorized, "65f1a0000000000000000002", "jwt-ben-0002"},
};

class ChangeOfSignIn : public velmora::testing::TeamsWire, public ::testing::WithParamInterface<NextSignIn> {
protected:
    void SetUp() override
    {
        TeamsWire::SetUp();
        defaults->setValue(sessionkeys::userId, QString::fromLatin1(fixture::adaId));
        requests = std::make_unique<TeamRequests>(*client, mainQueue());
        members = std::make_unique<ServerTeamMembersBackend>([this]() -> GraphQLClient& { return *graphQL; },
                                                             *requests);
        screens = std::make_unique<TeamScreens>(TeamScreensServices{
            *requests, *backend, harness->defaults, [this] { return harness->state; }, [this] { return popup.data(); }});
        screens->setMembersScreenFactory(teamMembersScreenFactory(*members, {}));
        harness->management = screens.get();
        harness->make(*backend);
        harness->screen->resize(700, 600);
        popup = new ConfirmationPopup(harness->screen.get());
        harness->screen->screenDidAppear();
        ASSERT_TRUE(spinUntil([&] { return buttonTitles() == QStringList{"+ Add", "Alpha", "Beta"}; }));
    }
    void TearDown() override
    {
        TeamsWire::TearDown();
        screens.reset();
    }

    QStringList buttonTitles() const { return harness->buttonTitles(); }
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
    std::size_t teamLists() { return server().requests({"", "", "", "GetTeams"}).size(); }
    bool sentTo(const std::string& path) { return !server().requests({"base", "", path}).empty(); }

    // The change as the account service makes it: the new sign-in in place, then its notice.
    void changeSignIn()
    {
        const NextSignIn& next = GetParam();
        harness->state = next.state;
        for (UserDefaults* settings : {defaults.get(), &harness->defaults}) {
            if (next.userId)
                settings->setValue(sessionkeys::userId, QString::fromLatin1(next.userId));
            else
                settings->remove(sessionkeys::userId);
        }
        tokens.set(next.token ? std::optional(QString::fromLatin1(next.token)) : std::nullopt);
        harness->notifications.post(notifications::SignInDidChange);
    }
    void expectTheNextSignInsOwnTeamsScreen(std::size_t teamListsBefore)
    {
        if (!GetParam().userId) {
            EXPECT_TRUE(spinUntil([&] { return harness->screen->customLoginView->isVisible(); }));
            settle(300);
            EXPECT_EQ(teamLists(), teamListsBefore);
            return;
        }
        EXPECT_TRUE(spinUntil([&] { return teamLists() > teamListsBefore; }));
        EXPECT_TRUE(spinUntil([&] { return buttonTitles() == QStringList{"+ Add", "Alpha", "Beta"}; }));
        EXPECT_EQ(harness->screen->selector().selectedTeamId(), alpha);
        EXPECT_TRUE(spinUntil([&] { return harness->screen->settingsButton->isHidden(); }))
            << "ben is no owner or admin of Alpha";
    }

    std::unique_ptr<TeamRequests> requests;
    std::unique_ptr<ServerTeamMembersBackend> members;
    std::unique_ptr<TeamScreens> screens;
    QPointer<ConfirmationPopup> popup;
};

TEST_P(ChangeOfSignIn, AdasTeamSettingsCloseWithTheirQuestionAndSendNothing)
{
    harness->screen->settingsButton->click();
    QPointer<TeamSettingsScreen> settings = waitForTop<TeamSettingsScreen>();
    ASSERT_TRUE(settings);
    ASSERT_EQ(settings->titleField->text(), QStringLiteral("Edit members: Alpha"));
    settings->deleteButton->click();
    ASSERT_TRUE(popup->isShowing());
    const auto before = teamLists();

    changeSignIn();
    EXPECT_TRUE(spinUntil([&] { return !screens->hasOpenChild(); }));
    EXPECT_FALSE(popup->isShowing());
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
    if (membersScreen && membersScreen->isVisible() && !membersScreen->pendingRequests().empty())
        membersScreen->answerRequest(0, true);
    expectTheNextSignInsOwnTeamsScreen(before);
    settle(300);
    EXPECT_FALSE(sentTo("^/request-access-app"));
}

INSTANTIATE_TEST_SUITE_P(NextSignIns, ChangeOfSignIn, ::testing::ValuesIn(nextSignIns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
