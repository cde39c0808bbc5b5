#pragma once
// One call's completion, handed out once: to the answer, or to the end of the sign-in the request was made
// for, whichever comes first. Every client that sends the signed-in user's token (REST, GraphQL) ends its
// calls through it, so a call whose sign-in ended still ends for whoever waits on it, as cancelled, and
// nothing of its answer is used, and a call that waited before sending (for an address look-up, for the network
// thread) and ended meanwhile is never sent. A call made without the user's token belongs to no sign-in and
// always gets its answer.
#include "foundation/log.h"
#include "server/accesstokensource.h"

#include <atomic>
#include <functional>
#include <memory>

namespace velmora::server {

template <class Completion>
class PendingCall {
public:
    // Runs work on the thread the completion belongs on.
    using Post = std::function<void(std::function<void()>)>;
    using Cancel = std::function<void(Completion&)>;

    // `cancel` ends the call as cancelled: run through `post`, once, when the sign-in ends before the answer.
    static std::shared_ptr<PendingCall> start(Completion completion, SignIn signIn, AccessTokenSource& tokens,
                                              Post post, Cancel cancel)
    {
        auto call = std::shared_ptr<PendingCall>(new PendingCall(std::move(completion), std::move(signIn)));
        tokens.whenSignInEnds(call->m_signIn, call,
                              [weak = std::weak_ptr<PendingCall>(call), post = std::move(post),
                               cancel = std::move(cancel)] {
                                  const auto still = weak.lock();
                                  if (!still || !still->take())
                                      return;
                                  LOG_INFO("A request's sign-in ended before its answer; the call ends cancelled.");
                                  post([still, cancel] { cancel(still->m_completion); });
                              });
        return call;
    }

    // Asked just before the request goes out: false when the call has ended, or its sign-in has (the end is on
    // its way to the caller then). Such a request is not sent: the server would carry it out for a sign-in that
    // is over, with its token.
    bool maySend(const AccessTokenSource& tokens) const
    {
        if (!m_taken.load() && tokens.isCurrent(m_signIn))
            return true;
        LOG_INFO("A request's sign-in ended before it was sent; it is not sent.");
        return false;
    }

    // The answer came: false when the call has ended already (then nothing of it is used).
    bool takeAnswer()
    {
        if (take())
            return true;
        LOG_INFO("An answer came for a call that ended with its sign-in; it is dropped.");
        return false;
    }
    // Whether the answer is still its sign-in's. Asked once taken, before the answer's own refusal (if it is
    // one) ends the sign-in.
    bool isCurrent(const AccessTokenSource& tokens) const
    {
        if (tokens.isCurrent(m_signIn))
            return true;
        LOG_INFO("An answer came for a sign-in that has ended or changed since its request; it is dropped.");
        return false;
    }
    Completion& completion() { return m_completion; }

private:
    bool take() { return !m_taken.exchange(true); }

    PendingCall(Completion completion, SignIn signIn) : m_completion(std::move(completion)), m_signIn(std::move(signIn)) {}

    Completion m_completion;
    SignIn m_signIn;
    std::atomic<bool> m_taken{false};
};

// The sign-in a request carrying `token` was made for: the current one when it is its token, else nobody's.
inline SignIn signInOf(const QString& token, const SignIn& current)
{
    if (token.isEmpty() || token != current.token)
        return SignIn{};
    return current;
}

}  // namespace velmora::server
