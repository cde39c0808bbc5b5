// The live channel follows the user state: the user's token when Authorized, the device's token after the
// 12 s wait while the account waits for its confirmation, nothing otherwise.
#include "accountharness.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::AccountHarness;
using testing::fixtureUser;

// Every test below signs in with this token unless it passes another. The channel double records
// which kind of token it was given, "user" or "device", so the tests compare that word and not the
// token itself.
const QString adaToken = QStringLiteral("jwt-ada-0001");

// The list of channel calls is emptied once the stored user has loaded and the queue has settled,
// so each list compared below starts at the test's own first step. Calls made by the sign-in
// itself would otherwise come first and break the exact comparisons.
struct ChannelHarness : AccountHarness {
    AccountService& signedIn(const VelmoraUser& user, const QString& token = adaToken)
    {
        storeSession(user, token);
        AccountService& s = make();
        s.loadUserFromDefaults();
        settle();
        channel.calls.clear();
        return s;
    }
};

TEST(ChannelByState, anAuthorizedUserConnectsWithTheUserTokenAtOnce)
{
    ChannelHarness h;
    AccountService& service = h.signedIn(fixtureUser());
    service.connectSocketForUserState();
    h.settle();
    EXPECT_EQ(h.channel.calls, (QStringList{"user", "subscribe Velmora"}));
}

TEST(ChannelByState, noProfileAndUnauthorizedOpenAndCloseNothing)
{
    // The first pass has no stored profile at all, the second a stored user whose state forbids a
    // connection. Advancing 60 s covers five 12 s waits, so a wait begun by mistake would have had
    // time to tick.
    for (const bool blocked : {false, true}) {
        ChannelHarness h;
        AccountService& service = blocked ? h.signedIn(fixtureUser(true, true)) : h.make();
        service.connectSocketForUserState();
        h.advance(60);
        EXPECT_TRUE(h.channel.calls.isEmpty()) << blocked;
    }
}

TEST(ChannelByState, aPendingAccountConnectsWithTheDeviceTokenAfterTwelveSecondsNotBefore)
{
    ChannelHarness h;
    AccountService& service = h.signedIn(fixtureUser(false));
    h.server.deviceToken = QStringLiteral("devtok-0001");
    service.connectSocketForUserState();
    // 11.9 s and then 0.1 s make exactly 12.0 s, which pins the wait from both sides: nothing just
    // before it, one connection at it.
    h.advance(11.9);
    EXPECT_TRUE(h.channel.calls.isEmpty());
    h.advance(0.1);
    EXPECT_EQ(h.channel.calls, (QStringList{"device", "subscribe Velmora"}));
    // Another 120 s is room for ten more ticks. The count staying at two calls shows that the wait
    // ends once it has connected.
    h.advance(120);
    EXPECT_EQ(h.channel.calls.size(), 2);
}

TEST(ChannelByState, twoCallsDuringTheWaitGiveOneConnection)
{
    // No device token exists for the first 60 s, so each tick asks for one, gets nothing and waits
    // on. Ticks at 12, 24, 36, 48 and 60 s make five asks; if the second call restarted the wait
    // at 30 s, the ticks at 12, 24, 42 and 54 s would make four. The lower bound of 4 holds either
    // way.
    ChannelHarness h;
    AccountService& service = h.signedIn(fixtureUser(false));
    service.connectSocketForUserState();
    h.advance(30);
    service.connectSocketForUserState();
    h.advance(30);
    EXPECT_TRUE(h.channel.calls.isEmpty());
    EXPECT_GE(h.server.deviceTokenAsks, 4);
    h.server.deviceToken = QStringLiteral("devtok-0001");
    h.advance(60);
    EXPECT_EQ(h.channel.calls, (QStringList{"device", "subscribe Velmora"}));
}

TEST(ChannelByState, signingOutEndsTheWait)
{
    ChannelHarness h;
    AccountService& service = h.signedIn(fixtureUser(false));
    service.connectSocketForUserState();
    h.advance(5);
    service.clearLocalUser();
    // The token turns up only after the sign-out, so a wait that was still running would find it
    // at its next tick and add a "device" call after the "drop".
    h.server.deviceToken = QStringLiteral("devtok-0001");
    h.advance(60);
    EXPECT_EQ(h.channel.calls, QStringList{"drop"});
    EXPECT_FALSE(service.isWaitingForDeviceToken());
}

TEST(ChannelByState, aConfirmationDuringTheWaitConnectsWithTheUserTokenOnly)
{
    ChannelHarness h;
    AccountService& service = h.signedIn(fixtureUser(false));
    service.connectSocketForUserState();
    // Five seconds lie inside the 12 s wait, so the confirmation arrives while the wait is
    // pending. The old connection is dropped before the user's token is used, and the device token
    // that appears later must go unused.
    h.advance(5);
    service.accountConfirmedEventReceived();
    h.server.deviceToken = QStringLiteral("devtok-0001");
    h.advance(60);
    EXPECT_EQ(h.channel.calls, (QStringList{"drop", "user", "subscribe Velmora"}));
}

TEST(ChannelByState, aPendingEmailChangeKeepsTheWaitOfASignedInUser)
{
    ChannelHarness h;
    VelmoraUser ada = fixtureUser();
    ada.newemailforchange = QStringLiteral("ada.new@example.test");
    AccountService& service = h.signedIn(ada);
    // The device wait is called directly here: this user is Authorized, and
    // connectSocketForUserState() would connect with the user's token at once.
    service.setupSocketListenerUsingDeviceID();
    h.server.deviceToken = QStringLiteral("devtok-0001");
    h.advance(12);
    EXPECT_EQ(h.channel.calls, (QStringList{"device", "subscribe Velmora"}));
}

TEST(ChannelByState, anotherAcceptedEmailChangeRestartsTheOneWaitInsteadOfAddingASecond)
{
    ChannelHarness h;
    VelmoraUser ada = fixtureUser();
    ada.newemailforchange = QStringLiteral("ada.new@example.test");
    AccountService& service = h.signedIn(ada);
    h.server.deviceToken = QStringLiteral("devtok-0001");
    service.restartDeviceTokenWait();
    // The first wait would tick at 12 s. The restart at 8 s moves that to 20 s, so nothing may
    // happen by 16 s and the connection comes 4 s later. The final 36 s, three more periods, would
    // expose a second wait left running beside the first.
    h.advance(8);
    service.restartDeviceTokenWait();
    h.advance(8);
    EXPECT_TRUE(h.channel.calls.isEmpty()) << "the first wait still ticked";
    h.advance(4);
    EXPECT_EQ(h.channel.calls, (QStringList{"device", "subscribe Velmora"}));
    h.advance(36);
    EXPECT_EQ(h.channel.calls.size(), 2) << "a second wait connected again";
    EXPECT_FALSE(service.isWaitingForDeviceToken());
}

}  // namespace
}  // namespace velmora
