/*
 * Forwards the members screen's calls: reads go to the GraphQL client, role offers, removals and
 * answers to the team requests. The client is looked up at each call and not kept. The caller's
 * handler is moved on unchanged, and the team requests also get m_receiver, which ties their
 * answers to this object's life.
 */
#include "teams/serverteammembersbackend.h"

#include "teams/teamrequests.h"

namespace velmora {

void ServerTeamMembersBackend::fetchMembers(const TeamMembersByIdQuery& query, PageHandler handler)
{
    m_graphQL().fetch(query, CachePolicy::ServerOnly, std::move(handler));
}

void ServerTeamMembersBackend::fetchPendingRequests(const GetPendingRequestToQuery& query, RequestsHandler handler)
{
    m_graphQL().fetch(query, CachePolicy::ServerOnly, std::move(handler));
}

void ServerTeamMembersBackend::clearCache() { m_graphQL().clearCache(); }

void ServerTeamMembersBackend::offerRole(MemberAction action, const QString& memberUserId, const QString& teamId,
                                         ReplyHandler done)
{
    // Only offerOwnership is told apart: any other action, remove included, goes out as an admin
    // offer, so callers must pass one of the two offers.
    if (action == MemberAction::offerOwnership)
        m_requests.offerOwnership(memberUserId, teamId, &m_receiver, std::move(done));
    else
        m_requests.offerAdminRole(memberUserId, teamId, &m_receiver, std::move(done));
}

// Takes the team first and then a membership id, while offerRole() takes a user id first; all are
// plain texts, so a swap would compile unnoticed.
void ServerTeamMembersBackend::removeMember(const QString& teamId, const QString& membershipId, ReplyHandler done)
{
    m_requests.removeMember(teamId, membershipId, &m_receiver, std::move(done));
}

void ServerTeamMembersBackend::answerRequest(PendingRequestKind kind, const PendingRequest& request, bool approve,
                                             ReplyHandler done)
{
    const RequestAnswer answer = approve ? RequestAnswer::approve : RequestAnswer::decline;
    const auto team = request.team();
    // A request without a team gives an empty id. Only the two offers use it, as a join request is
    // answered by its own id.
    const QString teamId = team ? team->id() : QString();
    switch (kind) {
    case PendingRequestKind::join:
        return m_requests.answerJoinRequest(answer, request.id(), &m_receiver, std::move(done));
    case PendingRequestKind::adminOffer:
        return m_requests.answerAdminOffer(answer, teamId, &m_receiver, std::move(done));
    case PendingRequestKind::ownerOffer:
        return m_requests.answerOwnerOffer(answer, teamId, &m_receiver, std::move(done));
    }
}

}  // namespace velmora
