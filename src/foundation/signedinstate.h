#pragma once
// Who is signed in, as the records and the tracker need to know it. The account service implements it;
// until it has started, nobody is signed in.
#include "foundation/enums.h"
#include "foundation/signinledger.h"

#include <QString>
#include <cstdint>
#include <mutex>
#include <optional>

namespace velmora {

class SignedInState {
public:
    virtual ~SignedInState() = default;
    virtual UserState userState() const = 0;
    // LOGGED_IN_USER_USER_ID, the stored user: copied into the userID of rows saved from now on, and the
    // user whose rows every record filter selects, in every user state; absent: rows without a user.
    virtual std::optional<QString> loggedInUserId() const = 0;
    // USER_ID: the last signed-in user, who is given the rows recorded before any sign-in.
    virtual std::optional<QString> userId() const = 0;
    // The signed-in user's enterprise, if any.
    virtual std::optional<QString> enterpriseId() const = 0;
    // Changes at every sign-in, Sign Out and ended sign-in, and at nothing else: what was begun for one sign-in
    // (a request, a screen's record, an upload) compares it to tell whether that sign-in is still the current one.
    virtual std::uint64_t signInGeneration() const = 0;

    bool isAuthorized() const { return userState() == UserState::Authorized; }
};

class NobodySignedIn final : public SignedInState {
public:
    UserState userState() const override { return UserState::NoProfile; }
    std::optional<QString> loggedInUserId() const override { return std::nullopt; }
    std::optional<QString> userId() const override { return std::nullopt; }
    std::optional<QString> enterpriseId() const override { return std::nullopt; }
    std::uint64_t signInGeneration() const override { return 0; }
};

// A state that tests (and only tests) set to anything; its generation moves by the program's own rule.
class SettableSignedInState final : public SignedInState {
public:
    void set(UserState state, std::optional<QString> userId = std::nullopt,
             std::optional<QString> enterpriseId = std::nullopt)
    {
        {
            std::lock_guard lock(m_mutex);
            m_state = state;
            m_userId = userId;
            m_enterpriseId = std::move(enterpriseId);
        }
        m_ledger.store(userId, QString());
    }
    UserState userState() const override { std::lock_guard lock(m_mutex); return m_state; }
    std::optional<QString> loggedInUserId() const override { std::lock_guard lock(m_mutex); return m_userId; }
    std::optional<QString> userId() const override { std::lock_guard lock(m_mutex); return m_userId; }
    std::optional<QString> enterpriseId() const override { std::lock_guard lock(m_mutex); return m_enterpriseId; }
    std::uint64_t signInGeneration() const override { return m_ledger.generation(); }

private:
    mutable std::mutex m_mutex;
    UserState m_state = UserState::NoProfile;
    std::optional<QString> m_userId;
    std::optional<QString> m_enterpriseId;
    SignInLedger m_ledger;
};

}  // namespace velmora
