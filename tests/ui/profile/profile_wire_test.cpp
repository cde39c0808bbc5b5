// The profile tab with the real account service and server access against the product-server double: the
// figures over the live channel, editing the name, the e-mail address and the picture, the resend link and
// the password-change link.
#include "accountwire.h"

#include "account/sessionkeys.h"
#include "server/imageloader.h"
#include "server/reachabilitymanager.h"
#include "foundation/constants.h"
#include "platform/fake/fakedonotdisturb.h"
#include "platform/fake/fakeloginitems.h"
#include "platform/fake/fakeupdatechecker.h"
#include "ui/profile/accountprofile.h"
#include "account/serverprofilerequests.h"
#include "ui/profile/profilescreen.h"
#include "widgets/errormessageview.h"
#include "widgets/imageview.h"
#include "widgets/loadfailednote.h"
#include "widgets/materialprogress.h"
#include "widgets/onelinefields.h"
#include "widgets/remoteimage.h"
#include "widgets/starview.h"
#include "support/logcapture.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace velmora;
using namespace velmora::profile;
using namespace velmora::testing;
using nlohmann::json;

namespace {

// The fixture's text as QString, for comparing with widgets and stored users; comparisons with the
// server's JSON take the fixture constants as they are.
const QString adaEmail = QString::fromLatin1(fixture::adaEmail);
const QString adaId = QString::fromLatin1(fixture::adaId);

// Puts a profile tab on top of the account service that AccountWire sets up. A test calls open()
// for the usual signed-in start, or prepares its own session and calls build(), and then drives
// the screen by calling the handlers its widgets would call.
class ProfileWire : public AccountWire {
protected:
    void SetUp() override
    {
        AccountWire::SetUp();
        // Messages go to one shared view, so the fixture's own banner is registered here for the
        // tests to read. It starts empty, so a text found in it later was put there by the test.
        widgets::setSharedErrorMessageView(&banner);
        banner.clear();
    }

    void TearDown() override
    {
        // The network stops first, so that no answer comes in for objects already gone. The screen
        // goes next, because it was given references to the requests and the account that are
        // reset after it.
        network.stop();
        screen.reset();
        profileRequests.reset();
        profileAccount.reset();
        // The banner is a member and dies with the fixture after this method, so the shared
        // pointer to it has to be taken back before that.
        widgets::setSharedErrorMessageView(nullptr);
        AccountWire::TearDown();
    }

    // Ada signed in with her channel up, and the profile tab made.
    ProfileScreen& open(const VelmoraUser& stored)
    {
        // The session must be in the store before the service is made and told to load it,
        // otherwise there is no user to sign in.
        storeSession(stored, adaToken);
        AccountService& service = make();
        service.loadVelmoraUserIfPresentOnAppStart();
        // The server's record of the user has replaced the stored copy once the channel is up.
        EXPECT_TRUE(waitForConnections({QStringLiteral("user jwt-ada-0001")}));
        // EXPECT here and above, since ASSERT cannot be used in a function that returns a value.
        // After a failed wait the tab is therefore still built, and the test goes on with the
        // failure noted.
        EXPECT_TRUE(pumpUntil([this] { return serverServices->reachability().reachableFlag(); }));
        return build(service);
    }

    // The profile tab over the account service as it stands.
    ProfileScreen& build(AccountService& service)
    {
        // The screen holds references to both objects made here, so they come first. Building a
        // second time needs the old screen reset beforehand, or it would outlive the account it
        // refers to; the resend test does so at the end of each round.
        profileAccount = std::make_unique<AccountProfile>(service);
        profileRequests = std::make_unique<ServerProfileRequests>(*serverServices, *productServer, *snapshot, mainQueue());
        // The channel lambdas read the socket member when they are called, not when the tab is
        // built, so a test can drop the socket later and the screen sees it. The sending one has
        // no null check of its own and must only run while a socket exists.
        screen = std::make_unique<ProfileScreen>(
            ProfileScreenServices{*profileAccount, *profileRequests, NotificationCenter::defaultCenter(), mainQueue(), secrets,
                                  [this] { return socket && socket->isConnected(); },
                                  [this] { socket->sendScreenSwitchedCommand(QStringLiteral("profile")); },
                                  [] {
                                      // These local figures differ from the server's in points,
                                      // time and productivity, so each of the lines shows which
                                      // source it came from: 77 points against 4350, 120 seconds
                                      // or 2m against 100H, 50% against 64%.
                                      return QVariantMap{{"lifeTimePoints", 77}, {"lifeTimeActiveTime", qint64(120)},
                                                         {"lifeTimeAvgProductivity", 50}, {"lifeTimeStars", 4}};
                                  },
                                  {}, {}, {}, loadPicture, {}, {}},
            SettingsMenuServices{*profileAccount, *profileRequests, *defaults, *defaults, NotificationCenter::defaultCenter(),
                                 loginItems, doNotDisturb, updateChecker, {}, {}, {}, [] { return true; }});
        // Called by hand, because the tab is not shown here. Tests that check isVisible() have to
        // call show() themselves; those that check isHidden() need not, as it tells only whether
        // the widget itself was hidden.
        screen->viewWillAppear();
        return *screen;
    }

    // The result of the wait is ignored on purpose: the text as it stands is returned, so that
    // after a timeout the caller's EXPECT_EQ prints what was shown instead of a bare false.
    QString bannerText(const QString& expected)
    {
        pumpUntil([&] { return banner.textField()->text() == expected; }, 20.0);
        return banner.textField()->text();
    }

    // The loader's animation stands for work under way. If nothing was started this is true at
    // once, so it cannot show by itself that nothing was sent; tests count the requests for that.
    bool idle() { return pumpUntil([this] { return !screen->loaderView()->animate(); }, 30.0); }

    // One entry for each matching request, in the order requests() gives them. A request whose
    // body holds no JSON adds a null instead of being skipped, so the length still equals the
    // number of requests.
    json bodies(const std::string& method, const std::string& path)
    {
        json found = json::array();
        for (const auto& entry : requests(method, path))
            found.push_back(entry.at("body").value("json", json()));
        return found;
    }

    // With no argument there is no address change under way; an address given here is stored as
    // the one waiting to be confirmed.
    VelmoraUser ada(const std::optional<QString>& waiting = std::nullopt)
    {
        VelmoraUser user = storedCopyOf(adaId, adaEmail, true);
        user.fullname = QStringLiteral("Ada Lovelace");
        user.newemailforchange = waiting;
        return user;
    }

    widgets::ErrorMessageView banner;
    platform::FakeLoginItems loginItems;
    platform::FakeDoNotDisturb doNotDisturb;
    platform::FakeUpdateChecker updateChecker;
    // The screen is declared after the account and the requests it refers to, so it would also be
    // destroyed before them if TearDown did not reset it.
    std::unique_ptr<AccountProfile> profileAccount;
    std::unique_ptr<ServerProfileRequests> profileRequests;
    std::unique_ptr<ProfileScreen> screen;
    // Empty unless a test sets it, which it must do before open() or build(), since it is handed
    // over when the screen is made.
    std::function<void(widgets::ImageView*, const QUrl&, std::function<void(bool)>)> loadPicture;
};

TEST_F(ProfileWire, anAuthorizedUserOnTheChannelAsksForTheFiguresAndShowsTheServersAnswer)
{
    ProfileScreen& profile = open(ada());
    const json received = waitForReceived(server(), "ViewChangedEvent", 1);
    // ASSERT, as at(0) below would throw on an empty array and hide the real failure.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.at(0).at("payload").at("view"), "profile");
    EXPECT_EQ(received.at(0).at("payload").at("userID"), fixture::adaId);
    // The figures come some time after the event was sent, so the first line is waited for; the
    // others are read right after it, being part of the same answer.
    EXPECT_TRUE(pumpUntil([&] { return profile.totalPointsLabel()->text() == "Total Points: 4350"; }));
    EXPECT_EQ(profile.totalTimeActiveLabel()->text(), "Total time active: 100H ");
    EXPECT_EQ(profile.averageInfoLabel()->text(), "Average productivity: 64%");
    // 4350 points make 21 stars at 200 points each, and the label reads +1 for them.
    EXPECT_EQ(profile.starView()->starLabel()->text(), "+1");
    EXPECT_EQ(profile.lifetimeHeading()->text(), "Lifetime");
    EXPECT_TRUE(profile.customLoginView()->isHidden());
    EXPECT_EQ(profile.profleEmailTextView()->textField()->text(), adaEmail);

    // A broken answer shows the local figures, which say whose they are.
    profile.updateLifetimeStats({{"points", "many"}});
    // The answer above has a text that is no number for the points and lacks the other three
    // figures. What shows now are the values from build(): 77 points, and 120 seconds as 2m.
    EXPECT_EQ(profile.totalPointsLabel()->text(), "Total Points: 77");
    EXPECT_EQ(profile.totalTimeActiveLabel()->text(), "Total time active: 2m");
    EXPECT_EQ(profile.lifetimeHeading()->text(), "Lifetime on this computer");
}

// Signed in, with no user stored and users/me answered with 500: the tab says the profile could not be
// loaded instead of offering an account, and coming back to it asks again and shows the user.
TEST_F(ProfileWire, aProfileThatCouldNotBeLoadedIsSaidAndAskedForAgainOnReturn)
{
    // Only the token is stored, without a user, so the service depends on users/me to learn who is
    // signed in.
    secrets.secrets.insert(sessionkeys::accessToken, QByteArray(fixture::adaJwt));
    // The fault holds for one request: the first read fails and the next one is answered as usual,
    // which the second half of the test needs.
    server().addFault({{"match", {{"service", "base"}, {"path", "^/users/me$"}}}, {"status", 500}, {"times", 1}});
    AccountService& service = make();
    service.loadVelmoraUserIfPresentOnAppStart();
    // The failure must be there before the tab is built, so that the tab starts from it instead of
    // seeing it come.
    ASSERT_TRUE(pumpUntil([&] { return service.userLoadFailed(); }));
    ProfileScreen& profile = build(service);
    // Needed for the wait below: isVisible() stays false for a child while its window is not
    // shown.
    profile.show();
    ASSERT_TRUE(pumpUntil([&] { return profile.loadFailedText()->isVisible(); }));
    EXPECT_EQ(profile.loadFailedText()->text(),
              QStringLiteral("Your profile could not be loaded. Come back to this tab to try again."));
    EXPECT_TRUE(profile.customLoginView()->isHidden()) << "an account is offered to a signed-in user";
    EXPECT_NE(profile.profleTitleTextView()->textField()->text(), QStringLiteral("Unregistered User"));

    // The sentence was up before the tab first showed, so that showing asked again already; an answer to it
    // that comes after the second showing ends the second ask unsent. Either way the user is asked for again.
    profile.hide();
    profile.show();
    ASSERT_TRUE(pumpUntil([&] { return profile.loadFailedText()->isHidden(); }));
    // More than one and not exactly two, because both showings may have sent a request of their
    // own.
    EXPECT_GT(requests("GET", "^/users/me$").size(), 1u) << "the profile was not asked for again";
    EXPECT_TRUE(profile.customLoginView()->isHidden());
    EXPECT_EQ(profile.profleEmailTextView()->textField()->text(), adaEmail);
}

TEST_F(ProfileWire, withoutTheChannelTheLocalFiguresShowAndAPendingChangeShowsTheNewAddress)
{
    ProfileScreen& profile = open(ada());
    // The change has to be asked for while the channel is still up; the socket is dropped only
    // after the server has answered and the loader has stopped.
    profile.userDidEnterText(QStringLiteral("ada.new@example.test"), profile.profleEmailTextView());
    ASSERT_TRUE(idle());
    socket->dropSocket();
    // Emptied, so that the new address found below must have been written by viewWillAppear and is
    // not just what was typed before.
    profile.profleEmailTextView()->textField()->clear();
    profile.viewWillAppear();
    EXPECT_EQ(profile.totalPointsLabel()->text(), "Total Points: 77");
    EXPECT_EQ(profile.averageInfoLabel()->text(), "Average productivity: 50%");
    EXPECT_FALSE(profile.verificationView()->isHidden());
    EXPECT_EQ(profile.profleEmailTextView()->textField()->text(), "ada.new@example.test");
    // Posted directly, as the socket is gone and no confirmation could come over it. This checks
    // only that the screen reacts to the notification.
    NotificationCenter::defaultCenter().post(notifications::EmailVerificationSuccessful);
    EXPECT_TRUE(pumpUntil([&] { return profile.verificationView()->isHidden(); }));
}

TEST_F(ProfileWire, aNewNameIsSavedOnTheServerAndInTheUserAndAFailurePutsTheOldOneBack)
{
    ProfileScreen& profile = open(ada());
    // The second argument tells the handler which field was edited; the e-mail tests pass the
    // other view to the same method.
    profile.userDidEnterText(QStringLiteral("Ada L."), profile.profleTitleTextView());
    EXPECT_EQ(bannerText("Name updated successfully."), "Name updated successfully.");
    // The whole list is compared, so it proves that there was exactly one PUT and that it carried
    // the name and no other field of the user.
    EXPECT_EQ(bodies("PUT", "^/users/65f1a0000000000000000001$"), json::array({{{"fullname", "Ada L."}}}));
    EXPECT_EQ(accountService->activeUser()->fullname, QStringLiteral("Ada L."));
    EXPECT_TRUE(defaults->data(sessionkeys::loggedInUserData).contains("Ada L."));

    // The same name sends nothing.
    profile.userDidEnterText(QStringLiteral("Ada L."), profile.profleTitleTextView());
    // No request was started, so this returns at once. The proof that nothing was sent is the
    // count at the end of the test.
    EXPECT_TRUE(idle());

    server().addFault({{"match", {{"path", "^/users/65f1a0000000000000000001$"}}}, {"status", 500}, {"times", 1}});
    // Puts the new name in the field as typing would. Without it the field would still read Ada L.
    // and the wait for the old name would pass with nothing put back.
    profile.profleTitleTextView()->textField()->setText(QStringLiteral("Countess"));
    profile.userDidEnterText(QStringLiteral("Countess"), profile.profleTitleTextView());
    EXPECT_TRUE(pumpUntil([&] { return profile.profleTitleTextView()->textField()->text() == "Ada L."; }));
    EXPECT_TRUE(idle());
    EXPECT_EQ(accountService->activeUser()->fullname, QStringLiteral("Ada L."));
    // The saved name and the refused one make two; had the repeated Ada L. been sent, there would
    // be three.
    EXPECT_EQ(requests("PUT", "^/users/").size(), 2u);
}

// A new name of ada's on its way when her sign-in changes (her Sign Out, or ben signing in) ends with it:
// once its answer has come, the next user's name stays his, ada's stored copy is not written back, nothing
// is said, and the next user (ben, or ada signed in again) edits his name as ever.
class NameOnItsWay : public ProfileWire, public ::testing::WithParamInterface<bool> {};

TEST_P(NameOnItsWay, EndsWithItsSignInAndTheNextUserEditsAsEver)
{
    // True lets ben sign in directly over ada; false signs her out, leaves nobody signed in for a
    // while and then signs her in again.
    const bool benNext = GetParam();
    const QString benId = QStringLiteral("65f1a0000000000000000002");
    ProfileScreen& profile = open(ada());
    profile.show();
    const std::string adasPath = "^/users/65f1a0000000000000000001$";
    // The delay keeps the answer back long enough to change the sign-in meanwhile. It matches PUT
    // alone and holds once, so ada's second rename further down is answered without it.
    server().addFault({{"match", {{"service", "base"}, {"method", "PUT"}, {"path", adasPath}}}, {"delayMs", 4000}, {"times", 1}});
    // Started before the name is sent, so that the line logged when the answer is dropped cannot
    // be missed.
    testsupport::LogCapture log;
    profile.userDidEnterText(QStringLiteral("Ada Held"), profile.profleTitleTextView());
    // The request must have reached the server before the sign-in changes. Otherwise it might end
    // unsent, and no late answer would come to test.
    ASSERT_TRUE(pumpUntil([&] { return !requests("PUT", adasPath).empty(); }));

    if (benNext)
        accountService->handleLoginResult(
            LoginResult::success({QStringLiteral("jwt-ben-0002"), storedCopyOf(benId, QStringLiteral("ben@example.test"), true)}));
    else
        accountService->clearLocalUser();
    // An entry carries "pending" until the server has answered it. Were it gone already, the
    // answer would have come under ada's own sign-in and the rest would prove nothing.
    ASSERT_TRUE(requests("PUT", adasPath).at(0).contains("pending")) << "the answer came before the change";
    // The tab shows the next sign-in, and ada's answer has reached the program and been dropped unread.
    const auto nextShown = [&] {
        // A user without a full name is compared as an empty text. With nobody signed in, the
        // offer to log in is the sign that the tab has caught up.
        return benNext ? accountService->activeUser()
                             && profile.profleTitleTextView()->textField()->text()
                                    == accountService->activeUser()->fullname.value_or(QString())
                       : profile.customLoginView()->isVisible();
    };
    ASSERT_TRUE(pumpUntil(nextShown)) << "the tab did not show the next sign-in";
    ASSERT_TRUE(pumpUntil([&] { return !requests("PUT", adasPath).at(0).contains("pending"); })) << "no answer";
    // Dropping the answer leaves no trace on the screen, so the log line is what shows that it
    // came in and was turned away. The checks that follow mean something only after it.
    ASSERT_TRUE(pumpUntil([&] { return log.holds("it is dropped"); })) << "ada's answer was not dropped";
    // One more turn of the event loop, so that whatever the dropped answer may have queued runs
    // before the checks that nothing changed.
    QCoreApplication::processEvents();

    EXPECT_EQ(banner.textField()->text(), QString());
    EXPECT_TRUE(idle());
    EXPECT_TRUE(nextShown());
    const QString shownName = profile.profleTitleTextView()->textField()->text();
    EXPECT_NE(shownName, QStringLiteral("Ada Held"));
    // Covers the copy on disk as well as the screen: a late write would bring ada's unsaved name
    // back at the next start.
    EXPECT_FALSE(defaults->data(sessionkeys::loggedInUserData).contains("Ada Held"));
    if (benNext) {
        ASSERT_TRUE(accountService->activeUser());
        EXPECT_EQ(accountService->activeUser()->id, benId);
        EXPECT_EQ(shownName, accountService->activeUser()->fullname.value_or(QString()));
    } else {
        EXPECT_FALSE(accountService->activeUser());
        EXPECT_TRUE(profile.customLoginView()->isVisible());
        // The same token and record as in open(), so a leftover of the held request tied only to
        // her id would show up here.
        accountService->handleLoginResult(LoginResult::success({adaToken, ada()}));
        ASSERT_TRUE(pumpUntil([&] { return profile.customLoginView()->isHidden(); }));
    }

    const QString nextId = benNext ? benId : adaId;
    profile.userDidEnterText(QStringLiteral("Renamed"), profile.profleTitleTextView());
    EXPECT_EQ(bannerText("Name updated successfully."), "Name updated successfully.");
    // Only the last body is compared, because in the run where ada signs in again her path already
    // holds the PUT with Ada Held.
    EXPECT_EQ(bodies("PUT", "^/users/" + nextId.toStdString() + "$").back(), json({{"fullname", "Renamed"}}));
    EXPECT_EQ(accountService->activeUser()->fullname, QStringLiteral("Renamed"));
    EXPECT_TRUE(idle());
}

// Readable names for the two runs in place of 0 and 1. GoogleTest accepts only letters, digits and
// underscores in them.
INSTANTIATE_TEST_SUITE_P(NextSignIns, NameOnItsWay, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "ben" : "nobodyThenAda"); });

// A name pasted into the full name is kept on one line without control characters, in the field and as the
// server gets it; every other character, of any script, and the length stay.
TEST_F(ProfileWire, aPastedNameIsSentOnOneLineWithoutControlCharacters)
{
    // The repeated part has 39 characters, so this makes 12 x 39 + 9 = 477, enough to show a cut
    // at a usual field length. Its trailing space joins the repeats.
    const QString longName = QStringLiteral("Augusta Ada King, Countess of Lovelace ").repeated(12) + QStringLiteral("née Byron");
    // A break or tab inside the name becomes one space, CR LF together too, and breaks at the ends
    // vanish. Other control characters go without a space, so of an escape sequence the printable
    // [31m stays. The joiner in the emoji and the right-to-left mark are format characters, not
    // controls, and are kept. Neighbouring rows need different held names, since an unchanged name
    // is not sent.
    const struct {
        const char* name;
        QString pasted;
        QString held;
    } cases[] = {
        {"line feed", QStringLiteral("Augusta\nAda"), QStringLiteral("Augusta Ada")},
        {"carriage return and line feed", QStringLiteral("Ada\r\nByron"), QStringLiteral("Ada Byron")},
        {"a line copied with its break", QStringLiteral("\nAda King\r\n"), QStringLiteral("Ada King")},
        {"escape sequence", QStringLiteral("Ada \x1b[31mKing\x1b[0m"), QStringLiteral("Ada [31mKing[0m")},
        {"tab", QStringLiteral("Ada\tLovelace"), QStringLiteral("Ada Lovelace")},
        {"other controls", QStringLiteral("A\u0007d\u0000a\u007f\u009b B."), QStringLiteral("Ada B.")},
        {"emoji", QStringLiteral("Ada 👩🏽‍💻 Lovelace"), QStringLiteral("Ada 👩🏽‍💻 Lovelace")},
        {"right-to-left script", QStringLiteral("عدا لوفليس\u200f"), QStringLiteral("عدا لوفليس\u200f")},
        {"long", longName + QStringLiteral("\n"), longName},
    };
    ProfileScreen& profile = open(ada());
    profile.show();
    widgets::UserProfileTextView* nameView = profile.profleTitleTextView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one sign-in and their requests add up, so each row is measured against
        // the count before it.
        const std::size_t sentBefore = bodies("PUT", "^/users/65f1a0000000000000000001$").size();
        nameView->userDidClickEditButton();
        QGuiApplication::clipboard()->setText(c.pasted);
        // The paste has to replace the name of the row before; without the selection it would be
        // inserted into it.
        nameView->textField()->selectAll();
        nameView->textField()->paste();
        // Checked before saving, so a failure tells whether the field or the sending let the
        // character through.
        EXPECT_EQ(nameView->textField()->text(), c.held);
        nameView->userDidClickSaveButton();
        ASSERT_TRUE(idle());
        const json sent = bodies("PUT", "^/users/65f1a0000000000000000001$");
        ASSERT_EQ(sent.size(), sentBefore + 1);
        EXPECT_EQ(sent.back(), json({{"fullname", c.held.toStdString()}}));
        EXPECT_EQ(accountService->activeUser()->fullname, c.held);
    }
}

TEST_F(ProfileWire, aNewAddressIsCheckedRequestedAndConfirmedOverTheChannel)
{
    ProfileScreen& profile = open(ada());
    // The spaces around the address must be gone both in the message and in what the server gets.
    profile.userDidEnterText(QStringLiteral("  ada.new@example.test "), profile.profleEmailTextView());
    EXPECT_EQ(bannerText("An email has been sent to ada.new@example.test"), "An email has been sent to ada.new@example.test");
    // A new address takes two requests: check-email asks whether it can be used, and change-email
    // then asks for the change. An address that fails the check never gets to the second, as the
    // refused cases show.
    const json check = requests("POST", "^/auth/check-email$");
    ASSERT_EQ(check.size(), 1u);
    EXPECT_EQ(check.at(0).at("body").at("json").at("email"), "ada.new@example.test");
    EXPECT_TRUE(check.at(0).at("body").at("json").at("checksum").is_string());
    EXPECT_EQ(bodies("POST", "^/users/change-email$"), json::array({{{"newemailforchange", "ada.new@example.test"}}}));
    EXPECT_EQ(accountService->activeUser()->newemailforchange, QStringLiteral("ada.new@example.test"));
    EXPECT_FALSE(profile.verificationView()->isHidden());
    // From here on the service waits for a confirmation that is made outside the program, by
    // following the link in the e-mail.
    EXPECT_TRUE(accountService->isWaitingForDeviceToken());

    // The waiting address again sends nothing.
    profile.userDidEnterText(QStringLiteral("ada.new@example.test"), profile.profleEmailTextView());
    EXPECT_TRUE(idle());
    EXPECT_EQ(requests("POST", "^/users/change-email$").size(), 1u);

    // The confirmation arrives over the device-token connection the wait opens.
    advance(12);
    // Named after the open device token, unlike the connection open() waits for, which is named
    // after the user's token. The hook below must not run before it is up, or nobody would hear
    // the confirmation.
    ASSERT_TRUE(waitForConnections({QStringLiteral("device ") + serverServices->devices().getOpenDeviceAccessToken()}));
    server().userHook(fixture::adaId, "confirm-new-email");
    EXPECT_TRUE(pumpUntil([&] { return profile.verificationView()->isHidden(); }));
    // The confirmed address moves from newemailforchange to email. An absent and an empty waiting
    // address both count as none, hence the value_or below.
    EXPECT_EQ(accountService->activeUser()->email, QStringLiteral("ada.new@example.test"));
    EXPECT_FALSE(accountService->activeUser()->newemailforchange.value_or(QString()).size() > 0);
}

TEST_F(ProfileWire, refusedAddressesChangeNothing)
{
    // arm sets the server's fault just before the address is entered, and changes is the number of
    // change-email requests expected: 0 when the address is refused beforehand, 1 when the server
    // refuses the change itself.
    struct Case {
        const char* name;
        QString typed;
        std::function<void()> arm;
        QString shown;
        std::size_t changes;
    };
    // The ok false row is answered with status 200, so the status alone does not make a success;
    // the body has to be read as well.
    const Case cases[] = {
        {"taken", QStringLiteral("ben@example.test"), [] {}, QStringLiteral("Email is already taken."), 0},
        {"not one address", QStringLiteral("hello a@b.co bye"), [] {}, QStringLiteral("Invalid email address."), 0},
        {"ok false", QStringLiteral("ada.other@example.test"),
         [] {
             server().addFault({{"match", {{"path", "^/users/change-email$"}}}, {"status", 200},
                                {"body", {{"ok", false}}}, {"times", 1}});
         },
         kSomethingWentWrong, 1},
        {"server error", QStringLiteral("ada.other@example.test"),
         [] { server().addFault({{"match", {{"path", "^/users/change-email$"}}}, {"status", 503}, {"times", 1}}); },
         QStringLiteral("Invalid response status code 503 received."), 1},
    };
    ProfileScreen& profile = open(ada());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fault that an earlier row did not use up would otherwise answer this one.
        server().clearFaults();
        const std::size_t before = requests("POST", "^/users/change-email$").size();
        // bannerText() returns as soon as the text matches, so a message left from the row before
        // could pass for this one's.
        banner.clear();
        c.arm();
        // The handler gets the text as an argument and does not need this, but the last check of
        // the row does: the field must hold the refused address for its return to adaEmail to be
        // seen.
        profile.profleEmailTextView()->textField()->setText(c.typed);
        profile.userDidEnterText(c.typed, profile.profleEmailTextView());
        EXPECT_EQ(bannerText(c.shown), c.shown);
        EXPECT_TRUE(idle());
        EXPECT_EQ(requests("POST", "^/users/change-email$").size() - before, c.changes);
        EXPECT_TRUE(accountService->activeUser()->newemailforchange.value_or(QString()).isEmpty());
        EXPECT_TRUE(profile.verificationView()->isHidden());
        // A refused address never stays in the field as if it were the account's.
        EXPECT_EQ(profile.profleEmailTextView()->textField()->text(), adaEmail);
    }
}

TEST_F(ProfileWire, aChangeWhoseAnswerIsLostIsSentOnceAndReportedUnconfirmed)
{
    open(ada());
    using Call = std::function<void(ServerProfileRequests&, ProfileRequests::Completion)>;
    // These calls go straight to the requests object, past the screen, so that the result itself
    // can be checked and not only the message made from it.
    const std::vector<std::tuple<const char*, std::string, Call>> cases = {
        {"change e-mail", "^/users/change-email$",
         [](auto& r, auto done) { r.changeEmail(QStringLiteral("ada.other@example.test"), std::move(done)); }},
        {"password change link", "^/auth/forgot-password$",
         [](auto& r, auto done) { r.requestPasswordChange(adaEmail, std::move(done)); }},
    };
    for (const auto& [name, path, call] : cases) {
        SCOPED_TRACE(name);
        server().clearFaults();
        // Without a times limit the fault holds for further tries too. A repeat would thus be
        // dropped as well, and would show in the count.
        server().addFault({{"match", {{"service", "base"}, {"path", path}}}, {"drop", "close"}});
        std::optional<RequestResult> answer;
        call(*profileRequests, [&answer](RequestResult result) { answer = result; });
        ASSERT_TRUE(pumpUntil([&answer] { return answer.has_value(); }));
        EXPECT_FALSE(answer->success);
        EXPECT_EQ(answer->message, server::RestError::unconfirmed(0).description);
        // A repeat might follow the reported failure, so some time passes before the requests are
        // counted. Sending either request twice could mean a second e-mail to the user.
        pumpFor(0.3);
        EXPECT_EQ(requests("POST", path).size(), 1u);
    }
    server().clearFaults();
}

TEST_F(ProfileWire, theVerifiedAddressAgainClearsTheWaitingOne)
{
    ProfileScreen& profile = open(ada(QStringLiteral("ada.new@example.test")));
    profile.userDidEnterText(adaEmail, profile.profleEmailTextView());
    EXPECT_EQ(bannerText("Email updated successfully."), "Email updated successfully.");
    // Going back to the verified address is no change of address: it empties the waiting one with
    // a plain PUT and needs no confirmation.
    EXPECT_EQ(bodies("PUT", "^/users/65f1a0000000000000000001$"), json::array({{{"newemailforchange", ""}}}));
    EXPECT_FALSE(accountService->activeUser()->newemailforchange.value_or(QString()).size() > 0);
    EXPECT_TRUE(profile.verificationView()->isHidden());
}

TEST_F(ProfileWire, aPictureGoesWholeAsPngThenTheUserIsReadAgainAndAFailurePutsTheOldPictureBack)
{
    QTemporaryDir folder;
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = folder.filePath(QStringLiteral("me.jpg"));
    ASSERT_TRUE(picture.save(path, "JPG"));
    ProfileScreen& profile = open(ada());
    // Signing in has read the user already, so the read that follows the upload is counted from
    // here.
    const std::size_t reads = requests("GET", "^/users/me$").size();
    profile.userDidChangeProfilePicture(path);
    EXPECT_EQ(bannerText("Updated profile image."), "Updated profile image.");
    const json uploads = requests("POST", "^/users/update-profile-image/65f1a0000000000000000001$");
    ASSERT_EQ(uploads.size(), 1u);
    // Stays null if no part of the upload has the expected name, which the assertion after the
    // loop reports before the fields are read.
    json file;
    for (const auto& part : uploads.at(0).at("body").at("parts"))
        if (part.at("name") == "files.profileimage")
            file = part;
    ASSERT_FALSE(file.is_null());
    EXPECT_EQ(file.at("filename"), "profile_img");
    EXPECT_EQ(file.at("contentType"), "image/jpg");
    // The answer to the upload is not enough to know the new picture; the user is read once more,
    // and that record brings profileimage.
    EXPECT_TRUE(pumpUntil([&] { return requests("GET", "^/users/me$").size() == reads + 1; }));
    EXPECT_TRUE(pumpUntil([&] { return accountService->activeUser()->profileimage.has_value(); }));

    // A refused upload: the picture the user had comes back.
    const QImage before = profile.proflePictureView()->profileImageView()->image();
    // Refused inside an answer of status 200: the statusCode in the body makes it a failure, and
    // its message is what the banner shows.
    server().addFault({{"match", {{"path", "^/users/update-profile-image/"}}}, {"status", 200},
                       {"body", {{"statusCode", 400}, {"error", "Bad Request"}, {"message", "Too large."}}}, {"times", 1}});
    // Stands for the new picture already on show during the upload. Its size differs from the old
    // one's, so the comparison below fails unless the old picture is put back.
    profile.proflePictureView()->profileImageView()->setImage(QImage(10, 10, QImage::Format_RGB32));
    profile.userDidChangeProfilePicture(path);
    EXPECT_EQ(bannerText("Too large."), "Too large.");
    EXPECT_EQ(profile.proflePictureView()->profileImageView()->image(), before);

    // No picture, nothing sent.
    QFile notAPicture(folder.filePath(QStringLiteral("notes.png")));
    // The name ends in .png but the content is text, so the refusal has to come from reading the
    // file and not from its name.
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("not a picture");
    notAPicture.close();
    profile.userDidChangeProfilePicture(notAPicture.fileName());
    profile.userDidChangeProfilePicture(std::nullopt);
    EXPECT_EQ(bannerText(kUnreadablePicture), kUnreadablePicture);
    pumpFor(0.3);
    // The two uploads are the accepted and the refused one; neither the unreadable file nor the
    // missing path added a third.
    EXPECT_EQ(requests("POST", "^/users/update-profile-image/").size(), 2u);
}

// The user's record is read again without the picture (removed elsewhere) while the picture asked before is
// still on its way: the Profile keeps the placeholder when it arrives.
TEST_F(ProfileWire, aUserWithoutAPictureKeepsThePlaceholderWhenAnEarlierPictureArrives)
{
    // A new, empty cache folder, so that the picture has to come over the network, where it can be
    // delayed.
    QTemporaryDir cache;
    server::ImageLoader images(network, mainQueue(), cache.path());
    int arrived = 0;
    loadPicture = [&](widgets::ImageView* view, const QUrl& url, std::function<void(bool)> done) {
        // The wrapper counts the arrival and passes it on in the same callback, so when the wait
        // below sees 1 the screen has had its answer too.
        widgets::showRemoteImage(view, url, images, [&arrived, done](bool loaded) {
            ++arrived;
            done(loaded);
        });
    };
    server().addFault({{"match", {{"path", "^/uploads/thumbnail_ada\\.png$"}}}, {"delayMs", 1500}});
    ProfileScreen& profile = open(ada());
    const widgets::ImageView* picture = profile.proflePictureView()->profileImageView();
    // Taken while the picture is still held back by the delay, so this is the placeholder.
    const QImage placeholder = picture->image();
    VelmoraUser withoutPicture = *accountService->activeUser();
    // If the record had no picture to begin with, none would be on its way and the test would pass
    // without testing anything.
    ASSERT_TRUE(withoutPicture.profileimage.has_value());
    withoutPicture.profileimage.reset();
    profileAccount->storeUser(withoutPicture);
    // Makes the screen take up the stored user without a picture while the earlier load is still
    // open.
    profile.viewWillAppear();

    ASSERT_TRUE(pumpUntil([&arrived] { return arrived == 1; }));
    EXPECT_EQ(picture->image(), placeholder);
}

TEST_F(ProfileWire, theResendLinkReportsWhatTheServerSaid)
{
    // A null fault means the server answers as it normally would. With changeFirst an address
    // change is asked for beforehand, so that there is a link to resend.
    struct Case {
        const char* name;
        bool changeFirst;  // the server knows of a waiting address
        json fault;
        QString shown;
    };
    const Case cases[] = {
        {"nothing waits: ok false", false, nullptr, kSomethingWentWrong},
        {"sent", true, nullptr, QStringLiteral("An email has been resent now.")},
        {"server error", false,
         {{"match", {{"path", "^/users/resend-email-change-verification-link$"}}}, {"status", 500}, {"times", 1}},
         QStringLiteral("Invalid response status code 500 received.")},
        // Shown as it came, and logged redacted: a secret in it never reaches the log.
        {"refused with a secret in the message", false,
         {{"match", {{"path", "^/users/resend-email-change-verification-link$"}}},
          {"status", 200},
          {"body", {{"statusCode", 400}, {"error", "Bad Request"}, {"message", "Refused for Bearer sekret-4711."}}},
          {"times", 1}},
         QStringLiteral("Refused for Bearer sekret-4711.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each round and started before the sign-in, so the search for the secret
        // covers all that the round logged.
        testsupport::LogCapture log;
        ProfileScreen& profile = open(ada());
        if (c.changeFirst) {
            profile.userDidEnterText(QStringLiteral("ada.new@example.test"), profile.profleEmailTextView());
            EXPECT_TRUE(idle());
        }
        if (!c.fault.is_null())
            server().addFault(c.fault);
        // The change asked for first has left its own message, which must not be taken for the
        // answer to the resend.
        banner.clear();
        profile.sendVerificationEmail();
        EXPECT_EQ(bannerText(c.shown), c.shown);
        EXPECT_TRUE(idle());
        const std::string logged = log.stop();
        EXPECT_EQ(logged.find("sekret-4711"), std::string::npos) << logged;
        // Each round opens a new sign-in, so the old objects go first. The screen leads, since it
        // refers to the account and asks the socket for its state.
        screen.reset();
        socket.reset();
        accountService.reset();
    }
}

TEST_F(ProfileWire, theChangePasswordLinkCarriesTheDeviceTokenWhenOneIsKept)
{
    ProfileScreen& profile = open(ada());
    SettingsMenu& menu = *profile.appSettingsMenu();
    // Answers yes at once in place of the question to the user, which would otherwise hold up the
    // test.
    menu.setConfirmation([](const QString&, const QString&, const QString&, const QString&,
                            std::function<void(bool)> done) { done(true); });
    serverServices->devices().loadStoredToken();
    // The token is loaded in the background. Without the wait the request could go out before the
    // token is known, and its body would lack accessToken.
    ASSERT_TRUE(pumpUntil([this] { return serverServices->devices().storedDeviceToken().has_value(); }));
    const QString deviceToken = *serverServices->devices().storedDeviceToken();
    menu.resetPasswordMenuItemClicked();
    EXPECT_EQ(bannerText("An email now has been sent with change password link."),
              "An email now has been sent with change password link.");
    EXPECT_EQ(bodies("POST", "^/auth/forgot-password$"),
              json::array({{{"email", fixture::adaEmail}, {"accessToken", deviceToken.toStdString()}}}));

    server().addFault({{"match", {{"path", "^/auth/forgot-password$"}}}, {"status", 200}, {"body", {{"ok", false}}},
                       {"times", 1}});
    // Removes the success message of the first request before the failure is waited for.
    banner.clear();
    menu.resetPasswordMenuItemClicked();
    EXPECT_EQ(bannerText(kSomethingWentWrong), kSomethingWentWrong);

    // A device that never registered keeps no token: the body has the address alone.
    platform::FakeSecretStore emptyKeychain;
    // A second set of server services that shares all but the secret store, which is empty, so no
    // device token can be found. It must outlive withoutToken, which refers to it, and so is
    // declared first.
    server::ServerServices unregistered(server::ServerServicesSetup{network, *defaults, emptyKeychain, identity, *snapshot,
                                                                    systemClock(), mainQueue(),
                                                                    NotificationCenter::defaultCenter(), nullptr});
    unregistered.start();
    ServerProfileRequests withoutToken(unregistered, *productServer, *snapshot, mainQueue());
    std::optional<RequestResult> answer;
    withoutToken.requestPasswordChange(adaEmail, [&answer](RequestResult result) { answer = result; });
    ASSERT_TRUE(pumpUntil([&answer] { return answer.has_value(); }));
    EXPECT_TRUE(answer->success);
    // The whole body is compared, so an accessToken with an empty or null value would fail as
    // well: the key itself must be left out.
    EXPECT_EQ(bodies("POST", "^/auth/forgot-password$").back(), json({{"email", fixture::adaEmail}}));
}

}  // namespace

// The program has its own main because the fixture holds widgets as members, and Qt needs a
// QApplication before any widget is made.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Done once for the whole program, before any test makes a field, so it applies to the fields
    // of all screens built here.
    widgets::installOneLineFields();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
