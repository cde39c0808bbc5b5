#pragma once
// Where REST requests find the signed-in user's access token (the sign-in reply's `jwt`). The account
// service owns the token and implements this; the framing asks anew for every request, on any thread.
// Every channel that sends the token (REST, GraphQL, the live channel) tells the same source when the
// server refuses it, and sends nothing more with a token the source holds refused.
#include <QByteArray>
#include <QString>

#include <mutex>
#include <optional>

namespace velmora::server {

class AccessTokenSource {
public:
    virtual ~AccessTokenSource() = default;
    // The current token; nothing while nobody is signed in. Safe to call from any thread.
    virtual std::optional<QString> accessToken() const = 0;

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
    void set(std::optional<QString> token)
    {
        std::lock_guard lock(m_mutex);
        m_token = std::move(token);
    }
    std::optional<QString> accessToken() const override
    {
        std::lock_guard lock(m_mutex);
        return m_token;
    }

private:
    mutable std::mutex m_mutex;
    std::optional<QString> m_token;
};

}  // namespace velmora::server
