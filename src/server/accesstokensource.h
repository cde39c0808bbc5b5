#pragma once
// Where REST requests find the signed-in user's access token (the sign-in reply's `jwt`). The account
// service owns the token and implements this; the framing asks anew for every request, on any thread.
// Every channel that sends the token (REST, GraphQL, the live channel) tells the same source when the
// server refuses it, and sends nothing more with a token the source holds refused.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>

namespace velmora::server {

// The token a request goes with, and the sign-in it belongs to: an answer that comes back when the generation
// has moved on was asked for a sign-in that has ended or changed since.
struct SignIn {
    QString token;  // empty while nobody is signed in
    std::uint64_t generation = 0;
};

class AccessTokenSource {
public:
    virtual ~AccessTokenSource() = default;
    // The current token; nothing while nobody is signed in. Safe to call from any thread.
    virtual std::optional<QString> accessToken() const = 0;
    // The token and its generation, read together. Any thread.
    virtual SignIn currentSignIn() const { return SignIn{accessToken().value_or(QString()), signInGeneration()}; }
    // Changes at every sign-in, Sign Out and ended sign-in (SignedInState's). Any thread.
    virtual std::uint64_t signInGeneration() const { return 0; }

    // An HTTP 401 answered a request that carried `token`; `answer` is its body. Any thread.
    virtual void tokenRefused(const QString& token, const QByteArray& answer) const
    {
        Q_UNUSED(token);
        Q_UNUSED(answer);
    }
    // A request meant to change something on the server (a purchase, a team, the profile) carried `token`
    // and met its refusal, or was not sent as it was refused: it was not carried out. Told before the
    // refusal itself. Any thread.
    virtual void actionRefused(const QString& token) const { Q_UNUSED(token); }
    // An answer that may mean the server no longer takes `token` (GraphQL's "Forbidden", the live channel's
    // "unauthorized"): the source finds out. Any thread.
    virtual void tokenQuestioned(const QString& token) const { Q_UNUSED(token); }
    // The server refused `token`: nothing is sent with it any more. Any thread.
    virtual bool isRefused(const QString& token) const
    {
        Q_UNUSED(token);
        return false;
    }
};

// Nobody is signed in: requests go without "Authorization".
class NoAccessToken final : public AccessTokenSource {
public:
    std::optional<QString> accessToken() const override { return std::nullopt; }
};

// A source that tests (and only tests) set to anything.
class SettableAccessTokenSource final : public AccessTokenSource {
public:
    // A different token is another sign-in.
    void set(std::optional<QString> token)
    {
        std::lock_guard lock(m_mutex);
        if (token != m_token)
            ++m_generation;
        m_token = std::move(token);
    }
    std::optional<QString> accessToken() const override
    {
        std::lock_guard lock(m_mutex);
        return m_token;
    }
    SignIn currentSignIn() const override
    {
        std::lock_guard lock(m_mutex);
        return SignIn{m_token.value_or(QString()), m_generation};
    }
    std::uint64_t signInGeneration() const override
    {
        std::lock_guard lock(m_mutex);
        return m_generation;
    }

private:
    mutable std::mutex m_mutex;
    std::optional<QString> m_token;
    std::uint64_t m_generation = 0;
};

}  // namespace velmora::server
