/*
 * Guards one sign-in record with a mutex and moves its generation on in store(), refuse() and
 * end(). Those three change the record under the lock, carry the waiting callbacks out in a local
 * vector and run them once the lock is gone, so a callback may call the ledger again without
 * deadlocking on the non-recursive mutex. A caller takes a snapshot from current() and hands it
 * back to isCurrent() or whenEnds(), where its generation tells whether it still fits. Refused
 * tokens sit in a set beside the record, so they outlast it.
 */
#include "foundation/signinledger.h"

#include <algorithm>

namespace velmora {

void SignInLedger::store(const std::optional<QString>& user, const QString& token, bool keepEnd)
{
    Cancels cancels;
    {
        std::lock_guard lock(m_mutex);
        // Filling in an empty token for the same user is no change: generation 4 with no token,
        // given "x", stays 4 and keeps its flags. Going from "x" to "y", or to empty, makes it 5.
        const bool tokenChanged = !m_record.token.isEmpty() && token != m_record.token;
        if (tokenChanged || user != m_record.user) {
            const Record before = m_record;
            // Has to run before the new Record is built, which takes the m_lastGeneration raised
            // here.
            cancels = moveOn();
            m_record = Record{user, token, m_lastGeneration};
            // Signing the user out may take more than one step (the token goes after the user, say).
            if ((keepEnd || before.leftByEnd) && before.ended && !user) {
                m_record.ended = true;
                m_record.actionRefused = before.actionRefused;
                // Lets the next signed-out store() carry the end along even when it is called
                // without keepEnd.
                m_record.leftByEnd = true;
            }
        } else {
            m_record.token = token;
        }
    }
    run(cancels);
}

SignInLedger::Cancels SignInLedger::moveOn()
{
    m_record.generation = ++m_lastGeneration;
    Cancels cancels;
    for (Waiting& waiting : m_waiting) {
        if (!waiting.call.expired())
            cancels.push_back(std::move(waiting.cancel));
    }
    // The callbacks were moved out above, so emptying the list keeps any of them from running for
    // a second generation.
    m_waiting.clear();
    return cancels;
}

void SignInLedger::run(const Cancels& cancels)
{
    for (const auto& cancel : cancels)
        cancel();
}

SignIn SignInLedger::current() const
{
    std::lock_guard lock(m_mutex);
    return SignIn{m_record.token, m_record.generation};
}

std::uint64_t SignInLedger::generation() const
{
    std::lock_guard lock(m_mutex);
    return m_record.generation;
}

bool SignInLedger::isCurrent(const SignIn& signIn) const
{
    if (signIn.token.isEmpty())
        return true;
    std::lock_guard lock(m_mutex);
    return signIn.generation == m_record.generation;
}

void SignInLedger::whenEnds(const SignIn& signIn, std::weak_ptr<const void> call, std::function<void()> cancel)
{
    if (signIn.token.isEmpty() || !cancel)
        return;
    {
        std::lock_guard lock(m_mutex);
        // The check and the push share one lock, so the generation cannot move between them:
        // either moveOn() finds the entry, or the callback runs below.
        if (signIn.generation == m_record.generation) {
            // Calls that answered leave their places to the next ones.
            std::erase_if(m_waiting, [](const Waiting& waiting) { return waiting.call.expired(); });
            m_waiting.push_back(Waiting{signIn.generation, std::move(call), std::move(cancel)});
            return;
        }
    }
    if (!call.expired())
        cancel();
}

bool SignInLedger::refuse(const QString& token)
{
    Cancels cancels;
    {
        std::lock_guard lock(m_mutex);
        if (!holds(token) || m_record.refused)
            return false;
        m_record.refused = true;
        m_refusedTokens.insert(token);
        // The record keeps its token here, so a later end() still matches it.
        cancels = moveOn();
    }
    run(cancels);
    return true;
}

bool SignInLedger::question(const QString& token)
{
    std::lock_guard lock(m_mutex);
    if (!holds(token) || m_record.refused || m_record.questioned)
        return false;
    m_record.questioned = true;
    return true;
}

bool SignInLedger::end(const QString& token)
{
    Cancels cancels;
    {
        std::lock_guard lock(m_mutex);
        if (!holds(token) || m_record.ended)
            return false;
        m_record.ended = true;
        // A refuse() before this has already moved the generation, say from 4 to 5; end() then
        // leaves it at 5 and only marks the end.
        if (!m_record.refused) {
            m_record.refused = true;
            m_refusedTokens.insert(token);
            cancels = moveOn();
        }
    }
    run(cancels);
    return true;
}

void SignInLedger::actionRefused(const QString& token)
{
    std::lock_guard lock(m_mutex);
    if (holds(token))
        m_record.actionRefused = true;
}

void SignInLedger::endedEarlier(const QString& token)
{
    std::lock_guard lock(m_mutex);
    if (!token.isEmpty())
        m_refusedTokens.insert(token);
}

void SignInLedger::issued(const QString& token)
{
    std::lock_guard lock(m_mutex);
    m_refusedTokens.remove(token);
}

bool SignInLedger::isRefused(const QString& token) const
{
    std::lock_guard lock(m_mutex);
    return !token.isEmpty() && m_refusedTokens.contains(token);
}

bool SignInLedger::hasEnded() const
{
    std::lock_guard lock(m_mutex);
    return m_record.ended;
}

bool SignInLedger::endedUndoingAnAction() const
{
    std::lock_guard lock(m_mutex);
    return m_record.ended && m_record.actionRefused;
}

}  // namespace velmora
