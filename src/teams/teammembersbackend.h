#pragma once
// What the members screen asks of the product server: the member pages and the pending requests (both
// always from the server), the cache clearing after an approval, and the row and request actions. Every
// answer comes on the main thread.
#include "server/graphqlclient.h"
#include "server/teamoperations.h"
#include "teams/memberroleactions.h"
#include "teams/pendingrequests.h"
#include "teams/teamreply.h"

#include <QString>

#include <functional>

namespace velmora {

class TeamMembersBackend {
public:
    using PageHandler = std::function<void(const GraphQLResult<TeamMembersByIdQuery::Data>& result)>;
    using RequestsHandler = std::function<void(const GraphQLResult<GetPendingRequestToQuery::Data>& result)>;
    using ReplyHandler = std::function<void(const TeamReply& reply)>;

    virtual ~TeamMembersBackend() = default;

    virtual void fetchMembers(const TeamMembersByIdQuery& query, PageHandler handler) = 0;
    virtual void fetchPendingRequests(const GetPendingRequestToQuery& query, RequestsHandler handler) = 0;
    virtual void clearCache() = 0;

    // `action`: offerAdmin or offerOwnership.
    virtual void offerRole(MemberAction action, const QString& memberUserId, const QString& teamId,
                           ReplyHandler done) = 0;
    virtual void removeMember(const QString& teamId, const QString& membershipId, ReplyHandler done) = 0;
    // A join request is answered by its id, an offer by its team.
    virtual void answerRequest(PendingRequestKind kind, const PendingRequest& request, bool approve,
                               ReplyHandler done) = 0;
};

}  // namespace velmora
