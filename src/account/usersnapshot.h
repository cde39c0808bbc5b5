#pragma once
// What threads other than the account service's read of the signed-in user: the user state, the ids the
// records carry and select by, the enterprise, the e-mail address and the access token. The service
// replaces the whole snapshot on every change; readers always see one consistent state.
#include "foundation/signedinstate.h"
#include "server/accesstokensource.h"

#include <QString>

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
    void update(UserSnapshotValues values);
    UserSnapshotValues values() const;

    UserState userState() const override;
    std::optional<QString> loggedInUserId() const override;
    std::optional<QString> userId() const override;
    std::optional<QString> enterpriseId() const override;
    QString email() const;
    // Nothing while no token is held.
    std::optional<QString> accessToken() const override;

private:
    std::shared_ptr<const UserSnapshotValues> current() const;

    mutable std::mutex m_mutex;
    std::shared_ptr<const UserSnapshotValues> m_values = std::make_shared<const UserSnapshotValues>();
};

}  // namespace velmora
