#pragma once
// Asks the product server for best times: a team's, or the signed-in user's own for an empty team id.
// One status-checked POST with the Bearer token; nothing stored, nothing retried. The completion runs exactly
// once: on the network thread for a sent request, before the call returns when nothing could be sent.
#include "server/besttimesresponse.h"

#include <QString>

#include <functional>
#include <optional>

namespace velmora {
class SignedInState;
}

namespace velmora::server {

class AccessTokenSource;
class RestClient;

// The completion's message when nobody is signed in (no token, or no user id for the user's own times).
inline const QString kSignInForBestTimes = QStringLiteral("Sign in to see best times.");

class BestTimesHelper {
public:
    // reply: the decoded answer, whether its `success` is true or not; nothing when the request failed or the
    // answer is not a best-times reply. message: the answer's own message when `success` is false, the
    // failure's sentence when the request failed, nothing otherwise.
    using Completion = std::function<void(std::optional<BestTimesResponse> reply, std::optional<QString> message)>;

    // Everything given must outlive the helper.
    BestTimesHelper(const RestClient& client, const AccessTokenSource& tokens, const SignedInState& signedIn);

    // POST "/best-time-team" {"teamId"}, or "/best-time" {"userId": USER_ID} when `teamID` is empty.
    void getBestTimesFor(const QString& teamID, Completion completion) const;

private:
    const RestClient& m_client;
    const AccessTokenSource& m_tokens;
    const SignedInState& m_signedIn;
};

}  // namespace velmora::server
