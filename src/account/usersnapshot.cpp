#include "account/usersnapshot.h"

namespace velmora {

void UserSnapshot::update(UserSnapshotValues values)
{
    auto next = std::make_shared<const UserSnapshotValues>(std::move(values));
    std::lock_guard lock(m_mutex);
    m_values.swap(next);
}

std::shared_ptr<const UserSnapshotValues> UserSnapshot::current() const
{
    std::lock_guard lock(m_mutex);
    return m_values;
}

UserSnapshotValues UserSnapshot::values() const { return *current(); }

UserState UserSnapshot::userState() const
{
    std::lock_guard lock(m_mutex);
    return m_values->state;
}

std::optional<QString> UserSnapshot::loggedInUserId() const { return current()->loggedInUserId; }

std::optional<QString> UserSnapshot::userId() const { return current()->userId; }

std::optional<QString> UserSnapshot::enterpriseId() const { return current()->enterpriseId; }

QString UserSnapshot::email() const { return current()->email; }

std::optional<QString> UserSnapshot::accessToken() const
{
    const auto values = current();
    if (values->accessToken.isEmpty())
        return std::nullopt;
    return values->accessToken;
}

}  // namespace velmora
