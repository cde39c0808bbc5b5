#pragma once
// What threads other than the account service's read of the signed-in user: the user state, the ids the
// records carry and select by, the enterprise, the e-mail address and the access token. The service
// replaces the whole snapshot on every change; readers always see one consistent state.
//
// The sign-in itself (its token, generation and what became of it) is one record, SignInLedger's, kept beside
// the values. It is also where every channel reports that the server refused the token it handed out: the
// first refusal of the current token marks it refused (nothing more is sent with it) and reaches the listener
// once.
#include "foundation/signedinstate.h"
#include "server/accesstokensource.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace velmora {

struct UserSnapshotValues {
    UserState state = UserState::NoProfile;
    std::optional<QString> loggedInUserId;
    std::optional<QString> userId;
    std::optional<QString> enterpriseId;
    QString email;
    QString accessToken;

    bool operator==(const UserSnapshotValues&) const = default;
};

class UserSnapshot final : public SignedInState, public server::AccessTokenSource {
public:
    // `keepEnd`: the values sign out the user of a sign-in the server ended (see SignInLedger::store).
    void update(UserSnapshotValues values, bool keepEnd = false);
    UserSnapshotValues values() const;

    UserState userState() const override;
    std::optional<QString> loggedInUserId() const override;
    std::optional<QString> userId() const override;
    std::optional<QString> enterpriseId() const override;
    QString email() const;
    server::SignIn currentSignIn() const override;
    bool isCurrent(const server::SignIn& signIn) const override;
    void whenSignInEnds(const server::SignIn& signIn, std::weak_ptr<const void> call,
                        std::function<void()> cancel) override;
    std::uint64_t signInGeneration() const override;

    struct Refusal {
        QString token;
        // Set for an HTTP 401 (its body, maybe empty); none when the answer only may mean a refusal.
        std::optional<QByteArray> answer;
    };
    // Called on the reporting thread, outside the snapshot's lock; set to nothing before the listener goes.
    void setRefusalListener(std::function<void(const Refusal&)> listener);
    void tokenRefused(const QString& token, const QByteArray& answer) override;
    void tokenQuestioned(const QString& token) override;
    bool isRefused(const QString& token) const override;
    // The server has just handed `token` out for a sign-in: it is no longer held refused.
    void tokenIssued(const QString& token) { m_signIn.issued(token); }
    // The account service ends the sign-in of `token` (the current one): it is held refused from now on, if no
    // request has met a 401 with it yet. Nothing is told. False when it has ended already.
    bool endSignIn(const QString& token);
    // The sign-in of the stored `token` ended in an earlier run: the token is held refused from now on.
    void signInEndedEarlier(const QString& token) { m_signIn.endedEarlier(token); }
    // The account service ended the current sign-in.
    bool signInEnded() const;
    void actionRefused(const QString& token) override;
    // The sign-in ended, and a request meant to change something was refused, or not sent, with its token.
    bool endedSignInUndidAnAction() const;

private:
    std::shared_ptr<const UserSnapshotValues> current() const;
    void tell(const Refusal& refusal) const;

    mutable std::mutex m_mutex;
    std::shared_ptr<const UserSnapshotValues> m_values = std::make_shared<const UserSnapshotValues>();
    SignInLedger m_signIn;
    // Held while the listener runs, so that it is never replaced under a call.
    mutable std::mutex m_listenerMutex;
    std::function<void(const Refusal&)> m_listener;
};

}  // namespace velmora
