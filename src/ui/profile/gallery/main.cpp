// velmora-profile-gallery --out DIR: renders the profile tab (signed out, signed in with the server's figures,
// an e-mail change waiting, busy, an error in the banner), its settings menu for an Authorized user and for
// anyone else, and the feedback window (empty, with four stars, sending) to PNG files, offscreen.
#include "foundation/executor.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "platform/fake/fakedonotdisturb.h"
#include "platform/fake/fakeloginitems.h"
#include "platform/fake/fakesecretstore.h"
#include "platform/fake/fakeupdatechecker.h"
#include "ui/feedback/senddebuglogwindowcontroller.h"
#include "ui/profile/banner.h"
#include "ui/profile/unansweredrequests.h"
#include "ui/profile/profilescreen.h"
#include "ui/shell/screengallery.h"
#include "widgets/applicationicon.h"
#include "widgets/materialprogress.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <memory>

using namespace velmora;
using namespace velmora::profile;

namespace {

// An account held in memory. userLoadFailed is not overridden and stays false, so a scene with
// NoProfile shows the visitor's prompt and not the sentence about a failed load.
class GalleryAccount final : public ProfileAccount {
public:
    UserState state = UserState::Authorized;
    std::optional<VelmoraUser> user;
    UserState userState() const override { return state; }
    std::optional<VelmoraUser> activeUser() const override { return user; }
    void storeUser(const VelmoraUser& stored) override { user = stored; }
    void reloadUser() override {}
    void restartDeviceTokenWait() override {}
    void signOut() override {}
};

// Everything one screen needs, separate for each picture so that no state leaks into the next. The
// folder is the first member: the two settings files are placed in it while the later members are
// built, and it is removed after they are gone.
struct Scene {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("Velmora.conf"))};
    UserDefaults suite{folder.filePath(QStringLiteral("group.org.velmora.Velmora.share.conf"))};
    NotificationCenter notifications;
    GalleryAccount account;
    UnansweredRequests requests;
    platform::FakeSecretStore secrets;
    platform::FakeLoginItems loginItems;
    platform::FakeDoNotDisturb doNotDisturb;
    platform::FakeUpdateChecker updateChecker;

    // The screen and its menu get references to this scene's members, so the scene must stay in
    // place for as long as the screen is used. The caller takes the new screen.
    ProfileScreen* make()
    {
        return new ProfileScreen(
            ProfileScreenServices{
                account, requests, notifications, mainQueue(), secrets, [] { return false; }, [] {},
                [] {
                    // Read by localFigures: 45000 seconds become 750 minutes, and the star count
                    // is taken as given, not worked out from the points.
                    return QVariantMap{{"lifeTimePoints", 1250}, {"lifeTimeActiveTime", qint64(45'000)},
                                       {"lifeTimeAvgProductivity", 68}, {"lifeTimeStars", 6}};
                },
                [] { return QMap<QString, int>{{"Google Chrome", 9'000}, {"Terminal", 5'400}, {"Text Editor", 1'250}}; },
                [](const QString& name) { return std::optional<QString>(name); },
                [](const QString&, const QString& name) {
                    // Looked up by the name as shown: showMostUsedApps shortens "Google Chrome" to
                    // "Chrome" before it asks for the icon.
                    static const QMap<QString, QString> icons{{"Chrome", "internet-web-browser"},
                                                              {"Terminal", "utilities-terminal"},
                                                              {"Text Editor", "accessories-text-editor"}};
                    return widgets::applicationImage(icons.value(name), name, name, 40);
                },
                {}, [] {}, {}},
            SettingsMenuServices{account, requests, defaults, suite, notifications, loginItems, doNotDisturb,
                                 updateChecker, {}, {}, {}, [] { return true; }});
    }
};

// A user with neither a profile picture nor an address waiting, so the placeholder picture stays
// and the confirmation notice is hidden unless a scene adds one.
VelmoraUser ada()
{
    VelmoraUser user;
    user.id = QStringLiteral("65f1a0000000000000000001");
    user.email = QStringLiteral("ada@example.test");
    user.fullname = QStringLiteral("Ada Lovelace");
    return user;
}

// Saves the settings menu alone, without popping it up. State and user are set before the screen
// is made, and the refresh comes before the size is adjusted, so that the picture has the size of
// the refreshed lines. False when the file could not be written.
bool saveMenu(const QDir& out, const QString& name, Scene& scene, UserState state)
{
    scene.account.state = state;
    scene.account.user = ada();
    scene.suite.setValue(QStringLiteral("OPEN_AT_LOGIN"), true);
    // Owns the screen, and with it the menu, until the picture is saved; both are gone before the
    // caller's scene.
    std::unique_ptr<ProfileScreen> screen(scene.make());
    SettingsMenu* menu = screen->appSettingsMenu();
    menu->refresh();
    menu->adjustSize();
    ScreenGallery::settle();
    return menu->grab().save(out.filePath(name + QStringLiteral(".png")));
}

}  // namespace

int main(int argc, char* argv[])
{
    const auto app = ScreenGallery::makeApplication(argc, argv);
    const auto out = ScreenGallery::outputFolder(*app, QStringLiteral("velmora-profile-gallery"),
                                                 QStringLiteral("Renders the profile tab, its settings menu and the "
                                                                "feedback window to PNG files."));
    // Exit code 2 stands for no output folder; 1, at the end, for a picture that could not be
    // saved.
    if (!out)
        return 2;
    ScreenGallery gallery(QStringLiteral("velmora-profile-gallery"), *out);
    // Held by pointer, so a scene keeps its address when the vector grows; the screens already
    // made refer to its members.
    std::vector<std::unique_ptr<Scene>> scenes;
    auto scene = [&scenes] { return scenes.emplace_back(std::make_unique<Scene>()).get(); };

    Scene* signedOut = scene();
    signedOut->account.state = UserState::NoProfile;
    // The gallery's own user state is set along with the scene's, so that both agree while this
    // screen is staged.
    gallery.setUserState(UserState::NoProfile);
    gallery.stage(QStringLiteral("profile-signed-out"), signedOut->make(), TabIdentifier::UserProfileTabID);
    // A user kept after the server ended her sign-in: told so, and offered to sign in.
    Scene* signInEnded = scene();
    signInEnded->account.state = UserState::Unauthorized;
    signInEnded->account.user = ada();
    gallery.setUserState(UserState::Unauthorized);
    gallery.stage(QStringLiteral("profile-sign-in-ended"), signInEnded->make(), TabIdentifier::UserProfileTabID);
    // Back to Authorized, the state GalleryAccount starts with, for all the scenes that follow.
    gallery.setUserState(UserState::Authorized);

    Scene* signedIn = scene();
    signedIn->account.user = ada();
    // Put in before the screen is staged, because the token is read when the signed-in state is
    // shown; one that is not empty makes the screen say "LinkedIn connected".
    signedIn->secrets.secrets.insert(kLinkedInTokenKey, "token");
    ProfileScreen* withFigures = signedIn->make();
    gallery.stage(QStringLiteral("profile-signed-in"), withFigures, TabIdentifier::UserProfileTabID);
    // Comes after staging, since a showing runs viewWillAppear, which can put the local figures
    // back. The lines become 4200 + 150 = 4350 points with 4350 / 200 = 21 stars, 360000 / 60 =
    // 6000 minutes and 63.4 rounded up to 64%.
    withFigures->updateLifetimeStats({{"points", 4200}, {"bonusPoints", 150}, {"activeTime", 360000}, {"productivity", 63.4}});

    Scene* pending = scene();
    VelmoraUser waiting = ada();
    // With a waiting address the e-mail line shows that one in place of the verified one, and the
    // confirmation notice appears.
    waiting.newemailforchange = QStringLiteral("ada.new@example.test");
    pending->account.user = waiting;
    gallery.stage(QStringLiteral("profile-email-waiting"), pending->make(), TabIdentifier::UserProfileTabID);

    Scene* loading = scene();
    loading->account.user = ada();
    ProfileScreen* busy = loading->make();
    gallery.stage(QStringLiteral("profile-loading"), busy, TabIdentifier::UserProfileTabID);
    // Started after staging, because viewWillAppear begins with busy(false), which stops the
    // animation.
    busy->loaderView()->setAnimate(true);

    Scene* failed = scene();
    failed->account.user = ada();
    gallery.stage(QStringLiteral("profile-error-banner"), failed->make(), TabIdentifier::UserProfileTabID);
    // The banner is shared and no part of the profile screen, so it is raised once its screen has
    // been staged.
    showBanner(QStringLiteral("Email is already taken."), MessageType::Error);
    ScreenGallery::settle(100);

    bool saved = saveMenu(*out, QStringLiteral("menu-authorized"), *scene(), UserState::Authorized);
    // The call stands left of `&&`, here and below, so each picture is still made after an earlier
    // one failed, and one failure is enough for exit code 1.
    saved = saveMenu(*out, QStringLiteral("menu-signed-out"), *scene(), UserState::NoProfile) && saved;

    // The feedback window: empty, signed out (the placeholders shown), with an address it refuses, with four
    // stars and a text, and sending.
    Scene* mail = scene();
    // Set before the first controller is made; all the feedback pictures share these defaults.
    mail->defaults.setValues({{QStringLiteral("FEEDBACK_SENDER_ADDRESS"), QStringLiteral("support@velmora.example")},
                              {QStringLiteral("FEEDBACK_RECIPIENT_ADDRESS"), QStringLiteral("team@velmora.example")}});
    // Makes a new controller for each picture, so no text, stars or sending state carries over
    // from the one before. Zero stars also means no text; the address is what the form takes as
    // the signed-in user's.
    auto feedbackShot = [&](const QString& name, int stars, bool send, const QString& address = QStringLiteral("ada@example.test")) {
        SendDebugLogWindowController controller(FeedbackServices{
            mail->defaults, [address] { return address; }, [](FeedbackMailRequest, SendRawMailCompletion) {},
            [](const QString&, const QString&, QWidget*) {}});
        controller.showWindow();
        Q_EMIT controller.emailInputField->editingFinished();  // as when the field is left
        if (stars) {
            controller.starClicked(stars);
            controller.descriptionTextView->setPlainText(QStringLiteral("The weekly graph is lovely. Could it show Sundays too?"));
        }
        // The mail function given above never calls its completion, so the form is still sending
        // when the picture is taken.
        if (send)
            controller.sendDebugLog();
        ScreenGallery::settle(150);
        return gallery.saveWindow(controller.window(), name);
    };
    saved = feedbackShot(QStringLiteral("feedback-empty"), 0, false) && saved;
    saved = feedbackShot(QStringLiteral("feedback-signed-out"), 0, false, QString()) && saved;
    // "ada@example" has no dotted ending after the @, which makes it the refused address.
    saved = feedbackShot(QStringLiteral("feedback-invalid-address"), 0, false, QStringLiteral("ada@example")) && saved;
    saved = feedbackShot(QStringLiteral("feedback-four-stars"), 4, false) && saved;
    saved = feedbackShot(QStringLiteral("feedback-sending"), 4, true) && saved;
    return gallery.saveAll() && saved ? 0 : 1;
}
