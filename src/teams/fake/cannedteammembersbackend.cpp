/*
 * Every fetch or action records what was asked, builds its whole result inside the call and passes
 * the delivery to answer(), which queues it on the main queue or parks it in `held`. Handlers
 * therefore run later than the call that took them, in the order the answers were made. Because
 * the result is fixed at call time, changing `members`, `requests` or `reply` afterwards alters
 * later answers, not those already waiting. The sample builders at the end supply data to fill
 * those fields with.
 */
#include "teams/fake/cannedteammembersbackend.h"

#include "foundation/executor.h"

namespace velmora {

void CannedTeamMembersBackend::answer(std::function<void()> step)
{
    // The flag is read once per answer, when the answer is made. Clearing `hold` does not send
    // what is already parked; releaseHeld() does that.
    if (hold)
        held.push_back(std::move(step));
    else
        mainQueue().async(std::move(step));
}

void CannedTeamMembersBackend::releaseHeld()
{
    // The exchange empties `held` before anything is queued, so a second call cannot send an
    // answer twice. `hold` keeps its value: while it stays true, answers made after the release
    // are parked again.
    for (auto& step : std::exchange(held, {}))
        mainQueue().async(std::move(step));
}

void CannedTeamMembersBackend::fetchMembers(const TeamMembersByIdQuery& query, PageHandler handler)
{
    memberFetches.push_back(query);
    GraphQLResult<TeamMembersByIdQuery::Data> result;
    // Checked before the lookup because operator[] on this hash would insert an empty team for an
    // unknown id. A known team with no members succeeds with an empty page.
    if (members.contains(query.teamID)) {
        const auto& all = members[query.teamID];
        // A missing start means 0, a missing limit means the whole list, and negative values count
        // as 0. With 60 members, start 50 and limit 20 give the ten at indexes 50 to 59; a start
        // past the end gives an empty page, not an error.
        const std::size_t start = std::size_t(std::max(0, query.start.value_or(0)));
        const std::size_t limit = std::size_t(std::max(0, query.limit.value_or(int(all.size()))));
        RecordList<TeamMember> page{std::in_place};
        for (std::size_t i = start; i < all.size() && i < start + limit; ++i)
            page->push_back(all[i]);
        result.data.emplace(TeamWithMembers(query.teamID, page));
    } else {
        result.error = QStringLiteral("The members could not be loaded.");
    }
    answer([handler = std::move(handler), result] { handler(result); });
}

void CannedTeamMembersBackend::fetchPendingRequests(const GetPendingRequestToQuery& query, RequestsHandler handler)
{
    requestFetches.push_back(query);
    RecordList<PendingRequest> list{std::in_place};
    // value() gives an empty list for a type that was never filled, so that query succeeds with no
    // requests, whereas an unknown team in fetchMembers fails.
    for (const auto& request : requests.value(query.type))
        list->push_back(request);
    GraphQLResult<GetPendingRequestToQuery::Data> result;
    result.data.emplace(list);
    answer([handler = std::move(handler), result] { handler(result); });
}

void CannedTeamMembersBackend::offerRole(MemberAction action, const QString& memberUserId, const QString& teamId,
                                         ReplyHandler done)
{
    actions.append(QStringList{action == MemberAction::offerAdmin ? QStringLiteral("offerAdmin")
                                                                  : QStringLiteral("offerOwnership"),
                               memberUserId, teamId}
                       .join(QLatin1Char(' ')));
    // Copies the reply into the step, so the delivery needs nothing from this object and keeps the
    // reply as it was when the action was asked.
    answer([done = std::move(done), reply = reply] { done(reply); });
}

void CannedTeamMembersBackend::removeMember(const QString& teamId, const QString& membershipId, ReplyHandler done)
{
    actions.append(QStringLiteral("remove ") + teamId + QLatin1Char(' ') + membershipId);
    answer([done = std::move(done), reply = reply] { done(reply); });
}

void CannedTeamMembersBackend::answerRequest(PendingRequestKind kind, const PendingRequest& request, bool approve,
                                             ReplyHandler done)
{
    const auto team = request.team();
    // A request without a team still yields four parts, the last one empty, so its entry ends with
    // a space.
    actions.append(QStringList{approve ? QStringLiteral("approve") : QStringLiteral("decline"), requestTypeName(kind),
                               request.id(), team ? team->id() : QString()}
                       .join(QLatin1Char(' ')));
    answer([done = std::move(done), reply = reply] { done(reply); });
}

TeamMember CannedTeamMembersBackend::sampleMember(const QString& id, const QString& name, const QString& type,
                                                  bool adminOffered)
{
    // The user id is derived from the membership id, "m03" giving "user-m03", so `actions` shows
    // which of the two a caller passed.
    return TeamMember(id, ENUM_MEMBER_TYPE::fromRawValue(type), QStringLiteral("0"), QStringLiteral("0"), 0.0, adminOffered, false,
                      SelectedUser(QStringLiteral("user-") + id, name));
}

PendingRequest CannedTeamMembersBackend::sampleRequest(const QString& id, const QString& name, const QString& teamId)
{
    return PendingRequest(id, PendingRequest::RequestedBy(QStringLiteral("user-") + id, name),
                          PendingRequest::Team(teamId));
}

std::vector<TeamMember> CannedTeamMembersBackend::sampleMembers(int count)
{
    std::vector<TeamMember> list;
    for (int n = 1; n <= count; ++n) {
        // Pads to two digits: 3 gives "m03", while 100 gives "m100". A count of zero or less skips
        // the loop and returns an empty list.
        const QString id = QStringLiteral("m%1").arg(n, 2, 10, QLatin1Char('0'));
        if (n == 1)
            list.push_back(sampleMember(id, QStringLiteral("Ada Owner"), QStringLiteral("owner")));
        else if (n == 2)
            list.push_back(sampleMember(id, QStringLiteral("Ben Admin"), QStringLiteral("admin")));
        else
            list.push_back(sampleMember(id, QStringLiteral("Member %1").arg(n, 2, 10, QLatin1Char('0')),
                                        QStringLiteral("member")));
    }
    return list;
}

}  // namespace velmora
