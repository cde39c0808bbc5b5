/*
 * Builds the authenticated post for one page and brings its result back to the caller's queue.
 * send() checks the token, then gives the REST client a handler that turns a body or an error into
 * the completion's two arguments. The completion is passed to the home executor rather than called
 * in the handler.
 */
#include "teams/rankedmembersrequester.h"

#include "foundation/executor.h"
#include "foundation/log.h"
#include "server/accesstokensource.h"
#include "server/connectionfailure.h"
#include "server/restclient.h"

#include <QJsonDocument>

namespace velmora {

RankedMembersRequester::RankedMembersRequester(const server::RestClient& client, const server::AccessTokenSource& tokens,
                                               Executor& home)
    : m_client(client), m_tokens(tokens), m_home(home)
{
}

bool RankedMembersRequester::send(const RankedMemberPages::Request& request, Completion completion) const
{
    const auto token = m_tokens.accessToken();
    // An empty token counts as missing; otherwise the header would say Bearer with nothing after
    // it.
    if (!token || token->isEmpty()) {
        LOG_ERROR("No user details are present in cache so not executing authenticated post call...");
        return false;
    }
    LOG_DEBUG(QStringLiteral("Loading paginated members in forward direction: true - ") +
              QString::fromUtf8(request.body()));
    const server::HeaderList headers{{"Authorization", "Bearer " + token->toUtf8()}};
    const auto url = server::serverUrl(server::ServerSettings(m_client.defaults()), kRankedMembersPath);
    // The handler captures the executor's address and not this, so it uses no member of the
    // requester when it runs later; the executor must still be alive then.
    Executor* home = &m_home;
    m_client.executeSyncHTTPCall(
        url, server::Origin::background, true, headers, request.parameters(),
        [home, completion = std::move(completion)](std::optional<QByteArray> body, std::optional<server::RestError> error) {
            QVariant answer;
            std::optional<QString> failure;
            // With neither a body nor an error the general text is used, so a missing body is
            // always reported as a failure. A body that is not JSON sets no failure, so the caller
            // has to check the answer itself.
            if (body)
                answer = QJsonDocument::fromJson(*body).toVariant();
            else
                failure = error ? server::userText(*error) : QStringLiteral("Failed. Please try again.");
            home->async([completion, answer = std::move(answer), failure = std::move(failure)] {
                completion(answer, failure);
            });
        });
    return true;
}

}  // namespace velmora
