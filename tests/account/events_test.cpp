// The account and team events the server pushes: the stored user, the notifications posted and shown,
// the statistics handed to the teams screen, the channel.
#include "accountharness.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::AccountHarness;
using testing::fixtureUser;
namespace keys = sessionkeys;

const QString adaToken = QStringLiteral("jwt-ada-0001");
// UserStateDidChange is recorded with the rest so that the ignored-event test can prove that no
// notice at all is posted; the signed-in test takes it out again.
const QStringList watched{notifications::EmailVerificationSuccessful, notifications::InvitationStatus,
                          notifications::UserEnterpriseStateDidChange, notifications::UserStateDidChange};

// One event with its expected effect. The lists are compared whole, so an extra, missing or
// reordered notice fails the test.
struct EventCase {
    const char* name;
    std::function<void(AccountService&)> push;
    QStringList posted;         // in order, UserStateDidChange left out
    QStringList shown;          // "title|text|type"
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of the raw bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

class AccountEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(AccountEvents, postAndShowWhatTheEventMeansForASignedInUser)
{
    const EventCase& c = GetParam();
    AccountHarness h;
    h.storeSession(fixtureUser(), adaToken);
    AccountService& service = h.make();
    service.loadUserFromDefaults();
    // Recording starts after the stored user is loaded, so that whatever the load itself posts on
    // the spot does not land in the event's list.
    testing::PostedNotifications posted(watched);

    c.push(service);
    h.settle();

    QStringList names = posted.all();
    // The state notice may accompany several of these events, so it is removed before the
    // comparison and the table needs to list only the notices of the event itself.
    names.removeAll(notifications::UserStateDidChange);
    EXPECT_EQ(names, c.posted);
    EXPECT_EQ(h.shell.notifications, c.shown);
}

TEST_P(AccountEvents, areIgnoredWhileNobodyIsSignedIn)
{
    // The same events run without a stored session. Each handler must check for a signed-in user
    // before it posts, shows or hands over anything.
    AccountHarness h;
    AccountService& service = h.make();
    testing::PostedNotifications posted(watched);
    GetParam().push(service);
    h.settle();
    EXPECT_TRUE(posted.all().isEmpty());
    EXPECT_TRUE(h.shell.notifications.isEmpty());
    EXPECT_TRUE(h.shell.teamStats.empty());
}

// Defined above the table on purpose: objects of one source file are initialised in the order they
// are written, and the table's strings are built from this one. Invitation and team messages carry
// this same type, not only confirmations.
const QString type = QStringLiteral("|AccountConfirmed");
// A deleted or joined team is posted and shown, an updated one is posted but shows nothing, and
// statistics do neither because they go to the teams screen. An invitation without text is still
// shown, with an empty middle part.
const EventCase eventCases[] = {
    {"accountConfirmed", [](AccountService& s) { s.accountConfirmedEventReceived(); },
     {notifications::EmailVerificationSuccessful}, {"Email confirmed!|Your account is now ready 😄" + type}},
    {"invitationStatus", [](AccountService& s) { s.invitationStatusEventReceived("Ben asked to join Alpha."); },
     {notifications::InvitationStatus}, {"Invitation status!|Ben asked to join Alpha." + type}},
    {"invitationWithoutText", [](AccountService& s) { s.invitationStatusEventReceived(QString()); },
     {notifications::InvitationStatus}, {"Invitation status!|" + type}},
    {"teamDeleted", [](AccountService& s) { s.teamEventReceived("DELETE_TEAM", "Beta was deleted."); },
     {notifications::EmailVerificationSuccessful}, {"Team status!|Beta was deleted." + type}},
    {"teamJoined", [](AccountService& s) { s.teamEventReceived("TEAM_JOINED", "You joined Gamma."); },
     {notifications::EmailVerificationSuccessful}, {"Team status!|You joined Gamma." + type}},
    {"teamUpdated", [](AccountService& s) { s.teamEventReceived("UPDATE_TEAM", "Alpha changed."); },
     {notifications::EmailVerificationSuccessful}, {}},
    {"teamStats", [](AccountService& s) { s.teamStatsResponseReceived({{"teamID", "65f1b0000000000000000001"}}); },
     {}, {}},
};

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores and wants no duplicates. A case name with a space would stop the run.
INSTANTIATE_TEST_SUITE_P(Cases, AccountEvents, ::testing::ValuesIn(eventCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST beside the parameterised suite of the same name. The instantiated cases run under
// the prefix "Cases/", so the two do not collide.
TEST(AccountEvents, aConfirmationStoresTheConfirmedUserAndReconnectsWithTheUserToken)
{
    AccountHarness h;
    h.storeSession(fixtureUser(false), adaToken);
    AccountService& service = h.make();
    service.loadUserFromDefaults();
    // The starting state is asserted because a user who was already confirmed would make the
    // checks on the record and the state pass without the event doing anything.
    ASSERT_EQ(service.getUserState(), UserState::PendingActivation);

    service.accountConfirmedEventReceived();
    h.settle();

    EXPECT_TRUE(VelmoraUser::fromJsonData(h.defaults->data(keys::loggedInUserData)).record->confirmed);
    EXPECT_EQ(service.getUserState(), UserState::Authorized);
    EXPECT_EQ(h.channel.calls, (QStringList{"drop", "user", "subscribe Velmora"}));
}

TEST(AccountEvents, aConfirmedNewAddressReplacesTheAddressAndTheName)
{
    AccountHarness h;
    VelmoraUser ada = fixtureUser();
    // The pending address is what the event acts on: the event brings no address of its own, so
    // the new one has to come from the stored user.
    ada.newemailforchange = QStringLiteral("ada.new@example.test");
    h.storeSession(ada, adaToken);
    AccountService& service = h.make();
    service.loadUserFromDefaults();

    service.userConfirmedNewEmailEventReceived();
    h.settle();

    // The dereference copies the record out, so `stored` outlives the temporary parse result.
    // Address and user name change together, the pending address is cleared, and the separately
    // stored user name has to follow as well.
    const auto stored = *VelmoraUser::fromJsonData(h.defaults->data(keys::loggedInUserData)).record;
    EXPECT_EQ(stored.email, QStringLiteral("ada.new@example.test"));
    EXPECT_EQ(stored.username, QStringLiteral("ada.new@example.test"));
    EXPECT_FALSE(stored.newemailforchange.has_value());
    EXPECT_EQ(h.defaults->string(keys::loggedInUsername), QStringLiteral("ada.new@example.test"));
    EXPECT_EQ(h.shell.notifications,
              QStringList{"Email confirmed!|Your change email request is confirmed 😄|AccountConfirmed"});
    EXPECT_EQ(h.channel.calls, (QStringList{"drop", "user", "subscribe Velmora"}));
}

TEST(AccountEvents, aConfirmedNewAddressWithoutAPendingOneChangesNothing)
{
    AccountHarness h;
    h.storeSession(fixtureUser(), adaToken);
    AccountService& service = h.make();
    service.loadUserFromDefaults();
    // The stored bytes are compared rather than single fields, so a change anywhere in the record
    // is noticed.
    const QByteArray before = h.defaults->data(keys::loggedInUserData);
    testing::PostedNotifications posted(watched);

    service.userConfirmedNewEmailEventReceived();
    h.settle();

    EXPECT_EQ(h.defaults->data(keys::loggedInUserData), before);
    EXPECT_TRUE(posted.all().isEmpty());
    EXPECT_TRUE(h.channel.calls.isEmpty());
}

TEST(AccountEvents, teamStatisticsReachTheTeamsScreenUnchanged)
{
    AccountHarness h;
    h.storeSession(fixtureUser(), adaToken);
    AccountService& service = h.make();
    service.loadUserFromDefaults();
    const QVariantMap stats{{"teamID", "65f1b0000000000000000001"}, {"totalPoints", 1234}};
    service.teamStatsResponseReceived(stats);
    EXPECT_TRUE(h.shell.teamStats.empty());  // handed over in a later pass of the main queue
    h.settle();
    ASSERT_EQ(h.shell.teamStats.size(), 1u);
    EXPECT_EQ(h.shell.teamStats.front(), stats);
}

// `stored` tells whether the answer should replace the local user. The notice, the message shown
// and the enterprise ID expected below all follow from it.
struct EnterpriseCase {
    const char* name;
    HttpAnswer answer;
    bool stored;
};

void PrintTo(const EnterpriseCase& c, std::ostream* out) { *out << c.name; }

class EnterpriseChange : public ::testing::TestWithParam<EnterpriseCase> {};

// The event only triggers a reload: the service asks the server for the user with the stored
// token, and the answer decides what happens. A record that can be read replaces the stored one;
// after any of the failures the user, the token and the enterprise stay as they were.
TEST_P(EnterpriseChange, storesTheServersRecordOnlyWhenItReads)
{
    const EnterpriseCase& c = GetParam();
    AccountHarness h;
    h.storeSession(fixtureUser(), adaToken);
    AccountService& service = h.make();
    service.loadUserFromDefaults();
    h.channel.calls.clear();
    testing::PostedNotifications posted(watched);

    service.receivedUserEnterpriseChangedEvent(QStringLiteral("You joined Beta Corp."));
    // There is no settle() before this check, so the request must go out within the event call
    // itself. The answer below has nothing to answer unless it did.
    ASSERT_EQ(h.server.sentTokens, QStringList{adaToken});
    h.server.answerUser(c.answer);
    h.settle();

    ASSERT_TRUE(service.activeUser().has_value());
    // The fixture user belongs to the enterprise ending in e001 and the server's record names
    // e002, so the ID alone shows whose record is held.
    EXPECT_EQ(service.getEnterpriseID(),
              c.stored ? QStringLiteral("65f19000000000000000e002") : QStringLiteral("65f19000000000000000e001"));
    EXPECT_EQ(posted.count(notifications::UserEnterpriseStateDidChange), c.stored ? 1 : 0);
    EXPECT_EQ(h.shell.notifications.size(), c.stored ? 1 : 0);
    // The token stays the same when the enterprise changes, so the connection is left alone. The
    // next line holds for the 401 cases too: here they cost the user neither the session nor the
    // token.
    EXPECT_TRUE(h.channel.calls.isEmpty());
    EXPECT_EQ(h.storedToken(), adaToken);
}

VelmoraUser inOtherEnterprise()
{
    VelmoraUser ada = fixtureUser();
    // Only the ID differs from the fixture user, which keeps the check on the enterprise from
    // resting on any other field.
    ada.enterprise->id = QStringLiteral("65f19000000000000000e002");
    return ada;
}

// The failures arrive in three forms: an HTTP error reported by the transport, a delivered body
// that itself carries an error record, and no HTTP status at all. The second is marked as a
// success, so it can only be told from a user record by reading the body.
const EnterpriseCase enterpriseCases[] = {
    {"userRecord", HttpAnswer{testing::userBody(inOtherEnterprise()), false, 0, {}}, true},
    {"http401", HttpAnswer{std::nullopt, true, 401, "Invalid response status code 401 received."}, false},
    {"errorBody", HttpAnswer{QByteArray(R"({"statusCode":401,"error":"x","message":"invalid token"})"), false, 0, {}},
     false},
    {"transportFailure", HttpAnswer{std::nullopt, true, 0, "Connection refused"}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, EnterpriseChange, ::testing::ValuesIn(enterpriseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnterpriseChange, withoutATokenTheLocalUserIsSignedOut)
{
    AccountHarness h;
    // A profile without a token is an inconsistent session. The event then sends no request but
    // signs the local user out and hides the loader, so that the screen is not left waiting.
    h.storeSession(fixtureUser(), QString());
    AccountService& service = h.make();
    service.loadUserFromDefaults();
    service.receivedUserEnterpriseChangedEvent(QStringLiteral("x"));
    h.settle();
    EXPECT_TRUE(h.server.sentTokens.isEmpty());
    EXPECT_FALSE(service.activeUser().has_value());
    EXPECT_EQ(h.shell.loaderHidden, 1);
}

}  // namespace
}  // namespace velmora
