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

void UserSnapshot::setRefusalListener(std::function<void(const Refusal&)> listener)
{
    std::lock_guard lock(m_listenerMutex);
    m_listener = std::move(listener);
}

void UserSnapshot::tell(const Refusal& refusal) const
{
    std::lock_guard lock(m_listenerMutex);
    if (m_listener)
        m_listener(refusal);
}

void UserSnapshot::tokenRefused(const QString& token, const QByteArray& answer) const
{
    {
        std::lock_guard lock(m_mutex);
        // An older token's late answer, or a refusal already told.
        if (token.isEmpty() || token != m_values->accessToken || token == m_refusedToken)
            return;
        m_refusedToken = token;
    }
    tell(Refusal{token, answer});
}

void UserSnapshot::tokenQuestioned(const QString& token) const
{
    {
        std::lock_guard lock(m_mutex);
        if (token.isEmpty() || token != m_values->accessToken || token == m_refusedToken)
            return;
    }
    tell(Refusal{token, std::nullopt});
}

void UserSnapshot::actionRefused(const QString& token) const
{
    std::lock_guard lock(m_mutex);
    m_actionRefusedToken = token;
}

bool UserSnapshot::refusedAnActionWith(const QString& token) const
{
    std::lock_guard lock(m_mutex);
    return !token.isEmpty() && token == m_actionRefusedToken;
}

bool UserSnapshot::isRefused(const QString& token) const
{
    std::lock_guard lock(m_mutex);
    return !token.isEmpty() && token == m_refusedToken;
}

}  // namespace velmora
