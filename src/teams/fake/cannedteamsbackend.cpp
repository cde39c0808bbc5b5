/*
 * Answers the teams screen's requests from public fields that the caller sets directly or through
 * the two fill methods. Most fetches copy the matching field into a result during the call and
 * deliver it later on the main queue, so a field changed in between does not affect that answer.
 * Fill the fields before the first fetch, as the fill methods replace lists and send nothing to
 * requests already answered. Team lists and ranked pages can also be held back, each in its own
 * way, and best times are answered inside the call itself.
 */
#include "teams/fake/cannedteamsbackend.h"

#include "foundation/executor.h"

namespace velmora {

void CannedTeamsBackend::fetchTeams(const QString& userId, TeamsHandler handler)
{
    teamFetches.append(userId);
    // Only the handler is kept, with no result prepared. Nothing in this class calls it later,
    // even once `holdTeams` is false: whoever set the flag takes the handler from
    // `heldTeamFetches` and gives it a result. The fetch is already recorded by then.
    if (holdTeams) {
        heldTeamFetches.push_back(std::move(handler));
        return;
    }
    GraphQLResult<GetTeamsQuery::Data> result;
    result.data = teams;
    // The result carries either data or an error, not both. `teams` holding an empty list is still
    // a success; only an unset `teams` fails.
    if (!teams)
        result.error = teamsError;
    mainQueue().async([handler = std::move(handler), result] { handler(result); });
}

// The user id is ignored, so every user gets the same list, and there is no failing case: before
// any fill, a default-built answer is sent as a success.
void CannedTeamsBackend::fetchTeamsToJoin(const QString&, TeamsToJoinHandler handler)
{
    GraphQLResult<GetAllOtherTeamsToJoinQuery::Data> result;
    result.data = teamsToJoin;
    mainQueue().async([handler = std::move(handler), result] { handler(result); });
}

void CannedTeamsBackend::fetchRequestedTeams(const QString&, RequestedTeamsHandler handler)
{
    GraphQLResult<GetAlreadyRequestedTeamsQuery::Data> result;
    result.data = requestedTeams;
    mainQueue().async([handler = std::move(handler), result] { handler(result); });
}

void CannedTeamsBackend::fillWithSampleTeamsToJoin()
{
    using Team = TeamToJoin;
    using Request = SentMemberRequest;
    // Together the four teams cover the cases JoinableTeams tells apart. Gamma is private and not
    // yet asked, so it offers to request access; Delta Runners is public and can be joined;
    // Epsilon Makers has no count and reads "0 members"; Zeta counts "0" and is left out of the
    // list.
    const ENUM_TEAM_PRIVACY open = ENUM_TEAM_PRIVACY::public_;
    const ENUM_TEAM_PRIVACY closed = ENUM_TEAM_PRIVACY::private_;
    RecordList<Team> teams{std::in_place};
    teams->emplace_back(Team(QStringLiteral("t-gamma"), QStringLiteral("Gamma"), closed, {}, QStringLiteral("2")));
    teams->emplace_back(Team(QStringLiteral("t-delta"), QStringLiteral("Delta Runners"), open, {}, QStringLiteral("14")));
    teams->emplace_back(Team(QStringLiteral("t-epsilon"), QStringLiteral("Epsilon Makers"), closed, {}, std::nullopt));
    teams->emplace_back(Team(QStringLiteral("t-zeta"), QStringLiteral("Zeta"), open, {}, QStringLiteral("0")));
    teamsToJoin = GetAllOtherTeamsToJoinQuery::Data(teams);
    RecordList<Request> requests{std::in_place};
    // The id must match Epsilon's above: this link is what turns its row from request access to
    // request sent.
    requests->emplace_back(Request(QStringLiteral("r-1"), SelectedTeamId(QStringLiteral("t-epsilon"))));
    requestedTeams = GetAlreadyRequestedTeamsQuery::Data(requests);
}

void CannedTeamsBackend::fetchTopMembers(const QString& teamId, TopMembersHandler handler)
{
    GraphQLResult<TeamMembersByIdQuery::Data> result;
    if (topMembers.contains(teamId))
        result.data = topMembers.value(teamId);
    else
        result.error = QStringLiteral("No members.");
    // The team id goes back with the result, so a handler serving several teams can tell whose
    // answer this is.
    mainQueue().async([handler = std::move(handler), teamId, result] { handler(teamId, result); });
}

bool CannedTeamsBackend::sendRankedPage(const RankedMemberPages::Request& request, RankedMembersRequester::Completion done)
{
    // False means the request was not sent: it is not recorded and `done` is never called. True
    // means it was taken, though not that an answer will come.
    if (!signedIn)
        return false;
    pageRequests.push_back(request);
    // `done` is dropped here, so a page asked while the flag is set can't be answered later,
    // unlike a held team list.
    if (holdRankedPages)
        return true;
    const QVariantList all = rankedMembers.value(request.teamId);
    // The index is widened before the multiplication. mid() shortens the last page and returns an
    // empty list past the end, so an unknown team or a page too far is answered with no members
    // instead of an error.
    const QVariantMap page{{"teamId", request.teamId},
                           {"members", all.mid(qsizetype(request.pageIndex) * RankedMemberPages::pageSize,
                                               RankedMemberPages::pageSize)}};
    mainQueue().async([done = std::move(done), page] { done(page, std::nullopt); });
    return true;
}

void CannedTeamsBackend::fetchBestTimes(const QString& teamId, BestTimesCompletion done)
{
    bestTimesRequests.append(teamId);
    // Runs `done` before this call returns, unlike the queued answers here, so a caller must have
    // its own state in order before it asks.
    done(std::nullopt, QStringLiteral("No best times."));
}

void CannedTeamsBackend::loadImage(const QUrl&, QSize, std::function<void(QImage)> done)
{
    // Every load ends with a null image, so whoever shows it has to cope without a picture.
    mainQueue().async([done = std::move(done)] { done(QImage()); });
}

UserTeam CannedTeamsBackend::sampleTeam(const QString& id, const QString& name,
                                        const QString& privacy, const QString& memberType,
                                        const QString& noOfMembers, bool usersCanInvite,
                                        const QString& goal)
{
    using Team = UserTeam;
    RecordList<Team::Goal> goals{std::in_place};
    // An empty goal leaves the list empty instead of adding a goal with empty text.
    if (!goal.isEmpty())
        goals->push_back(Team::Goal(std::nullopt, goal));
    RecordList<Team::Member> members{std::in_place};
    // The one entry carries the viewer's own role, which viewerRole() reads from the front of this
    // list. Its id takes the last four characters of the team id, so Alpha's is "m-0001".
    members->push_back(Team::Member(QStringLiteral("m-") + id.right(4), ENUM_MEMBER_TYPE::fromRawValue(memberType)));
    return Team(id, name, ENUM_TEAM_PRIVACY::fromRawValue(privacy), name + QStringLiteral(" team"), noOfMembers,
                usersCanInvite, goals, members);
}

void CannedTeamsBackend::fillWithSampleTeams()
{
    RecordList<UserTeam> list{std::in_place};
    list->push_back(sampleTeam(alphaId, QStringLiteral("Alpha"), QStringLiteral("public"), QStringLiteral("owner"),
                               QStringLiteral("60"), true, QStringLiteral("3000")));
    list->push_back(sampleTeam(betaId, QStringLiteral("Beta"), QStringLiteral("private"), QStringLiteral("admin"),
                               QStringLiteral("3"), false, QStringLiteral("5000")));
    teams = GetTeamsQuery::Data(list);

    using Member = TeamWithMembers::Member;
    RecordList<Member> top{std::in_place};
    QVariantList ranked;
    // Sixty rows, to agree with Alpha's count of "60". Every figure falls with the rank and stays
    // positive: row 1 has 690 points, 593 active time and 94.5 productivity, row 60 has 100, 180
    // and 35.5. The first five also form the top list, under the same user ids.
    for (int i = 1; i <= 60; ++i) {
        const QString user = QStringLiteral("u-%1").arg(i);
        const QString name = i == 1 ? QStringLiteral("Ada Example") : QStringLiteral("Member %1").arg(i);
        if (i <= 5)
            top->push_back(Member(QStringLiteral("m-%1").arg(i), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt, SelectedUser(user, name)));
        ranked.append(QVariantMap{{"rank", i},
                                  {"weekPoints", 700 - 10 * i},
                                  {"weekActiveTime", 600 - 7 * i},
                                  {"weekProductivity", 95.5 - i},
                                  {"type", i == 1 ? "owner" : "member"},
                                  {"user", QVariantMap{{"id", user}, {"fullname", name}}}});
    }
    // Only Alpha is filled here. Unless a caller adds Beta's, its top members fail with "No
    // members." and its ranked pages come back empty.
    topMembers.insert(alphaId, TeamMembersByIdQuery::Data(TeamWithMembers(alphaId, top)));
    rankedMembers.insert(alphaId, ranked);
}

QVariantMap CannedTeamsBackend::sampleStats(const QString& teamId)
{
    // Alpha's statistics have a top performer and a team performance but no "members"; any other
    // id gets the reverse, under the id that was passed in.
    if (teamId == alphaId)
        return {{"teamID", alphaId},
                {"totalPoints", 1234},
                {"avgProductivity", 45.5},
                {"activeTime", 125},
                {"activeMembers", 3},
                {"totalMembers", 60},
                {"liveMemberAvgProductivity", 50},
                {"pendingRequests", 1},
                {"yesterdayTopPerformer",
                 QVariantMap{{"user", QVariantMap{{"fullname", "Ben Example"}, {"profileimage", QVariant()}}},
                             {"productivity", 87}}},
                {"teamPerformance", QVariantMap{{"teamPerformance", 5}, {"teamRank", 3}, {"totalPublicTeams", 12}}}};
    QVariantList members;
    const char* names[] = {"Ben Example", "Ada Example", "Cleo Example"};
    // Three rows, matching "totalMembers" below: points 300, 250, 200, active time 240, 200, 160
    // and productivity 70, 61, 52, with one row for each role.
    for (int i = 0; i < 3; ++i)
        members.append(QVariantMap{{"rank", i + 1},
                                   {"weekPoints", 300 - 50 * i},
                                   {"weekActiveTime", 240 - 40 * i},
                                   {"weekProductivity", 70 - 9 * i},
                                   {"type", i == 0 ? "owner" : i == 1 ? "admin" : "member"},
                                   {"user", QVariantMap{{"id", QStringLiteral("u-b%1").arg(i)}, {"fullname", names[i]}}}});
    return {{"teamID", teamId},       {"totalPoints", 1234},   {"avgProductivity", 61.2}, {"activeTime", 300},
            {"activeMembers", 2},     {"totalMembers", 3},     {"liveMemberAvgProductivity", 0},
            {"pendingRequests", 0},   {"members", members}};
}

}  // namespace velmora
