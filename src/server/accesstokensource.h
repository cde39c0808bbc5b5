#pragma once
// Where REST requests find the signed-in user's access token (the sign-in reply's `jwt`). The account
// service owns the token and implements this; the framing asks anew for every request, on any thread.
#include <QString>

#include <mutex>
#include <optional>

namespace velmora::server {

class AccessTokenSource {
public:
    virtual ~AccessTokenSource() = default;
    // The current token; nothing while nobody is signed in. Safe to call from any thread.
    virtual std::optional<QString> accessToken() const = 0;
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
