// The members screen's arithmetic: pages asked until a short one, each membership once, names in order;
// the search; who may offer roles or remove members; which pending requests load and how their rows read.
#include "teams/memberroleactions.h"
#include "teams/pendingrequests.h"
#include "teams/teammemberpages.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Builds members and pages as JSON, wraps them in the query's own types and runs them through the
// paging, sorting, searching, role and request functions. A load starts with begin, whose
// generation number must accompany each page handed to pageArrived; that call returns the next
// query, or nothing once the load is over. Members get ids such as m1 in the order they are made,
// which lets tests tell equal names apart. The role and request checks need no load.
Json member(const QString& id, const QString& name, const char* type = "member")
{
    return Json::object({{"__typename", "Member"}, {"id", id.toStdString()}, {"type", type},
                         {"user", {{"__typename", "UsersPermissionsUser"}, {"id", ("u-" + id).toStdString()},
                                   {"fullname", name.toStdString()}}}});
}

// A page of `count` members numbered from `first`, named "Member <n>".
TeamMembersByIdQuery::Data page(int first, int count)
{
    // Starts as an array so that a count of 0 gives an empty member list and not null.
    Json members = Json::array();
    for (int n = first; n < first + count; ++n)
        members.push_back(member(QStringLiteral("m%1").arg(n), QStringLiteral("Member %1").arg(n)));
    return TeamMembersByIdQuery::Data(Json::object({{"team", {{"id", "t"}, {"members", members}}}}));
}

QStringList namesOf(const std::vector<TeamMember>& members)
{
    QStringList names;
    // A missing user or name gets a visible marker instead of being skipped, so positions in the
    // result match positions in the list.
    for (const auto& m : members)
        names.append(m.user() ? m.user()->fullname().value_or("<none>") : "<no user>");
    return names;
}

std::vector<TeamMember> members(std::initializer_list<const char*> names)
{
    std::vector<TeamMember> list;
    int n = 0;
    // Ids count from 1 in the order of the names, so the second name belongs to m2.
    for (const char* name : names)
        list.emplace_back(member(QStringLiteral("m%1").arg(++n), QString::fromUtf8(name)));
    return list;
}

TEST(TeamMemberPages, AsksOnFromFifteenUntilAShortPageAndCountsEveryMember)
{
    TeamMemberPages pages;
    TeamMembersByIdQuery query = pages.begin("alpha");
    EXPECT_EQ(query.variables().dump(),
              R"({"teamID":"alpha","limit":15,"start":null,"orderByFieldName":"weekActiveTime"})");
    // Read after begin, which starts the generation, and used for all pages of this load.
    const int generation = pages.generation();
    std::vector<std::optional<int>> starts{query.start};
    for (int first = 0;; first += 15) {
        // Four full pages bring members 0 to 59. Since 60 is a multiple of 15, the fourth page
        // does not show that the list has ended, so a fifth request from 60 is needed and its
        // empty page stops the loop.
        const auto next = pages.pageArrived(generation, query, page(first, first < 60 ? 15 : 0));
        if (!next)
            break;
        query = *next;
        EXPECT_EQ(query.limit, 15);
        EXPECT_EQ(query.orderByFieldName, "weekActiveTime");
        starts.push_back(query.start);
    }
    EXPECT_EQ(starts, (std::vector<std::optional<int>>{std::nullopt, 15, 30, 45, 60}));
    EXPECT_FALSE(pages.isLoading());
    EXPECT_EQ(pages.members().size(), 60u);
    EXPECT_EQ(memberCountText(pages.members().size()), "60 members");
}

TEST(TeamMemberPages, KeepsEachMembershipOnceWhenPagesOverlapAndSkipsNullEntries)
{
    TeamMemberPages pages;
    const auto first = pages.begin("alpha");
    const int generation = pages.generation();
    const auto second = pages.pageArrived(generation, first, page(0, 15));
    ASSERT_TRUE(second);
    // The ranking moved between the two requests: the second page repeats three members.
    Json shifted = Json::array();
    // Members 12 to 19 are eight, of which 12, 13 and 14 were on the first page, so five are new
    // and 15 + 5 makes 20. With the null entry the page has nine entries, fewer than 15, and so
    // ends the load.
    for (int n = 12; n < 20; ++n)
        shifted.push_back(member(QStringLiteral("m%1").arg(n), QStringLiteral("Member %1").arg(n)));
    shifted.push_back(nullptr);
    EXPECT_FALSE(pages.pageArrived(generation, *second,
                                   TeamMembersByIdQuery::Data(Json::object({{"team", {{"id", "t"}, {"members", shifted}}}}))));
    EXPECT_EQ(pages.members().size(), 20u);
}

TEST(TeamMemberPages, PagesOfAnEarlierLoadAreIgnored)
{
    TeamMemberPages pages;
    const auto old = pages.begin("alpha");
    // Must be read before the second begin, which replaces it.
    const int oldGeneration = pages.generation();
    const auto fresh = pages.begin("beta");
    // A full page would normally lead to a further request. With the old generation it adds no
    // members and asks for nothing.
    EXPECT_FALSE(pages.pageArrived(oldGeneration, old, page(0, 15)));
    EXPECT_TRUE(pages.members().empty());
    // The late page must not end the load of beta, which is still waiting for its own answer.
    EXPECT_TRUE(pages.isLoading());
    EXPECT_FALSE(pages.pageArrived(pages.generation(), fresh, page(0, 2)));
    EXPECT_EQ(pages.members().size(), 2u);
}

TEST(TeamMemberPages, AFailedPageEndsTheLoadAndAnAnswerWithoutTeamIsEmpty)
{
    TeamMemberPages pages;
    auto query = pages.begin("alpha");
    pages.pageFailed(pages.generation());
    EXPECT_FALSE(pages.isLoading());
    query = pages.begin("alpha");
    // A null team finishes the load normally with no members, and asks for no further page.
    EXPECT_FALSE(pages.pageArrived(pages.generation(), query, TeamMembersByIdQuery::Data(Json::object({{"team", nullptr}}))));
    EXPECT_TRUE(pages.members().empty());
    EXPECT_EQ(memberCountText(0), "0 members");
    EXPECT_EQ(memberCountText(1), "1 member");
    EXPECT_EQ(memberCountText(std::nullopt), "— members");
}

TEST(TeamMemberPages, SortsByNameWithoutRegardToCaseAndKeepsTheOrderOfEqualNames)
{
    // Anne is m2 and anne is m4, bob is m1 and Bob is m8. Ignoring case makes each pair equal, so
    // only a stable sort keeps m2 before m4 and m1 before m8. The empty name sorts first.
    std::vector<TeamMember> list = members({"bob", "Anne", "ben", "anne", "zed", "Carl", "", "Bob"});
    sortByFullName(list);
    EXPECT_EQ(namesOf(list), (QStringList{"", "Anne", "anne", "ben", "bob", "Bob", "Carl", "zed"}));
    EXPECT_EQ(list[1].id(), "m2") << "equal names keep the order they came in";
    EXPECT_EQ(list[4].id(), "m1");
}

TEST(TeamMemberPages, SearchIsACaseInsensitiveSubstringOfTheFullName)
{
    std::vector<TeamMember> list;
    for (int n = 1; n <= 20; ++n)
        list.emplace_back(member(QStringLiteral("m%1").arg(n), QStringLiteral("Member %1").arg(n)));
    list.emplace_back(member("j", "Joanna"));
    list.emplace_back(member("a", "ANNE"));
    struct Case {
        const char* text;
        int matches;
    };
    // "MBER 1" finds Member 1 and Member 10 to 19, which makes 11. "ann" is inside Joanna as well
    // as ANNE. An empty text matches all 20 + 2 entries.
    for (const Case& c : {Case{"MBER 1", 11}, Case{"ann", 2}, Case{"", 22}, Case{"zz", 0}, Case{"member 20", 1}})
        EXPECT_EQ(int(filterMembers(list, QString::fromUtf8(c.text)).size()), c.matches) << c.text;
    // The matches keep the order of the list, so Joanna stays ahead of ANNE although a sort by
    // name would swap them.
    EXPECT_EQ(namesOf(filterMembers(list, "ann")), (QStringList{"Joanna", "ANNE"}));
}

UserTeam teamWithOwnType(const char* type)
{
    Json team = Json::object({{"id", "alpha"}, {"name", "Alpha"}});
    // Without a type the team has no member list at all. Otherwise the second entry is an owner,
    // so code that looked beyond the first membership would report the wrong role.
    if (type)
        team["members"] = Json::array({Json::object({{"id", "own"}, {"type", type}}), Json::object({{"id", "x"}, {"type", "owner"}})});
    return UserTeam(team);
}

TEST(MemberRoleActions, TheViewersRoleIsTheTeamsOwnMembershipType)
{
    EXPECT_EQ(viewerRole(teamWithOwnType("owner")), ViewerRole::owner);
    EXPECT_EQ(viewerRole(teamWithOwnType("admin")), ViewerRole::admin);
    // The cast is needed because a bare nullptr has a type of its own, and the list could then not
    // be deduced as one of const char*. Unfamiliar types and a missing membership fall back to the
    // lowest role.
    for (const char* type : {"member", "invited", "boss", static_cast<const char*>(nullptr)})
        EXPECT_EQ(viewerRole(teamWithOwnType(type)), ViewerRole::member) << (type ? type : "no membership");
}

TEST(MemberRoleActions, RefusalsAndQuestionsByViewerAndMember)
{
    struct Case {
        MemberAction action;
        ViewerRole viewer;
        const char* memberType;
        const char* refusal;  // nothing: the question is asked
        MessageType type;
    };
    const MessageType W = MessageType::Warning, E = MessageType::Error;
    // The viewer's role decides first whether the action is open at all, then the member's type
    // whether it still makes sense. Offering admin is open to admins and owners, offering
    // ownership only to owners. An invited member can be offered the admin role, and an unfamiliar
    // type does not block removal. Refused offers are warnings, refused removals are errors.
    const Case cases[] = {
        {MemberAction::offerAdmin, ViewerRole::member, "member", "Failed. Only admin can assign the admin role to other members", W},
        {MemberAction::offerAdmin, ViewerRole::admin, "owner", "Member already have the admin role.", W},
        {MemberAction::offerAdmin, ViewerRole::owner, "admin", "Member already have the admin role.", W},
        {MemberAction::offerAdmin, ViewerRole::admin, "member", nullptr, W},
        {MemberAction::offerAdmin, ViewerRole::owner, "invited", nullptr, W},
        {MemberAction::offerOwnership, ViewerRole::admin, "member", "Failed. Only owner can assign the ownership to other members", W},
        {MemberAction::offerOwnership, ViewerRole::owner, "owner", "Member already have the owner role.", W},
        {MemberAction::offerOwnership, ViewerRole::owner, "admin", nullptr, W},
        {MemberAction::remove, ViewerRole::member, "member", "Failed. Only admin can delete the team member.", E},
        {MemberAction::remove, ViewerRole::owner, "admin", "Failed to delete because member is an admin of the team.", E},
        {MemberAction::remove, ViewerRole::admin, "owner", nullptr, E},
        {MemberAction::remove, ViewerRole::admin, "strange", nullptr, E},
    };
    for (const Case& c : cases) {
        const auto check = checkMemberAction(c.action, c.viewer, TeamMember(member("m", "Ben", c.memberType)));
        // The enum values are traced as numbers, in the order action, then viewer.
        SCOPED_TRACE(std::string(c.memberType) + " " + std::to_string(int(c.action)) + " " + std::to_string(int(c.viewer)));
        if (c.refusal) {
            // Asserted, because the next lines read through the optional.
            ASSERT_TRUE(check.refusal);
            EXPECT_EQ(check.refusal->message, c.refusal);
            EXPECT_EQ(check.refusal->type, c.type);
        } else {
            EXPECT_FALSE(check.refusal);
        }
    }
    // The member type is left at its default, "member", so no refusal gets in the way and the
    // question is filled in.
    const auto admin = checkMemberAction(MemberAction::offerAdmin, ViewerRole::owner, TeamMember(member("m", "Ben")));
    EXPECT_EQ(admin.wholeQuestion(), "Are you sure giving out admin role to Ben from the team?");
    EXPECT_EQ(admin.confirmTitle, "Promote to Admin");
    EXPECT_EQ(admin.cancelTitle, "Cancel");
    const auto owner = checkMemberAction(MemberAction::offerOwnership, ViewerRole::owner, TeamMember(member("m", "Ben")));
    EXPECT_EQ(owner.wholeQuestion(), "Are you sure you want to give Ben ownership of this team? You will no longer be owner.");
    EXPECT_EQ(owner.confirmTitle, "Promote to Owner");
    const auto remove = checkMemberAction(MemberAction::remove, ViewerRole::admin, TeamMember(member("m", "Ben")));
    EXPECT_EQ(remove.wholeQuestion(), "Are you sure you want to remove Ben from the team?");
    EXPECT_EQ(remove.confirmTitle, "Delete member");
    EXPECT_EQ(remove.cancelTitle, "Keep member");
}

TEST(MemberRoleActions, TheAdminBadgeIsOnForAdminsOwnersAndPendingOffers)
{
    Json pending = member("m", "Ben");
    // The type stays "member" here, so the badge can only come from the pending offer.
    pending["isAdminPendingRequest"] = true;
    EXPECT_TRUE(adminBadgeOn(TeamMember(member("m", "A", "admin"))));
    EXPECT_TRUE(adminBadgeOn(TeamMember(member("m", "O", "owner"))));
    EXPECT_TRUE(adminBadgeOn(TeamMember(pending)));
    EXPECT_FALSE(adminBadgeOn(TeamMember(member("m", "M"))));
}

TEST(PendingRequests, KindsTheirQueryTypeWhoLoadsThemAndTheirRowText)
{
    struct Case {
        PendingRequestKind kind;
        const char* type;
        // The expected result when the second argument of loadsPendingRequests is false: both
        // offers load, join requests do not. With true, all three kinds load.
        bool memberLoads;
        const char* text;
    };
    const PendingRequest eve(Json::parse(R"({"id": "r4", "requestedBy": {"id": "u5", "fullname": "Eve"}, "team": {"id": "alpha"}})"));
    for (const Case& c : {Case{PendingRequestKind::join, "request", false, "Member Request by Eve"},
                          Case{PendingRequestKind::adminOffer, "admin", true, "Admin Request by Eve"},
                          Case{PendingRequestKind::ownerOffer, "owner", true, "Owner Request by Eve"}}) {
        EXPECT_EQ(pendingRequestsQuery("u1", "alpha", c.kind).variables().dump(),
                  std::string(R"({"userID":"u1","teamID":"alpha","type":")") + c.type + R"("})");
        EXPECT_EQ(loadsPendingRequests(c.kind, false), c.memberLoads) << c.type;
        EXPECT_TRUE(loadsPendingRequests(c.kind, true)) << c.type;
        EXPECT_EQ(pendingRequestText(c.kind, eve), c.text);
    }
    // A request without a requester still gets its row text, which then ends in the space after
    // "by".
    EXPECT_EQ(pendingRequestText(PendingRequestKind::join, PendingRequest(Json::parse(R"({"id": "r"})"))),
              "Member Request by ");
}

}  // namespace
}  // namespace velmora
