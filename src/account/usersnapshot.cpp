#include "account/usersnapshot.h"

namespace velmora {

void UserSnapshot::update(UserSnapshotValues values, bool keepEnd)
{
    auto next = std::make_shared<const UserSnapshotValues>(std::move(values));
    {
        std::lock_guard lock(m_mutex);
        m_values = next;
    }
    // After the values: a call cancelled by the change finds the next sign-in's values in place.
    m_signIn.store(next->loggedInUserId, next->accessToken, keepEnd);
}

std::shared_ptr<const UserSnapshotValues> UserSnapshot::current() const
{
    std::lock_guard lock(m_mutex);
    return m_values;
}

UserSnapshotValues UserSnapshot::values() const { return *current(); }

UserState UserSnapshot::userState() const { return current()->state; }

std::optional<QString> UserSnapshot::loggedInUserId() const { return current()->loggedInUserId; }

std::optional<QString> UserSnapshot::userId() const { return current()->userId; }

std::optional<QString> UserSnapshot::enterpriseId() const { return current()->enterpriseId; }

QString UserSnapshot::email() const { return current()->email; }

server::SignIn UserSnapshot::currentSignIn() const { return m_signIn.current(); }

bool UserSnapshot::isCurrent(const server::SignIn& signIn) const { return m_signIn.isCurrent(signIn); }

void UserSnapshot::whenSignInEnds(const server::SignIn& signIn, std::weak_ptr<const void> call,
                                  std::function<void()> cancel)
{
    m_signIn.whenEnds(signIn, std::move(call), std::move(cancel));
}

std::uint64_t UserSnapshot::signInGeneration() const { return m_signIn.generation(); }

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

void UserSnapshot::tokenRefused(const QString& token, const QByteArray& answer)
{
    // An older token's late answer, or a refusal already told, ends nothing.
    if (m_signIn.refuse(token))
        tell(Refusal{token, answer});
}

bool UserSnapshot::endSignIn(const QString& token) { return m_signIn.end(token); }

bool UserSnapshot::signInEnded() const { return m_signIn.hasEnded(); }

void UserSnapshot::tokenQuestioned(const QString& token)
{
    if (m_signIn.question(token))
        tell(Refusal{token, std::nullopt});
}

void UserSnapshot::actionRefused(const QString& token) { m_signIn.actionRefused(token); }

bool UserSnapshot::endedSignInUndidAnAction() const { return m_signIn.endedUndoingAnAction(); }

bool UserSnapshot::isRefused(const QString& token) const { return m_signIn.isRefused(token); }

}  // namespace velmora
