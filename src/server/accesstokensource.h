#pragma once
// Where requests find the signed-in user's access token (the sign-in reply's `jwt`) and the sign-in it belongs
// to. The account service owns the token and implements this; the framing asks anew for every request, on any
// thread. Every channel that sends the token (REST, GraphQL, the live channel) tells the same source when the
// server refuses it, and sends nothing more with a token the source holds refused.
//
// Whatever is begun with the token (a request, a connection) notes the sign-in it was begun for, and asks
// `isCurrent` before anything of its answer is used: one check, wherever the answer comes in.
#include "foundation/signinledger.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace velmora::server {

using velmora::SignIn;

class AccessTokenSource {
public:
    virtual ~AccessTokenSource() = default;
    // The current sign-in: its token (empty while nobody is signed in) and its generation, read together.
    // Any thread.
    virtual SignIn currentSignIn() const = 0;
    // The current token; nothing while nobody is signed in. Any thread.
    std::optional<QString> accessToken() const
    {
        QString token = currentSignIn().token;
        if (token.isEmpty())
            return std::nullopt;
        return token;
    }
    // Whether what was begun for `signIn` still belongs to the current sign-in (what was begun without a
    // token belongs to every one). Any thread.
    virtual bool isCurrent(const SignIn& signIn) const
    {
        return signIn.token.isEmpty() || signIn.generation == currentSignIn().generation;
    }
    // `cancel` runs once, on whichever thread ends it, when the sign-in `signIn` was begun for ends or changes
    // while `call` still exists: the call then ends for its caller as cancelled. Any thread.
    virtual void whenSignInEnds(const SignIn& signIn, std::weak_ptr<const void> call,
                                std::function<void()> cancel)
    {
        Q_UNUSED(signIn);
        Q_UNUSED(call);
        Q_UNUSED(cancel);
    }

    // An HTTP 401 answered a request that carried `token`; `answer` is its body. Any thread.
    virtual void tokenRefused(const QString& token, const QByteArray& answer)
    {
        Q_UNUSED(token);
        Q_UNUSED(answer);
    }
    // A change the user asked for (a purchase, a team's change, the profile's edits) carried `token` and met
    // its refusal, or was not sent as it was refused: it was not carried out. Told before the refusal itself
    // when it meets it. Never told for what the program sends on its own. Any thread.
    virtual void actionRefused(const QString& token) { Q_UNUSED(token); }
    // An answer that may mean the server no longer takes `token` (the live channel's "unauthorized"): the
    // source finds out. Any thread.
    virtual void tokenQuestioned(const QString& token) { Q_UNUSED(token); }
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
    SignIn currentSignIn() const override { return {}; }
};

// A source that tests (and only tests) set to anything. It keeps its sign-in by the program's own rules:
// another token, or another user, is another sign-in, and a refusal ends it.
class SettableAccessTokenSource final : public AccessTokenSource {
public:
    // `user`: whose token it is; by default one user holds every token set.
    void set(std::optional<QString> token, std::optional<QString> user = std::nullopt)
    {
        if (!user && token)
            user = QStringLiteral("signed-in user");
        m_ledger.store(user, token.value_or(QString()));
    }
    SignIn currentSignIn() const override { return m_ledger.current(); }
    bool isCurrent(const SignIn& signIn) const override { return m_ledger.isCurrent(signIn); }
    void whenSignInEnds(const SignIn& signIn, std::weak_ptr<const void> call,
                        std::function<void()> cancel) override
    {
        m_ledger.whenEnds(signIn, std::move(call), std::move(cancel));
    }
    void tokenRefused(const QString& token, const QByteArray&) override { m_ledger.refuse(token); }
    bool isRefused(const QString& token) const override { return m_ledger.isRefused(token); }

private:
    SignInLedger m_ledger;
};

}  // namespace velmora::server
