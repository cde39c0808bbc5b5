#include "account/usersnapshot.h"

namespace velmora {

void UserSnapshot::update(UserSnapshotValues values)
{
    auto next = std::make_shared<const UserSnapshotValues>(std::move(values));
    std::lock_guard lock(m_mutex);
    // The token read at start continues the stored user's sign-in; any other change of token, or of the
    // stored user, is a sign-in, a Sign Out or an ended sign-in.
    const bool tokenChanged = !m_values->accessToken.isEmpty() && next->accessToken != m_values->accessToken;
    if (tokenChanged || next->loggedInUserId != m_values->loggedInUserId)
        ++m_generation;
    if (!next->accessToken.isEmpty() && next->accessToken != m_endedToken)
        m_endedToken.clear();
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

server::SignIn UserSnapshot::currentSignIn() const
{
    std::lock_guard lock(m_mutex);
    return server::SignIn{m_values->accessToken, m_generation};
}

std::uint64_t UserSnapshot::signInGeneration() const
{
    std::lock_guard lock(m_mutex);
    return m_generation;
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
        if (!markRefused(token))
            return;
    }
    tell(Refusal{token, answer});
}

bool UserSnapshot::markRefused(const QString& token) const
{
    if (token.isEmpty() || token != m_values->accessToken || token == m_refusedToken)
        return false;
    m_refusedToken = token;
    ++m_generation;
    return true;
}

bool UserSnapshot::endSignIn(const QString& token)
{
    std::lock_guard lock(m_mutex);
    if (token.isEmpty() || token != m_values->accessToken || token == m_endedToken)
        return false;
    markRefused(token);
    m_endedToken = token;
    return true;
}

bool UserSnapshot::signInEnded() const
{
    std::lock_guard lock(m_mutex);
    return !m_endedToken.isEmpty();
}

void UserSnapshot::tokenQuestioned(const QString& token) const
{
    {
        std::lock_guard lock(m_mutex);
        // A refusal already told, or a question already asked.
        if (token.isEmpty() || token != m_values->accessToken || token == m_refusedToken || token == m_questionedToken)
            return;
        m_questionedToken = token;
    }
    tell(Refusal{token, std::nullopt});
}

void UserSnapshot::actionRefused(const QString& token) const
{
    std::lock_guard lock(m_mutex);
    m_actionRefusedToken = token;
}

bool UserSnapshot::endedSignInUndidAnAction() const
{
    std::lock_guard lock(m_mutex);
    return !m_endedToken.isEmpty() && m_endedToken == m_actionRefusedToken;
}

bool UserSnapshot::isRefused(const QString& token) const
{
    std::lock_guard lock(m_mutex);
    return !token.isEmpty() && token == m_refusedToken;
}

}  // namespace velmora
