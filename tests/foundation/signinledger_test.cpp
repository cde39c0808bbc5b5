// The record of the current sign-in: when its generation moves, what it remembers of the sign-in, and the
// calls that wait on it.
#include "foundation/signinledger.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace velmora {
namespace {

const std::optional<QString> ada = QStringLiteral("ada");
const std::optional<QString> ben = QStringLiteral("ben");
const QString adaToken = QStringLiteral("jwt-ada-1");

struct MoveCase {
    const char* name;
    std::function<void(SignInLedger&)> act;
    bool moves;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class SignInLedgerGeneration : public ::testing::TestWithParam<MoveCase> {};

// ada is signed in with her token; then the case's step.
TEST_P(SignInLedgerGeneration, movesAtEverySignInSignOutAndEndedSignInAndAtNothingElse)
{
    SignInLedger ledger;
    ledger.store(ada, adaToken);
    const SignIn before = ledger.current();
    ASSERT_EQ(before.token, adaToken);

    GetParam().act(ledger);

    EXPECT_EQ(ledger.generation() != before.generation, GetParam().moves);
    EXPECT_EQ(ledger.isCurrent(before), !GetParam().moves);
    EXPECT_EQ(ledger.current().generation, ledger.generation());
}

const MoveCase moveCases[] = {
    {"signOut", [](SignInLedger& l) { l.store(std::nullopt, QString()); }, true},
    {"anotherUser", [](SignInLedger& l) { l.store(ben, QStringLiteral("jwt-ben-1")); }, true},
    // The same user with a new token is a sign-in of its own: what was asked with the old token is not its.
    {"anotherTokenForTheSameUser", [](SignInLedger& l) { l.store(ada, QStringLiteral("jwt-ada-2")); }, true},
    {"tokenRemovedUserKept", [](SignInLedger& l) { l.store(ada, QString()); }, true},
    {"refused", [](SignInLedger& l) { l.refuse(adaToken); }, true},
    {"endedByTheAccount", [](SignInLedger& l) { l.end(adaToken); }, true},
    {"sameValuesAgain", [](SignInLedger& l) { l.store(ada, adaToken); }, false},
    {"anOlderTokenRefused", [](SignInLedger& l) { l.refuse(QStringLiteral("jwt-old")); }, false},
    {"questioned", [](SignInLedger& l) { l.question(adaToken); }, false},
    {"endedAfterItsRefusal",
     [](SignInLedger& l) {
         l.refuse(adaToken);
         const auto refused = l.generation();
         l.end(adaToken);
         EXPECT_EQ(l.generation(), refused) << "one ended sign-in moved the generation twice";
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, SignInLedgerGeneration, ::testing::ValuesIn(moveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SignInLedgerRecord, theTokenReadAtStartContinuesTheStoredUsersSignIn)
{
    SignInLedger ledger;
    ledger.store(ada, QString());
    const auto before = ledger.generation();
    ledger.store(ada, adaToken);
    EXPECT_EQ(ledger.generation(), before);
}

// What became of one sign-in goes with it: the next one, also the same user's, starts with nothing of it.
TEST(SignInLedgerRecord, whatBecameOfASignInEndsWithIt)
{
    SignInLedger ledger;
    ledger.store(ada, adaToken);
    EXPECT_TRUE(ledger.question(adaToken));
    EXPECT_FALSE(ledger.question(adaToken)) << "asked twice";
    ledger.actionRefused(adaToken);
    EXPECT_TRUE(ledger.end(adaToken));
    EXPECT_FALSE(ledger.end(adaToken)) << "ended twice";
    EXPECT_TRUE(ledger.isRefused(adaToken));
    EXPECT_TRUE(ledger.hasEnded());
    EXPECT_TRUE(ledger.endedUndoingAnAction());

    for (const auto& [name, user, token] : {std::tuple{"signed out", std::optional<QString>(), QString()},
                                            std::tuple{"ada again", ada, QStringLiteral("jwt-ada-2")}}) {
        SCOPED_TRACE(name);
        SignInLedger next;
        next.store(ada, adaToken);
        next.actionRefused(adaToken);
        next.end(adaToken);
        next.store(user, token);
        EXPECT_FALSE(next.hasEnded());
        EXPECT_FALSE(next.endedUndoingAnAction());
        EXPECT_FALSE(next.isRefused(token));
        EXPECT_TRUE(next.isRefused(adaToken)) << "a refused token is sent again once its sign-in went";
        if (!token.isEmpty())
            EXPECT_TRUE(next.question(token));
    }
}

// A token the server refused and then hands out again for a sign-in is taken again; another one refused
// before stays refused.
TEST(SignInLedgerRecord, aRefusedTokenHandedOutAgainByASignInIsSentAgain)
{
    SignInLedger ledger;
    ledger.store(ada, adaToken);
    ASSERT_TRUE(ledger.refuse(adaToken));
    ledger.store(std::nullopt, QString());
    ledger.issued(QStringLiteral("jwt-ada-other"));
    EXPECT_TRUE(ledger.isRefused(adaToken));
    ledger.issued(adaToken);
    ledger.store(ada, adaToken);
    EXPECT_FALSE(ledger.isRefused(adaToken));
    EXPECT_TRUE(ledger.refuse(adaToken)) << "a refusal of the new sign-in ends it";
}

// Each user's refused token stays refused: a second user's refusal forgets nothing of the first's, and a
// token handed out again is taken again alone.
TEST(SignInLedgerRecord, everyRefusedTokenStaysRefusedUntilItIsHandedOutAgain)
{
    const QString benToken = QStringLiteral("jwt-ben-1");
    SignInLedger ledger;
    ledger.store(ada, adaToken);
    ASSERT_TRUE(ledger.refuse(adaToken));
    ledger.store(ben, benToken);
    ASSERT_TRUE(ledger.end(benToken));
    ledger.store(std::nullopt, QString());

    EXPECT_TRUE(ledger.isRefused(adaToken)) << "ben's refusal forgot ada's";
    EXPECT_TRUE(ledger.isRefused(benToken));
    ledger.issued(benToken);
    EXPECT_FALSE(ledger.isRefused(benToken));
    EXPECT_TRUE(ledger.isRefused(adaToken)) << "ben's new sign-in forgot ada's refusal";
}

TEST(SignInLedgerCalls, aCallWaitingOnASignInEndsOnceWhenItEndsAndNotAfterItAnswered)
{
    SignInLedger ledger;
    ledger.store(ada, adaToken);
    const SignIn signIn = ledger.current();
    int cancelled = 0;
    auto waiting = std::make_shared<int>(0);
    auto answered = std::make_shared<int>(0);
    ledger.whenEnds(signIn, waiting, [&cancelled] { ++cancelled; });
    ledger.whenEnds(signIn, answered, [&cancelled] { cancelled += 100; });
    ledger.whenEnds(SignIn{}, waiting, [&cancelled] { cancelled += 1000; });  // nobody's: never cancelled
    answered.reset();

    ledger.store(ben, QStringLiteral("jwt-ben-1"));
    EXPECT_EQ(cancelled, 1);
    ledger.store(std::nullopt, QString());
    EXPECT_EQ(cancelled, 1) << "a call was told twice";

    // Made for a sign-in that has ended already: told at once.
    ledger.whenEnds(signIn, waiting, [&cancelled] { ++cancelled; });
    EXPECT_EQ(cancelled, 2);
}

}  // namespace
}  // namespace velmora
