// The members screen on canned answers: every member page by page, in name order, counted; a screen opened
// for another team empty until it answers; the search; buttons by the viewer's role; the refusals, the
// questions and what an answer changes; actions by the member or request clicked; pending requests and
// their answers; one request per action; the row buttons from the keyboard.
#include "foundation/manualclock.h"
#include "support/spinuntil.h"
#include "teams/fake/cannedteammembersbackend.h"
#include "ui/shell/confirmationpopup.h"
#include "ui/teams/teammembersscreen.h"
#include "widgets/errormessageview.h"
#include "widgets/focusring.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace velmora;
using testsupport::spinUntil;

namespace {

// Runs one members screen against a canned backend that records each fetch and action, can hold
// its answers back and gives a reply set by the test. The fixture passes the screen small
// functions in place of its surroundings, so the loader's state and the alerts end up in plain
// fields, while a recording banner keeps the messages. A test fills the backend, opens a team in a
// chosen role, acts by row or key, waits for the loader to go, and compares rows, count label,
// messages and recorded actions. The two ids serve as team titles as well.
const QString alpha = QStringLiteral("alpha");
const QString beta = QStringLiteral("beta");

// The banner, remembering the kind of each message.
class RecordingBanner : public widgets::ErrorMessageView {
public:
    using ErrorMessageView::ErrorMessageView;
    void show(const QString& message, MessageType type, int seconds) override
    {
        // Noted before it is passed on, so a message can still be read after the view has stopped
        // showing it.
        messages.append({message, type});
        ErrorMessageView::show(message, type, seconds);
    }
    QList<std::pair<QString, MessageType>> messages;
};

// The viewer's role is carried by the team's single own member. The raw text goes through
// fromRawValue, so a test can also pass a role that does not exist.
UserTeam teamAs(const QString& id, const QString& ownType)
{
    std::vector<std::optional<UserTeam::Member>> own{
        UserTeam::Member(QStringLiteral("own"), ENUM_MEMBER_TYPE::fromRawValue(ownType))};
    return UserTeam(id, id, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, own);
}

class TeamMembersScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        widgets::setSharedErrorMessageView(&banner);
        backend.members[alpha] = CannedTeamMembersBackend::sampleMembers(20);
        backend.members[beta] = {CannedTeamMembersBackend::sampleMember("b1", "Beta Owner", "owner")};
        host.resize(480, 600);
        // The popup is handed over as a function because it is created only after the screen; a
        // plain pointer would still be null here.
        screen = new TeamMembersScreen(
            TeamMembersServices{backend, [] { return QStringLiteral("me"); }, [this] { return popup; },
                                [this](bool shown) { loaderShown = shown; },
                                [this](const QString& title, const QString& text) { alerts.append(title + ": " + text); },
                                {}},
            &host);
        screen->resize(host.size());
        // Made after the screen under the same parent, so Qt stacks it above the screen.
        popup = new ConfirmationPopup(&host);
        host.show();
    }
    // The banner is a member of the fixture and goes with it, so the shared pointer must not
    // outlive the test.
    void TearDown() override { widgets::setSharedErrorMessageView(nullptr); }

    // Opens the screen and waits until every answer is in.
    void open(const QString& teamId, const QString& ownType, PendingRequestKind kind = PendingRequestKind::join)
    {
        screen->open(teamAs(teamId, ownType), kind);
        // Ends at the first moment the loader is off, so it relies on open() having switched the
        // loader on before it returns. With answers on hold, tests call the screen's own open()
        // instead.
        ASSERT_TRUE(spinUntil([&] { return !loaderShown; }));
    }
    // The names as the list shows them, after sorting and search; a member without a full name
    // gives an empty entry.
    QStringList shownNames() const
    {
        QStringList names;
        for (const auto& m : screen->shownMembers())
            names.append(m.user()->fullname().value_or(""));
        return names;
    }
    // Matches the exact title, so pressing a button this way also checks its wording. Null means
    // that no button carries it.
    QPushButton* popupButton(const QString& title) const
    {
        for (auto* button : popup->findChildren<QPushButton*>())
            if (button->text() == title)
                return button;
        return nullptr;
    }
    // Gives -1 for a name the list does not show, whether it is filtered out or removed.
    int row(const QString& name) const { return int(shownNames().indexOf(name)); }
    bool settled() { return spinUntil([&] { return !loaderShown; }); }
    // Whether the focus ring goes round `button` of the list's current row.
    template <class Button>
    static bool ringed(QListView* list, Button button)
    {
        // The enum type of `button` selects the delegate: decltype looks only at the return type
        // of delegateOf and never calls it, so its two overloads need no body.
        const QRect rect = decltype(delegateOf(button))::buttonRect(button, list->visualRect(list->currentIndex()));
        const QImage shown = list->viewport()->grab().toImage();
        // Samples one pixel, 2 above the middle of the button's top edge, where the ring would
        // run. The differences in red, green and blue are added and must stay below 30: 8, 9 and
        // 10 make 27 and pass, 10 each do not.
        const QColor above = shown.pixelColor(rect.center().x(), rect.top() - 2);
        const QColor ring = widgets::focusRingColor();
        return std::abs(above.red() - ring.red()) + std::abs(above.green() - ring.green()) +
                   std::abs(above.blue() - ring.blue()) < 30;
    }
    static TeamMemberDelegate delegateOf(MemberRowButton);
    static PendingRequestDelegate delegateOf(RequestRowButton);
    // With no message yet it gives an empty text and the kind Info.
    std::pair<QString, MessageType> lastMessage() const
    {
        return banner.messages.isEmpty() ? std::pair{QString(), MessageType::Info} : banner.messages.last();
    }

    // The banner takes the clock in its initialiser, so the clock has to be declared before it.
    ManualClock clock{1.7e9};
    RecordingBanner banner{clock};
    CannedTeamMembersBackend backend;
    QWidget host;
    TeamMembersScreen* screen = nullptr;
    ConfirmationPopup* popup = nullptr;
    bool loaderShown = false;
    QStringList alerts;
};

TEST_F(TeamMembersScreenTest, ReadsEveryPageAndListsTheMembersByNameWithTheirCount)
{
    backend.members[alpha] = CannedTeamMembersBackend::sampleMembers(31);
    // The backend now gives the members in reverse, so the order found below can come only from
    // the screen's own sorting.
    std::reverse(backend.members[alpha].begin(), backend.members[alpha].end());
    open(alpha, "owner");
    std::vector<std::optional<int>> starts;
    for (const auto& query : backend.memberFetches) {
        starts.push_back(query.start);
        EXPECT_EQ(query.limit, 15);
        EXPECT_EQ(query.orderByFieldName, "weekActiveTime");
    }
    // 31 members at 15 a page need three fetches: the first without a start, then from 15 and from
    // 30, the last bringing a single member.
    EXPECT_EQ(starts, (std::vector<std::optional<int>>{std::nullopt, 15, 30}));
    EXPECT_EQ(screen->memberCountLabel->text(), "31 members");
    ASSERT_EQ(screen->shownMembers().size(), 31u);
    EXPECT_EQ(shownNames().mid(0, 3), (QStringList{"Ada Owner", "Ben Admin", "Member 03"}));
    EXPECT_EQ(shownNames().last(), "Member 31");
    EXPECT_EQ(screen->membersTableView->model()->rowCount(), 31);
}

TEST_F(TeamMembersScreenTest, OpenedForAnotherTeamItStartsEmptyAndAFailureKeepsTheRows)
{
    open(alpha, "owner");
    // The answers are held so that the state between opening and answer can be seen: alpha's rows
    // must be gone before beta's arrive.
    backend.hold = true;
    screen->open(teamAs(beta, "member"), PendingRequestKind::join);
    EXPECT_TRUE(screen->shownMembers().empty());
    EXPECT_EQ(screen->memberCountLabel->text(), "— members") << "the count is unknown while it loads";
    backend.releaseHeld();
    ASSERT_TRUE(settled());
    EXPECT_EQ(shownNames(), QStringList{"Beta Owner"});
    EXPECT_EQ(screen->memberCountLabel->text(), "1 member");

    backend.hold = false;
    // Without an entry for beta the fetch fails, as the message below shows. The team is the one
    // already open, so its rows stay, whereas a change of team empties them.
    backend.members.remove(beta);
    open(beta, "member");
    EXPECT_EQ(shownNames(), QStringList{"Beta Owner"}) << "the same team keeps its rows when the fetch fails";
    EXPECT_EQ(lastMessage(),
              std::pair(QStringLiteral("The team's members could not be brought up to date."), MessageType::Error));
}

TEST_F(TeamMembersScreenTest, SearchFiltersOnEveryEditAndReturnAndKeepsItsFilterOverAFetch)
{
    open(alpha, "member");
    // The search ignores case and matches inside the name: of the 20 members only Member 10 to
    // Member 19 contain "mber 1".
    QTest::keyClicks(screen->searchField, "MBER 1");
    EXPECT_EQ(shownNames().size(), 10);
    EXPECT_EQ(shownNames().first(), "Member 10");
    screen->searchField->clear();
    EXPECT_EQ(shownNames().size(), 20);
    QTest::keyClicks(screen->searchField, "ada");
    // The cursor is put at the front so that Return has a visible effect even though the filter is
    // already in force: it ends at 3, behind "ada".
    screen->searchField->setCursorPosition(0);
    QTest::keyClick(screen->searchField, Qt::Key_Return);
    EXPECT_EQ(shownNames(), QStringList{"Ada Owner"});
    EXPECT_EQ(screen->searchField->cursorPosition(), 3);

    open(alpha, "member");
    EXPECT_EQ(screen->searchField->text(), "ada");
    EXPECT_EQ(shownNames(), QStringList{"Ada Owner"});
    // The label counts the team and not the rows shown: 20 members, although the search leaves
    // one.
    EXPECT_EQ(screen->memberCountLabel->text(), "20 members");
}

TEST_F(TeamMembersScreenTest, OnlyOwnersAndAdminsGetTheRowButtons)
{
    struct Case {
        const char* ownType;
        bool buttons;
    };
    for (const Case& c : {Case{"owner", true}, Case{"admin", true}, Case{"member", false}, Case{"invited", false},
                          Case{"somethingelse", false}}) {
        open(alpha, c.ownType);
        const auto* model = static_cast<const TeamMembersModel*>(screen->membersTableView->model());
        EXPECT_EQ(model->viewerManagesTeam(), c.buttons) << c.ownType;
        // A click where the remove button is painted asks only when the button is there.
        const QRect first = screen->membersTableView->visualRect(model->index(3));
        // Row 3 is Member 04, a plain member. Ben Admin in row 1 would not do, as removing an
        // admin is refused without a question.
        QTest::mouseClick(screen->membersTableView->viewport(), Qt::LeftButton, {},
                          TeamMemberDelegate::buttonRect(MemberRowButton::remove, first).center());
        EXPECT_EQ(popup->isVisible(), c.buttons) << c.ownType;
        // The question is closed before the next role is tried; left open, it would make the check
        // fail for a role without buttons.
        if (popup->isVisible())
            popupButton("Keep member") ? popupButton("Keep member")->click() : popupButton("Cancel")->click();
        EXPECT_TRUE(backend.actions.isEmpty());
    }
}

TEST_F(TeamMembersScreenTest, RefusedRoleActionsWarnAndAskNothing)
{
    struct Case {
        const char* viewer;
        const char* member;
        std::function<void(TeamMembersScreen&, int)> click;
        const char* message;
        MessageType type;
    };
    const Case cases[] = {
        {"admin", "Member 05", [](TeamMembersScreen& s, int row) { s.ownerBadgeClicked(row); },
         "Failed. Only owner can assign the ownership to other members", MessageType::Warning},
        {"owner", "Ada Owner", [](TeamMembersScreen& s, int row) { s.adminBadgeClicked(row); },
         "Member already have the admin role.", MessageType::Warning},
        {"owner", "Ben Admin", [](TeamMembersScreen& s, int row) { s.removeClicked(row); },
         "Failed to delete because member is an admin of the team.", MessageType::Error},
    };
    // Each refusal comes from the screen itself: the message appears at once, no question opens,
    // and the backend records no action.
    for (const Case& c : cases) {
        open(alpha, c.viewer);
        c.click(*screen, row(c.member));
        EXPECT_EQ(lastMessage(), std::pair(QString::fromLatin1(c.message), c.type));
        EXPECT_FALSE(popup->isVisible()) << c.message;
    }
    // Row 99 lies past the 20 rows, as can happen when the list has become shorter; it ends in a
    // general message.
    screen->removeClicked(99);
    EXPECT_EQ(lastMessage().first, "Something went wrong. Please try again.");
    EXPECT_TRUE(backend.actions.isEmpty());
}

TEST_F(TeamMembersScreenTest, AnAcceptedAdminOfferFlagsTheRowAndShowsTheInfoAlert)
{
    open(alpha, "owner");
    screen->adminBadgeClicked(row("Member 05"));
    ASSERT_TRUE(popup->isVisible());
    ASSERT_TRUE(popupButton("Promote to Admin"));
    popupButton("Promote to Admin")->click();
    ASSERT_TRUE(settled());
    // The offer names the user, "user-m05", whereas a removal names the member, as in "remove
    // alpha m07".
    EXPECT_EQ(backend.actions, QStringList{"offerAdmin user-m05 alpha"});
    EXPECT_EQ(alerts, QStringList{"Info: Done."});
    const auto& flagged = screen->shownMembers()[std::size_t(row("Member 05"))];
    // The offer has only been made: the row is flagged as pending while the role stays "member".
    EXPECT_TRUE(flagged.isAdminPendingRequest().value_or(false));
    EXPECT_EQ(flagged.type()->rawValue(), "member");

    screen->ownerBadgeClicked(row("Member 06"));
    popupButton("Cancel")->click();
    settled();
    // Still the one action from the offer above.
    EXPECT_EQ(backend.actions.size(), 1) << "cancel sends nothing";
}

TEST_F(TeamMembersScreenTest, ARemovalTakesTheRowAwayAndARefusalLeavesIt)
{
    open(alpha, "admin");
    backend.reply = TeamReply{TeamReply::Outcome::Refused, QStringLiteral("Not allowed."), {}};
    screen->removeClicked(row("Member 07"));
    popupButton("Delete member")->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastMessage(), std::pair(QStringLiteral("Not allowed."), MessageType::Error));
    EXPECT_NE(row("Member 07"), -1);

    backend.reply = TeamReply{TeamReply::Outcome::Accepted, QStringLiteral("Member removed."), {}};
    QTest::keyClicks(screen->searchField, "07");
    // With the search on "07" the list has one row, so row 0 must mean Member 07. Read against the
    // full list it would be Ada Owner.
    screen->removeClicked(0);
    popupButton("Delete member")->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(backend.actions.last(), "remove alpha m07");
    EXPECT_EQ(lastMessage(), std::pair(QStringLiteral("Member removed."), MessageType::Info));
    EXPECT_TRUE(screen->shownMembers().empty());
    EXPECT_EQ(screen->memberCountLabel->text(), "19 members");
    screen->searchField->clear();
    EXPECT_EQ(row("Member 07"), -1) << "clearing the search does not bring the removed member back";
}

TEST_F(TeamMembersScreenTest, ActionsAddressTheMemberClickedAndSendOnceWhileOnTheirWay)
{
    open(alpha, "owner");
    // The question is opened for Member 09, who then drops out of the filtered list. Confirming
    // must still remove m09, so the question has to keep the member and not the row number.
    screen->removeClicked(row("Member 09"));
    // The list changes under the open question.
    QTest::keyClicks(screen->searchField, "Member 1");
    backend.hold = true;
    popupButton("Delete member")->click();
    // A removal on its way blocks only a second one for the same member; Member 10 can be asked
    // about while Member 09's answer is outstanding.
    screen->removeClicked(row("Member 10"));
    popupButton("Delete member")->click();
    screen->removeClicked(row("Member 10"));
    EXPECT_FALSE(popup->isVisible()) << "a member whose removal is on its way is not asked again";
    EXPECT_EQ(backend.actions, (QStringList{"remove alpha m09", "remove alpha m10"}));
    backend.releaseHeld();
    ASSERT_TRUE(settled());
    EXPECT_EQ(row("Member 10"), -1);
}

TEST_F(TeamMembersScreenTest, JoinRequestsShowForManagersAndAnApprovalClearsTheCacheAndReloadsTheMembers)
{
    backend.requests["request"] = {CannedTeamMembersBackend::sampleRequest("r1", "Eve", alpha),
                                   CannedTeamMembersBackend::sampleRequest("r2", "Fay", alpha)};
    open(alpha, "member");
    EXPECT_TRUE(backend.requestFetches.empty()) << "a plain member loads no join requests";
    EXPECT_FALSE(screen->requestContentView->isVisible());

    open(alpha, "admin");
    ASSERT_EQ(backend.requestFetches.size(), 1u);
    EXPECT_EQ(backend.requestFetches[0].variables().dump(), R"({"userID":"me","teamID":"alpha","type":"request"})");
    EXPECT_TRUE(screen->requestContentView->isVisible());
    EXPECT_EQ(screen->requestMembersTableView->model()->index(0, 0).data().toString(), "Member Request by Eve");

    const std::size_t fetchesBefore = backend.memberFetches.size();
    backend.hold = true;
    screen->answerRequest(0, true);
    screen->answerRequest(0, true);
    EXPECT_EQ(backend.actions, QStringList{"approve request r1 alpha"}) << "a second click waits for the answer";
    // The hold is lifted before the release because the approval starts a new fetch of the
    // members. That fetch would otherwise be held as well and the loader would not go.
    backend.hold = false;
    backend.releaseHeld();
    ASSERT_TRUE(settled());
    EXPECT_EQ(backend.cacheClears, 1);
    EXPECT_GT(backend.memberFetches.size(), fetchesBefore);
    ASSERT_EQ(screen->pendingRequests().size(), 1u);
    EXPECT_TRUE(screen->requestContentView->isVisible());

    // With r1 gone, Fay's request r2 has moved up to row 0.
    screen->answerRequest(0, false);
    ASSERT_TRUE(settled());
    EXPECT_EQ(backend.actions.last(), "decline request r2 alpha");
    EXPECT_EQ(backend.cacheClears, 1) << "a decline keeps the cache";
    EXPECT_TRUE(screen->pendingRequests().empty());
    EXPECT_FALSE(screen->requestContentView->isVisible());
}

// The search text stays the filter of the list through every action: an approval reloads the members, a
// removal drops one; the count follows the members.
TEST_F(TeamMembersScreenTest, EveryActionKeepsTheSearchAndTheCountFollowsTheMembers)
{
    backend.requests["request"] = {CannedTeamMembersBackend::sampleRequest("r1", "Eve", alpha)};
    open(alpha, "owner");
    QTest::keyClicks(screen->searchField, "member 1");
    ASSERT_EQ(shownNames().size(), 10);

    // Two members are added on the backend only, so they show up through the reload that follows
    // the approval: 20 become 22. Neither "Member 21" nor "Eve" contains "member 1", so the
    // filtered list stays at ten.
    backend.members[alpha].push_back(CannedTeamMembersBackend::sampleMember("m21", "Member 21", "member"));
    backend.members[alpha].push_back(CannedTeamMembersBackend::sampleMember("m22", "Eve", "member"));
    screen->answerRequest(0, true);
    ASSERT_TRUE(settled());
    EXPECT_EQ(screen->memberCountLabel->text(), "22 members");
    EXPECT_EQ(shownNames().size(), 10) << shownNames().join(", ").toStdString();
    EXPECT_EQ(row("Eve"), -1);

    screen->removeClicked(row("Member 12"));
    popupButton("Delete member")->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(screen->memberCountLabel->text(), "21 members");
    EXPECT_EQ(shownNames().size(), 9);
    EXPECT_EQ(row("Member 12"), -1);
    EXPECT_EQ(screen->searchField->text(), "member 1");
}

TEST_F(TeamMembersScreenTest, OffersToAPlainMemberLoadAndARefusedAnswerKeepsTheRow)
{
    backend.requests["admin"] = {CannedTeamMembersBackend::sampleRequest("r3", "Ada", alpha)};
    // Unlike join requests, which a plain member does not load, admin offers are fetched for one.
    open(alpha, "member", PendingRequestKind::adminOffer);
    ASSERT_EQ(backend.requestFetches.size(), 1u);
    EXPECT_EQ(backend.requestFetches[0].type, "admin");
    EXPECT_EQ(screen->requestMembersTableView->model()->index(0, 0).data().toString(), "Admin Request by Ada");
    backend.reply = TeamReply{TeamReply::Outcome::Refused, QStringLiteral("Failed. Please try again."), {}};
    screen->answerRequest(0, true);
    ASSERT_TRUE(settled());
    EXPECT_EQ(backend.actions, QStringList{"approve admin r3 alpha"});
    // A refused answer leaves the request in the list, where it can be answered again, and the
    // cache is not cleared.
    EXPECT_EQ(screen->pendingRequests().size(), 1u);
    EXPECT_EQ(backend.cacheClears, 0);
}

TEST_F(TeamMembersScreenTest, TheKeyboardReachesAndPressesEveryRowButton)
{
    backend.requests["request"] = {CannedTeamMembersBackend::sampleRequest("r1", "Eve", alpha),
                                   CannedTeamMembersBackend::sampleRequest("r2", "Fay", alpha)};
    open(alpha, "owner");
    // The keys and the focus ring depend on the list holding the focus, which takes an active
    // window.
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QListView* members = screen->membersTableView;
    QListView* requests = screen->requestMembersTableView;

    struct Case {
        QListView* list;
        std::vector<Qt::Key> keys;  // after Home and two steps left: the first row's first button
        const char* asked;          // the popup's question (names set apart), or empty when the press asks nothing
        const char* sent;           // what reaches the server, or empty
    };
    // The steps to the right choose the button within a row: none asks about the admin role, one
    // about ownership, three about removal. Two steps down from the first row is Member 03, three
    // is Member 04.
    const Case cases[] = {
        {members, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Space},
         "Are you sure giving out admin role to \u2068Member 03\u2069 from the team?", ""},
        {members, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return},
         "Are you sure you want to remove \u2068Member 04\u2069 from the team?", ""},
        {members, {Qt::Key_End, Qt::Key_Right, Qt::Key_Enter},
         "Are you sure you want to give \u2068Member 20\u2069 ownership of this team? You will no longer be owner.", ""},
        {requests, {Qt::Key_Down, Qt::Key_Right, Qt::Key_Space}, "", "decline request r2 alpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked + std::string(c.sent));
        c.list->setFocus(Qt::TabFocusReason);
        // Puts the keys back on a known button, since the case before may have left them on
        // another row or further right.
        for (const Qt::Key key : {Qt::Key_Home, Qt::Key_Left, Qt::Key_Left})
            QTest::keyClick(c.list, key);
        for (const Qt::Key key : c.keys)
            QTest::keyClick(c.list, key);
        EXPECT_EQ(popup->isVisible() ? popup->message() : QString(), QString::fromUtf8(c.asked));
        if (popup->isVisible()) {
            // Escape closes the question without an answer, so no action is recorded for it.
            QTest::keyClick(popup->cancelButton(), Qt::Key_Escape);
            EXPECT_TRUE(c.list->hasFocus()) << "answering the question hands the keyboard back to the list";
        }
        ASSERT_TRUE(settled());
        // The recorded actions add up over the cases. The comparison works because only the last
        // case sends something; a case added after it would find its action in the list too.
        EXPECT_EQ(backend.actions.join(QString()), QString::fromLatin1(c.sent));
    }

    // The button the keys are on is ringed, and only while the list holds the focus.
    members->setFocus(Qt::TabFocusReason);
    // Home and one step down make Ben Admin's row the current one, the row in which ringed()
    // looks.
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right})
        QTest::keyClick(members, key);
    EXPECT_TRUE(ringed(members, MemberRowButton::remove));
    EXPECT_FALSE(ringed(members, MemberRowButton::adminBadge));
    screen->searchField->setFocus();
    EXPECT_FALSE(ringed(members, MemberRowButton::remove));
}

}  // namespace
