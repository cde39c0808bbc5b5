// The best-times request against the double: what is sent, and what the completion receives.
#include "wiresupport.h"

#include "foundation/signedinstate.h"
#include "server/besttimeshelper.h"

using namespace velmora;
using namespace velmora::server;
using namespace velmora::server::testing;
using testsupport::fixture::adaId;
using testsupport::fixture::adaJwt;

namespace {

// Both arguments of one completion, kept as optionals so that an absent reply or message can be
// told from an empty one. A default Outcome, with both absent, stands for a completion that never
// ran.
struct Outcome {
    std::optional<BestTimesResponse> reply;
    std::optional<QString> message;
};

const QString beta = QStringLiteral("65f1b0000000000000000002");

// The helper works on the inherited client and tokens and on signedIn below, so a test changes who
// is signed in by setting those two and never builds a second helper.
class BestTimesRequest : public ServerWire {
protected:
    void SetUp() override
    {
        ServerWire::SetUp();
        tokens.set(QString::fromLatin1(adaJwt));
        signedIn.set(UserState::Authorized, QString::fromLatin1(adaId));
        helper = std::make_unique<BestTimesHelper>(*client, tokens, signedIn);
    }

    // Asks once and waits for the completion; fails the test when it runs more than once.
    Outcome ask(const QString& teamId)
    {
        // The completion holds a reference to this local, so it must not run after ask() has
        // returned.
        Calls<Outcome> calls;
        helper->getBestTimesFor(teamId, [&calls](std::optional<BestTimesResponse> reply, std::optional<QString> message) {
            calls.add({std::move(reply), std::move(message)});
        });
        EXPECT_TRUE(calls.waitForOne());
        // Normally this runs its full 200 ms, since it waits for a second call that should not
        // come. Each ask() therefore costs at least that long.
        spinUntil([&calls] { return calls.count() > 1; }, std::chrono::milliseconds(200));
        EXPECT_EQ(calls.count(), 1);
        // The checks above do not stop the function, so last() is asked only when a call was
        // recorded.
        return calls.count() ? calls.last() : Outcome{};
    }

    // Declared before helper, which is built with it, so that it is destroyed after helper.
    SettableSignedInState signedIn;
    std::unique_ptr<BestTimesHelper> helper;
};

TEST_F(BestTimesRequest, SendsTheTeamOrTheUserWithTheBearerToken)
{
    // The team id alone picks the request: beta goes to /best-time-team under teamId, while a null
    // id goes to /best-time with the signed-in user's id under userId.
    const struct {
        const char* name;
        QString teamId;
        const char* path;
        json body;
    } cases[] = {
        {"a team", beta, "/best-time-team", {{"teamId", beta.toStdString()}}},
        {"the user's own", QString(), "/best-time", {{"userId", adaId}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count of one and entries[0] below hold only if the log starts empty for each row.
        server().reset();
        const Outcome outcome = ask(c.teamId);
        ASSERT_TRUE(outcome.reply);
        EXPECT_TRUE(outcome.reply->success);
        EXPECT_FALSE(outcome.message);
        ASSERT_TRUE(outcome.reply->data && outcome.reply->data->meeting);
        EXPECT_EQ(outcome.reply->data->meeting->size(), 3u);
        const json entries = allRequests();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].at("method"), "POST");
        EXPECT_EQ(entries[0].at("path"), c.path);
        EXPECT_EQ(entries[0].at("body").at("json"), c.body);
        EXPECT_EQ(headerOf(entries[0], "Authorization"), std::string("Bearer ") + adaJwt);
    }
}

TEST_F(BestTimesRequest, SendsNothingAndStillCompletesWhileNobodyIsSignedIn)
{
    // A missing and an empty token count alike. The last row has a token, but its null team id
    // asks for the user's own times, which need a user id.
    const struct {
        const char* name;
        std::optional<QString> token;
        std::optional<QString> userId;
        QString teamId;
    } cases[] = {
        {"no token", std::nullopt, QString::fromLatin1(adaId), beta},
        {"empty token", QString(), QString::fromLatin1(adaId), beta},
        {"own times without a user id", QString::fromLatin1(adaJwt), std::nullopt, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tokens.set(c.token);
        signedIn.set(UserState::Authorized, c.userId);
        const Outcome outcome = ask(c.teamId);
        EXPECT_FALSE(outcome.reply);
        EXPECT_EQ(outcome.message, kSignInForBestTimes);
    }
    // Nothing is reset between the rows, so this one count covers all three.
    EXPECT_EQ(allRequests().size(), 0u);
}

TEST_F(BestTimesRequest, HandsOverWhatTheAnswerHolds)
{
    // The last three fields are what the completion should get. A body that does not decode yields
    // no message, even when it holds one, but status 500 yields a message and no reply although
    // its body would decode.
    const struct {
        const char* name;
        int status;
        const char* body;
        bool decodes;
        bool success;
        std::optional<QString> message;
    } cases[] = {
        {"success alone", 200, R"({"success":true})", true, true, std::nullopt},
        {"refused with a message", 200, R"({"success":false,"message":"Team not found."})", true, false,
         QStringLiteral("Team not found.")},
        {"a message without success", 200, R"({"message":"Team not found."})", false, false, std::nullopt},
        {"whole and fractional hours", 200,
         R"({"success":true,"data":{"meeting":[{"date":"2021-03-01","startHour":9,"endHour":11.5}]}})", true, true,
         std::nullopt},
        {"whole earn points", 200, R"({"success":true,"data":{"individual":[{"startHour":9,"endHour":10,"earnPoints":2.0}]}})",
         true, true, std::nullopt},
        // Points that are no whole figure are unknown in their own slot; the slot and the reply stay.
        {"fractional earn points", 200,
         R"({"success":true,"data":{"individual":[{"startHour":9,"endHour":10,"earnPoints":2.5}]}})", true, true,
         std::nullopt},
        {"not JSON", 200, "<html>", false, false, std::nullopt},
        {"server error", 500, R"({"success":true})", false, false,
         QStringLiteral("Invalid response status code 500 received.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fault serves one request; clearing first keeps one that an earlier row left unused
        // from answering this row.
        server().clearFaults();
        server().addFault({{"match", {{"path", "^/best-time-team$"}}}, {"status", c.status}, {"body", c.body}, {"times", 1}});
        const Outcome outcome = ask(beta);
        EXPECT_EQ(outcome.reply.has_value(), c.decodes);
        if (outcome.reply) {
            EXPECT_EQ(outcome.reply->success, c.success);
        }
        EXPECT_EQ(outcome.message, c.message);
    }
}

}  // namespace
