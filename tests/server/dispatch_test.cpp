// The channel's dispatch table: every event row and the malformed shapes, each ending in the one call,
// the one hand-over or a log line, never a crash.
#include "foundation/notificationcenter.h"
#include "server/accountchannel.h"
#include "server/channeldispatcher.h"
#include "server/uploadreplies.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Appends one string per recorded call, in call order, with a prefix for the method and the
// argument that matters, so comparing a single list shows which handler ran and what it was given.
struct RecordingAccount final : AccountChannel {
    QStringList calls;
    // Answers with a fixed address and leaves no entry in calls, so a lookup of the email can't
    // disturb the expected list.
    std::optional<QString> signedInEmail() const override { return QStringLiteral("ada@example.test"); }
    void connectSocketForUserState() override { calls << QStringLiteral("connect"); }
    void accountConfirmedEventReceived() override { calls << QStringLiteral("accountConfirmed"); }
    void userConfirmedNewEmailEventReceived() override { calls << QStringLiteral("newEmailConfirmed"); }
    void teamStatsResponseReceived(const QVariantMap& stats) override
    {
        // QVariantMap::value gives an invalid QVariant for an absent key, and its text is empty.
        // Stats of {"teamID":"t1"} are recorded as "teamStats:t1", stats without the key as
        // "teamStats:".
        calls << QStringLiteral("teamStats:") + stats.value(QStringLiteral("teamID")).toString();
    }
    void receivedUserEnterpriseChangedEvent(const QString& message) override { calls << QStringLiteral("enterprise:") + message; }
    void invitationStatusEventReceived(const QString& message) override { calls << QStringLiteral("invitation:") + message; }
    void teamEventReceived(const QString& event, const QString& message) override
    {
        // The event name is part of the entry because several team events arrive through this one
        // method: UPDATE_TEAM with text m becomes "team:UPDATE_TEAM:m".
        calls << QStringLiteral("team:") + event + QLatin1Char(':') + message;
    }
};

// Records only that a reply was handed over and drops the Json, so the rows prove which shapes get
// through, not what the payload held.
struct RecordingReplies final : UploadReplies {
    QStringList calls;
    void devicePointsResponseReceived(const Json&) override { calls << QStringLiteral("devicePoints"); }
    void workflowExecutionsResponseReceived(const Json&) override { calls << QStringLiteral("executions"); }
};

struct DispatchCase {
    const char* name;
    // The test passes this to Json::parse, which throws on broken text. The malformed rows are
    // therefore valid JSON of the wrong shape.
    std::string items;  // the channel event's arguments, as JSON
    QStringList expectedCalls;
    // Empty means no notification was posted, while 0 means one was posted with an empty userInfo.
    std::optional<int> lifetimeKeys;  // a lifetime notification with this many figures
};

// GoogleTest finds this overload by argument lookup and prints the row's name where a parameter
// has to be shown.
void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.name; }

class ChannelDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(ChannelDispatch, handsEachMessageToItsHandler)
{
    const auto& c = GetParam();
    RecordingAccount account;
    RecordingReplies replies;
    NotificationCenter notifications;
    std::optional<int> lifetimeKeys;
    // The observer must be registered before dispatch. It writes to a local by reference, and the
    // checks right after dispatch count on delivery having finished by then.
    notifications.addObserver(LifetimeStatsReceivedNotification, nullptr, nullptr,
                              [&](const Notification& n) { lifetimeKeys = int(n.userInfo.size()); });
    ChannelDispatcher dispatcher(account, &replies, notifications);
    dispatcher.dispatch(QStringLiteral("Velmora"), Json::parse(c.items));
    // Account entries come before reply entries whatever the real order between the two recorders
    // was; that loses nothing while a row expects at most one call.
    EXPECT_EQ(account.calls + replies.calls, c.expectedCalls);
    EXPECT_EQ(lifetimeKeys, c.lifetimeKeys);
}

// Both arguments are pasted in unescaped, so data must already be JSON text. UPDATE_TEAM with
// {"message":"m"} gives [{"status":"ok","event":"UPDATE_TEAM","error":"","data":{"message":"m"}}].
std::string message(const std::string& event, const std::string& data)
{
    return R"([{"status":"ok","event":")" + event + R"(","error":"","data":)" + data + "}]";
}

// Wrong data does not have one common outcome. Team stats, device points and executions of the
// wrong shape are dropped, and a single non-object among the executions refuses the whole list.
// Enterprise and team events still reach the account, with empty text when message is not a
// string. A view change without lifeTime still posts, with 0 figures. The row names become test
// name suffixes, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Events, ChannelDispatch,
    ::testing::Values(
        DispatchCase{"accountConfirmed", message("AccountConfirmed", "{}"), {"accountConfirmed"}, {}},
        DispatchCase{"newEmailConfirmed", message("NewEmailConfirmed", "null"), {"newEmailConfirmed"}, {}},
        DispatchCase{"teamStats", message("GetTeamStatsResponse", R"({"teamID":"t1"})"), {"teamStats:t1"}, {}},
        DispatchCase{"teamStatsNotObject", message("GetTeamStatsResponse", "[1]"), {}, {}},
        DispatchCase{"invitationConfirmedOnlyLogged", message("TEAM_INVITATION_CONFIRMED", "{}"), {}, {}},
        DispatchCase{"enterprise", message("EVENT_USER_ENTERPRISE_STATUS_CHANGED", R"({"message":"moved"})"),
                     {"enterprise:moved"}, {}},
        DispatchCase{"enterpriseWithoutMessage", message("EVENT_USER_ENTERPRISE_STATUS_CHANGED", R"({"message":3})"),
                     {"enterprise:"}, {}},
        DispatchCase{"requestForAdmin", message("REQUEST_FOR_ADMIN", R"({"message":"m"})"), {"invitation:m"}, {}},
        DispatchCase{"invitationStatus", message("INVITATION_STATUS", R"({"message":"m"})"), {"invitation:m"}, {}},
        DispatchCase{"updateTeam", message("UPDATE_TEAM", R"({"message":"m"})"), {"team:UPDATE_TEAM:m"}, {}},
        DispatchCase{"teamJoined", message("TEAM_JOINED", R"({"message":"m"})"), {"team:TEAM_JOINED:m"}, {}},
        DispatchCase{"teamEventWrongData", message("DELETE_TEAM", R"("m")"), {"team:DELETE_TEAM:"}, {}},
        DispatchCase{"devicePoints", message("DevicePointsResponseEvent", R"({"devicePoints":[]})"), {"devicePoints"}, {}},
        DispatchCase{"devicePointsNotObject", message("DevicePointsResponseEvent", "[]"), {}, {}},
        DispatchCase{"executions", message("SaveWorkflowExecutionInfoResponseEvent", R"([{"_id":"a"}])"), {"executions"}, {}},
        DispatchCase{"executionsNotObjects", message("SaveWorkflowExecutionInfoResponseEvent", R"([{"_id":"a"},1])"), {}, {}},
        DispatchCase{"viewChanged", message("ViewChangedEvent", R"({"data":{"lifeTime":{"points":1,"bonusPoints":2}}})"), {}, 2},
        DispatchCase{"viewChangedWithoutLifeTime", message("ViewChangedEvent", R"({"data":{}})"), {}, 0},
        DispatchCase{"viewChangedNotObject", message("ViewChangedEvent", "7"), {}, {}},
        DispatchCase{"unknownEvent", message("SOMETHING_NEW", "{}"), {}, {}},
        DispatchCase{"twoKeysStillHandled", R"([{"event":"UPDATE_TEAM","data":{"message":"m"}}])", {"team:UPDATE_TEAM:m"}, {}},
        DispatchCase{"firstItemNotObject", R"(["UPDATE_TEAM",{"event":"UPDATE_TEAM"}])", {}, {}},
        DispatchCase{"eventNotText", R"([{"event":["UPDATE_TEAM"],"data":{"message":"m"}}])", {}, {}},
        DispatchCase{"noItems", "[]", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
