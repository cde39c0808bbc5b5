#pragma once
// Sends one page request of a public team's ranked members: a status-checked POST with the Bearer token,
// its answer read as JSON and handed to the home queue (the main queue) before the caller sees it.
#include "teams/rankedmemberpages.h"

#include <QVariant>

#include <functional>
#include <optional>

namespace velmora {

class Executor;

namespace server {
class AccessTokenSource;
class RestClient;
}  // namespace server

inline const QString kRankedMembersPath = QStringLiteral("get-ranked-public-team-members-new");

class RankedMembersRequester {
public:
    // answer: the decoded body (an invalid QVariant when it is not JSON); error: why there is no body.
    using Completion = std::function<void(QVariant answer, std::optional<QString> error)>;

    // Everything given must outlive the requester.
    RankedMembersRequester(const server::RestClient& client, const server::AccessTokenSource& tokens, Executor& home);

    // False, with an error line and without calling `completion`, when nobody is signed in.
    bool send(const RankedMemberPages::Request& request, Completion completion) const;

private:
    const server::RestClient& m_client;
    const server::AccessTokenSource& m_tokens;
    Executor& m_home;
};

}  // namespace velmora
