// A team answer is acted on only when its `success` is the boolean true; every other answer shows a text.
#include "teams/teamreply.h"
#include "teams/teamrequests.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using Outcome = TeamReply::Outcome;

// One answer body with the outcome and text expected from it. The optional keeps "show nothing"
// (nullopt) apart from a text, and only accepted answers may have nullopt.
struct ReplyCase {
    const char* body;
    Outcome outcome;
    std::optional<QString> message;
};

TEST(TeamReply, OnlyABooleanSuccessCountsAndTheMessageShowsWhenPresent)
{
    // The fallback when an answer that was not accepted has no usable text. A refusal shows its
    // own message if that is a string, so null gives the fallback. An unreadable answer does not
    // get its message shown at all: with "success":"true" the "m" beside it is ignored.
    const QString failed = QStringLiteral("Failed. Please try again.");
    const ReplyCase cases[] = {
        {R"({"success":true,"message":"m"})", Outcome::Accepted, QStringLiteral("m")},
        {R"({"success":true})", Outcome::Accepted, std::nullopt},
        {R"({"success":true,"message":""})", Outcome::Accepted, std::nullopt},
        {R"({"success":true,"message":7})", Outcome::Accepted, std::nullopt},
        {R"({"success":false})", Outcome::Refused, failed},
        {R"({"success":false,"message":"m"})", Outcome::Refused, QStringLiteral("m")},
        {R"({"success":false,"message":null})", Outcome::Refused, failed},
        {R"({})", Outcome::Unreadable, failed},
        {R"({"success":"true","message":"m"})", Outcome::Unreadable, failed},
        {R"({"success":1})", Outcome::Unreadable, failed},
        {R"([])", Outcome::Unreadable, failed},
        {R"("ok")", Outcome::Unreadable, failed},
        {"<html>502</html>", Outcome::Unreadable, failed},
        {"", Outcome::Unreadable, failed},
    };
    for (const auto& c : cases) {
        const TeamReply reply = readTeamReply(QByteArray(c.body), std::nullopt);
        EXPECT_EQ(reply.outcome, c.outcome) << c.body;
        EXPECT_EQ(reply.message, c.message) << c.body;
    }
}

TEST(TeamReply, ATransportErrorIsSaidInTheUsersWords)
{
    // The description here is technical wording that must not reach the user; the expected text
    // below replaces it.
    const server::RestError error{server::RestError::Kind::Transport, 1, QStringLiteral("Connection refused")};
    const TeamReply reply = readTeamReply(std::nullopt, error);
    EXPECT_EQ(reply.outcome, Outcome::Failed);
    EXPECT_EQ(reply.message, QStringLiteral("Could not connect to the server."));
}

TEST(TeamReply, ReadsTheJoinTypeAndTheNewTeamsId)
{
    const auto joined = readTeamReply(QByteArray(R"({"success":true,"type":"JOINED","data":{"id":"t1"}})"), std::nullopt);
    EXPECT_EQ(joined.type(), "JOINED");
    EXPECT_EQ(joined.dataId(), QStringLiteral("t1"));
    // A missing id, a number, an empty text and a data that is no object all come out as nullopt,
    // so a caller that finds an id can rely on it being a non-empty text.
    for (const char* body : {R"({"success":true})", R"({"success":true,"data":{"id":5}})",
                             R"({"success":true,"data":{"id":""}})", R"({"success":true,"data":"t1"})"}) {
        const auto reply = readTeamReply(QByteArray(body), std::nullopt);
        EXPECT_EQ(reply.dataId(), std::nullopt) << body;
        EXPECT_EQ(reply.type(), QString()) << body;
    }
}

TEST(TeamSettingsFields, TheBodyCarriesPrivacyAsTextAndTheGoalAsATextTarget)
{
    const TeamSettingsFields fields{QStringLiteral("Delta"), QString(), true, false, 750};
    // QJsonObject keeps its keys sorted, so the compact text is alphabetical whatever order body()
    // fills it in. Comparing the whole text also catches an extra key. The true in third place
    // becomes "private", and 750 becomes the text "750".
    EXPECT_EQ(QJsonDocument::fromVariant(fields.body()).toJson(QJsonDocument::Compact),
              QByteArray(R"({"bio":"","goals":[{"target":"750","timeframe":"Week"}],"name":"Delta",)"
                         R"("privacy":"private","usersCanInvite":false})"));
    const TeamSettingsFields open{QStringLiteral("  "), QStringLiteral("b"), false, true, 1000};
    EXPECT_EQ(open.body().value("privacy"), "public");
    EXPECT_EQ(open.body().value("usersCanInvite"), true);
    // A name of blanks goes out untouched: body() neither trims nor checks it.
    EXPECT_EQ(open.body().value("name"), "  ");
}

}  // namespace
}  // namespace velmora
