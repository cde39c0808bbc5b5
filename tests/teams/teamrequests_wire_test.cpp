// The team calls against the product-server double: each call's method, raw path and body as the double's
// journal holds them, the server's answers read by the reply rule, and ids that must not reach a path.
#include "wiresupport.h"

#include "account/sessionkeys.h"
#include "foundation/executor.h"
#include "teams/teamrequests.h"

#include <QObject>

using namespace velmora;
using namespace velmora::server;
using namespace velmora::server::testing;
using testsupport::fixture::adaId;
using testsupport::fixture::adaJwt;

namespace {

const QString alpha = QStringLiteral("65f1b0000000000000000001");
const QString beta = QStringLiteral("65f1b0000000000000000002");
const QString gamma = QStringLiteral("65f1b0000000000000000003");
const QString ben = QStringLiteral("65f1a0000000000000000002");
// Ben's membership in alpha has an id of its own, different from his user id. Removing a member
// takes this one, while the role offers take the user id.
const QString benInAlpha = QStringLiteral("65f1c0000000000000000002");
const QString evesRequest = QStringLiteral("65f1d0000000000000000004");
const char* benJwt = "jwt-ben-0002";

using Call = std::function<void(const TeamRequests&, const QObject*, TeamRequests::Completion)>;

class TeamRequestsWire : public ServerWire {
protected:
    // The base set-up runs first because the lines after it use its token store, settings and
    // client. The stored user id matters as well as the token: leaveTeam takes only a team and
    // puts this id in the path itself.
    void SetUp() override
    {
        ServerWire::SetUp();
        tokens.set(QString::fromLatin1(adaJwt));
        defaults->setValue(sessionkeys::userId, QString::fromLatin1(adaId));
        requests = std::make_unique<TeamRequests>(*client, mainQueue());
    }

    // Makes one call and turns its callback into a return value by running the event loop until
    // the reply is there. If none comes, the expectation fails without ending the test and nullopt
    // is returned, so callers assert on the result before they dereference it.
    std::optional<TeamReply> run(const Call& call)
    {
        std::optional<TeamReply> reply;
        call(*requests, &receiver, [&](const TeamReply& r) { reply = r; });
        // Checked before the event loop runs: a completion called from inside the request itself
        // would already have filled the reply. This holds for calls refused locally too, since
        // they also go through here.
        EXPECT_FALSE(reply) << "answers come after the call returns";
        EXPECT_TRUE(spinUntil([&] { return reply.has_value(); }));
        return reply;
    }

    // Lives as long as the fixture, so answers to calls made through run() have a living receiver.
    // The last test uses a shorter-lived one on purpose.
    QObject receiver;
    std::unique_ptr<TeamRequests> requests;
};

// One call and everything expected of it: what the server must receive (method, path, token, body)
// and what the caller must get back (outcome, message).
struct WireCase {
    const char* name;
    const char* token;
    Call call;
    std::string method;
    std::string path;
    json body;  // null: no body at all
    TeamReply::Outcome outcome;
    QString message;
};

TEST_F(TeamRequestsWire, EachCallReachesItsRouteOnceWithItsExactBody)
{
    const TeamSettingsFields delta{QStringLiteral("Delta"), QStringLiteral("New team"), true, false, 750};
    // Compared as JSON values, so key order does not matter, but types do: the goal's target must
    // arrive as the text "750", not as a number.
    const json deltaBody = {{"name", "Delta"},
                            {"bio", "New team"},
                            {"privacy", "private"},
                            {"usersCanInvite", false},
                            {"goals", json::array({{{"timeframe", "Week"}, {"target", "750"}}})}};
    const TeamSettingsFields alphaEdit{QStringLiteral("Alpha 2"), QString(), false, true, 3000};
    const json alphaBody = {{"name", "Alpha 2"},
                            {"bio", ""},
                            {"privacy", "public"},
                            {"usersCanInvite", true},
                            {"goals", json::array({{{"timeframe", "Week"}, {"target", "3000"}}})}};
    const std::string a = alpha.toStdString();
    using O = TeamReply::Outcome;
    // Rows that act for Ben carry his token, because the offer is answered by the user it was made
    // to. The admin offer to Ben expects Refused: the request reaches its route like the others
    // and the server's own text is shown. Declining with an empty team id must leave teamID out of
    // the body altogether, not send it as an empty text.
    const WireCase cases[] = {
        {"create", adaJwt, [&](auto& r, auto* o, auto d) { r.createTeam(delta, o, d); }, "POST", "/teams-custom",
         deltaBody, O::Accepted, "Team created."},
        {"update", adaJwt, [&](auto& r, auto* o, auto d) { r.updateTeam(alpha, alphaEdit, o, d); }, "PUT",
         "/update-team/" + a, alphaBody, O::Accepted, "Team updated."},
        {"leave", adaJwt, [](auto& r, auto* o, auto d) { r.leaveTeam(beta, o, d); }, "DELETE",
         "/left-team/" + std::string(adaId) + "/" + beta.toStdString(), nullptr, O::Accepted, "You left the team."},
        {"delete", adaJwt, [](auto& r, auto* o, auto d) { r.deleteTeam(alpha, o, d); }, "DELETE", "/delete-team/" + a,
         nullptr, O::Accepted, "Team deleted."},
        {"offer admin", adaJwt, [](auto& r, auto* o, auto d) { r.offerAdminRole(ben, alpha, o, d); }, "POST",
         "/request-for-admin/" + ben.toStdString() + "/" + a, json::object(), O::Refused,
         "A request is already pending."},
        {"offer owner", adaJwt, [](auto& r, auto* o, auto d) { r.offerOwnership(ben, alpha, o, d); }, "POST",
         "/request-for-owner/" + ben.toStdString() + "/" + a, json::object(), O::Accepted,
         "Request to become owner sent."},
        {"remove member", adaJwt, [](auto& r, auto* o, auto d) { r.removeMember(alpha, benInAlpha, o, d); }, "DELETE",
         "/delete-member/" + a + "/" + benInAlpha.toStdString(), nullptr, O::Accepted, "Member removed."},
        {"approve join", adaJwt,
         [](auto& r, auto* o, auto d) { r.answerJoinRequest(RequestAnswer::approve, evesRequest, o, d); }, "POST",
         "/request-access-app", {{"action", "approve"}, {"id", evesRequest.toStdString()}}, O::Accepted,
         "Request approved."},
        {"accept admin offer", benJwt,
         [](auto& r, auto* o, auto d) { r.answerAdminOffer(RequestAnswer::approve, alpha, o, d); }, "POST",
         "/app-admin-request", {{"action", "approve"}, {"teamID", a}}, O::Accepted, "Request approved."},
        {"decline an admin offer that names no team", benJwt,
         [](auto& r, auto* o, auto d) { r.answerAdminOffer(RequestAnswer::decline, QString(), o, d); }, "POST",
         "/app-admin-request", {{"action", "decline"}}, O::Accepted, "Request declined."},
        {"decline owner offer", adaJwt,
         [](auto& r, auto* o, auto d) { r.answerOwnerOffer(RequestAnswer::decline, beta, o, d); }, "POST",
         "/app-owner-request", {{"action", "decline"}, {"teamID", beta.toStdString()}}, O::Accepted,
         "Request declined."},
        {"request access", adaJwt, [](auto& r, auto* o, auto d) { r.requestAccess(gamma, o, d); }, "POST",
         "/request-access", {{"teamID", gamma.toStdString()}}, O::Accepted, "Access requested."},
        {"invite", adaJwt,
         [](auto& r, auto* o, auto d) { r.inviteMember(alpha, QStringLiteral("new@example.test"), o, d); }, "POST",
         "/invite-member", {{"teamID", a}, {"email", "new@example.test"}}, O::Accepted, "Invitation sent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty journal; otherwise the requests of earlier rows would add
        // up and the count of one would fail from the second row on.
        server().reset();
        // The token changes after the client was built, so the header check below also shows that
        // the client uses the token current at the time of the call.
        tokens.set(QString::fromLatin1(c.token));
        const auto reply = run(c.call);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->outcome, c.outcome);
        EXPECT_EQ(reply->message, c.message);
        const json all = allRequests();
        // An assertion, not an expectation, because the lines below index the first entry. The
        // count also rules out a second sending of the same call.
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].at("method"), c.method);
        EXPECT_EQ(all[0].at("path"), c.path);
        EXPECT_EQ(headerOf(all[0], "Authorization"), std::string("Bearer ") + c.token);
        // A null body means that no bytes were sent. That differs from json::object(), which the
        // two role offers use and which expects an actual empty object.
        if (c.body.is_null())
            EXPECT_EQ(all[0].at("body").at("size"), 0);
        else
            EXPECT_EQ(all[0].at("body").at("json"), c.body);
    }
}

// Once a POST has gone out and the connection closes without an answer, the client cannot know
// whether the server acted on it. Sending it again could create a second team or a second
// invitation, so the call must fail with the unconfirmed text instead.
TEST_F(TeamRequestsWire, APostWhoseAnswerIsLostIsSentOnceAndReportedUnconfirmed)
{
    const TeamSettingsFields delta{QStringLiteral("Delta"), QString(), false, false, 1000};
    // The second column is a pattern for the path the fault applies to. The admin offer has no
    // closing $ because two ids follow its route.
    const std::vector<std::tuple<const char*, std::string, Call>> cases = {
        {"create", "^/teams-custom$", [&](auto& r, auto* o, auto d) { r.createTeam(delta, o, d); }},
        {"invite", "^/invite-member$",
         [](auto& r, auto* o, auto d) { r.inviteMember(alpha, QStringLiteral("new@example.test"), o, d); }},
        {"join", "^/request-access$", [](auto& r, auto* o, auto d) { r.requestAccess(gamma, o, d); }},
        {"offer admin", "^/request-for-admin/", [](auto& r, auto* o, auto d) { r.offerAdminRole(ben, alpha, o, d); }},
        {"approve join", "^/request-access-app$",
         [](auto& r, auto* o, auto d) { r.answerJoinRequest(RequestAnswer::approve, evesRequest, o, d); }},
    };
    for (const auto& [name, path, call] : cases) {
        SCOPED_TRACE(name);
        server().reset();
        armFault(server(), {{"drop", "close"}}, "base", path);
        const auto reply = run(call);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->outcome, TeamReply::Outcome::Failed);
        EXPECT_EQ(reply->message, RestError::unconfirmed(0).description);
        // The condition is never true, so this runs the event loop for the full 300 ms and gives a
        // resend time to reach the journal before the requests are counted.
        spinUntil([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(allRequests().size(), 1u) << allRequests().dump();
    }
}

TEST_F(TeamRequestsWire, AnswersCarryWhatTheScreensNeed)
{
    const auto created = run([](auto& r, auto* o, auto d) {
        r.createTeam(TeamSettingsFields{QStringLiteral("Delta"), QString(), false, false, 1000}, o, d);
    });
    // The second half guards the dereference below: a reply without a usable id gives nullopt
    // here.
    ASSERT_TRUE(created && created->dataId());
    EXPECT_EQ(created->dataId()->size(), 24);
    const auto asked = run([](auto& r, auto* o, auto d) { r.requestAccess(gamma, o, d); });
    ASSERT_TRUE(asked);
    // The type tells an access request that still awaits an answer from a direct join, which the
    // reply test reads as "JOINED".
    EXPECT_EQ(asked->type(), "ACCESS_REQUESTED");
}

TEST_F(TeamRequestsWire, AnIdThatIsNotAPlainServerIdSendsNothing)
{
    // Each of these would change the path it is put in: "a/b" adds a segment, "a?b" starts a
    // query, "a%2F" hides an encoded slash, ".." can climb a level, and an empty id turns
    // "/delete-team/" plus id into a bare prefix.
    const QStringList badIds{QString(), QStringLiteral("a/b"), QStringLiteral("a?b"), QStringLiteral("a%2F"),
                             QStringLiteral("a.b"), QStringLiteral(".."), QStringLiteral("a b")};
    const TeamSettingsFields fields{QStringLiteral("Alpha"), QString(), false, false, 1000};
    for (const QString& bad : badIds) {
        // Where a call takes two ids, the other one is valid, so the bad id alone must stop it.
        // The bad one stands first in the admin offer and second in the ownership offer and the
        // member removal, which covers both positions.
        const std::vector<std::pair<const char*, Call>> idCalls = {
            {"leave", [&](auto& r, auto* o, auto d) { r.leaveTeam(bad, o, d); }},
            {"delete", [&](auto& r, auto* o, auto d) { r.deleteTeam(bad, o, d); }},
            {"update", [&](auto& r, auto* o, auto d) { r.updateTeam(bad, fields, o, d); }},
            {"offer admin", [&](auto& r, auto* o, auto d) { r.offerAdminRole(bad, alpha, o, d); }},
            {"offer owner", [&](auto& r, auto* o, auto d) { r.offerOwnership(ben, bad, o, d); }},
            {"remove member", [&](auto& r, auto* o, auto d) { r.removeMember(alpha, bad, o, d); }},
        };
        for (const auto& [name, call] : idCalls) {
            SCOPED_TRACE(std::string(name) + " with '" + bad.toStdString() + "'");
            const auto reply = run(call);
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->outcome, TeamReply::Outcome::Failed);
            EXPECT_EQ(reply->message, QStringLiteral("Something went wrong. Please try again."));
        }
    }
    // The team id is valid this time, but the user id that leaveTeam reads from the settings is
    // empty. An id from the settings must pass the same check as one given by the caller.
    defaults->setValue(sessionkeys::userId, QString());
    const auto noUser = run([](auto& r, auto* o, auto d) { r.leaveTeam(beta, o, d); });
    ASSERT_TRUE(noUser);
    EXPECT_EQ(noUser->message, QStringLiteral("Something went wrong. Please try again."));
    // Nothing resets the journal in this test, so this one check covers all 43 calls: seven ids
    // through six calls, and the leave without a user.
    EXPECT_TRUE(allRequests().empty());
}

TEST_F(TeamRequestsWire, RefusalsAndBrokenAnswersShowATextAndNeverAct)
{
    // The fault replaces the answer's body, so the refusal and its text come from here, whatever
    // the double would have said about alpha.
    armFault(server(), {{"body", {{"success", false}, {"message", "Not allowed."}}}}, "base", "^/delete-team/");
    const auto refused = run([](auto& r, auto* o, auto d) { r.deleteTeam(alpha, o, d); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->outcome, TeamReply::Outcome::Refused);
    EXPECT_EQ(refused->message, QStringLiteral("Not allowed."));

    // An error page is still an answer, so the outcome is Unreadable and not Failed, which is kept
    // for calls that got no answer. The page's text must not reach the user; the general sentence
    // stands in for it.
    armFault(server(), {{"status", 502}, {"body", "<html><body>502 Bad Gateway</body></html>"}}, "base",
             "^/request-access$");
    const auto broken = run([](auto& r, auto* o, auto d) { r.requestAccess(gamma, o, d); });
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->outcome, TeamReply::Outcome::Unreadable);
    EXPECT_EQ(broken->message, QStringLiteral("Failed. Please try again."));
}

TEST_F(TeamRequestsWire, AnAnswerForAReceiverThatIsGoneIsDropped)
{
    bool called = false;
    {
        // Destroyed at the end of this block, before the event loop has run, so the completion
        // cannot have been called yet. The flag is declared outside the block because the
        // completion refers to it and it is read afterwards.
        QObject gone;
        requests->leaveTeam(beta, &gone, [&](const TeamReply&) { called = true; });
    }
    journal("^/left-team/");
    // Runs the event loop for 500 ms so that an answer wrongly delivered would set the flag.
    // Without this time the expectation below would hold even if nothing were dropped.
    spinUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_FALSE(called);
}

}  // namespace
