#pragma once
// The one record of the current sign-in: whose it is, the token its requests carry, its generation, and what
// became of it (the server refused the token, an answer questioned it, the account service ended it, a change
// the user asked for was refused with it). Every sign-in and Sign Out starts a new record, so nothing of one
// sign-in outlives it. Calls made for a sign-in wait here to be told when it ends.
//
// The generation changes when the stored user or the token changes (a sign-in, a Sign Out) and when the token
// is refused (an ended sign-in), and at nothing else: the token read at start for the stored user continues
// that user's sign-in. All of it is safe on any thread.
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace velmora {

// What a request, a connection or a screen's record was begun for: the sign-in's token (empty: nobody's) and
// its generation, read together.
struct SignIn {
    QString token;
    std::uint64_t generation = 0;
};

class SignInLedger {
public:
    // The stored user and token, at every change of either. `keepEnd`: the server's end of the sign-in is what
    // signs its user out, and what it said (it ended, an action was undone) stays with the signed-out record
    // until the next sign-in or Sign Out.
    void store(const std::optional<QString>& user, const QString& token, bool keepEnd = false);

    SignIn current() const;
    std::uint64_t generation() const;
    // Whether what was begun for `signIn` still belongs to the current sign-in. What was begun for nobody's
    // (no token) belongs to every one.
    bool isCurrent(const SignIn& signIn) const;
    // `cancel` runs once, on the thread that moves the generation on, outside the ledger's lock, when the sign-in
    // `signIn` was begun for ends or changes; at once when it has already. Nothing runs for nobody's sign-in,
    // nor once `call` has gone: the call answered, it no longer waits.
    void whenEnds(const SignIn& signIn, std::weak_ptr<const void> call, std::function<void()> cancel);

    // The server refused `token`. True when that ends the current sign-in (it is not refused already).
    bool refuse(const QString& token);
    // An answer may mean the server no longer takes `token`. True the first time for the current sign-in,
    // unless it is refused already.
    bool question(const QString& token);
    // The account service ends the current sign-in of `token`: held refused from now on. False when it has
    // ended already, or `token` is not the current one.
    bool end(const QString& token);
    // A change the user asked for was refused, or not sent, with `token`.
    void actionRefused(const QString& token);

    // The server refused `token` in an earlier run, and its sign-in ended: held refused from now on, before
    // the token is stored (end() then ends its record).
    void endedEarlier(const QString& token);
    // The server has just handed `token` out for a sign-in: it takes it again, whatever it refused before.
    void issued(const QString& token);
    // The server refused `token`, in this sign-in or an earlier one, and has not handed it out since: it is
    // never sent again, whoever holds it.
    bool isRefused(const QString& token) const;
    // The account service ended the current sign-in.
    bool hasEnded() const;
    // ... and a change the user asked for was refused, or not sent, with its token.
    bool endedUndoingAnAction() const;

private:
    struct Record {
        std::optional<QString> user;
        QString token;
        std::uint64_t generation = 0;
        bool refused = false;
        bool questioned = false;
        bool ended = false;
        bool actionRefused = false;
        // Nobody's record left by the server's end of the last sign-in: it still says the sign-in ended.
        bool leftByEnd = false;
    };
    struct Waiting {
        std::uint64_t generation;
        std::weak_ptr<const void> call;
        std::function<void()> cancel;
    };
    using Cancels = std::vector<std::function<void()>>;
    // Under m_mutex: the next generation; what waited for the one before.
    Cancels moveOn();
    bool holds(const QString& token) const { return !token.isEmpty() && token == m_record.token; }
    static void run(const Cancels& cancels);

    mutable std::mutex m_mutex;
    Record m_record;
    std::uint64_t m_lastGeneration = 0;
    // Facts about tokens, not sign-ins: a screen may still hold a token after its sign-in went, and every
    // token refused in this run stays refused until the server hands it out again.
    QSet<QString> m_refusedTokens;
    std::vector<Waiting> m_waiting;
};

}  // namespace velmora
