#pragma once
// The profile tab: a sign-in panel for a visitor; for a signed-in user the name, e-mail address and picture
// (each editable in place), whether LinkedIn is connected, the lifetime figures with their stars, the three
// most-used applications, the notice of an e-mail change waiting for confirmation, and the settings menu.
#include "account/linkedinloginprovider.h"
#include "foundation/notificationcenter.h"
#include "ui/profile/profileports.h"
#include "ui/profile/settingsmenu.h"
#include "ui/shell/baseviewcontroller.h"
#include "widgets/useravatarview.h"
#include "widgets/userprofiletextview.h"

#include <QImage>
#include <QMap>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace velmora {
class Executor;
namespace platform {
class SecretStore;
}
namespace widgets {
class BackgroundView;
class LoadFailedNote;
class Rainbow;
class StarView;
class FormRequest;
}  // namespace widgets
}  // namespace velmora

namespace velmora::profile {

struct LifetimeFigures;

inline const QString kUnreadablePicture = QStringLiteral("The file is not a picture Velmora can read.");

struct ProfileScreenServices {
    ProfileAccount& account;
    ProfileRequests& requests;
    NotificationCenter& notifications;
    Executor& mainQueue;
    platform::SecretStore& secrets;
    // The live channel is up; the notice that the profile is shown, which brings the server's figures.
    std::function<bool()> channelConnected;
    std::function<void()> sendProfileViewNotice;
    // The local database's lifetime figures, the top three applications (name to active seconds), the stored
    // path of an application, and its icon. The reads never wait for the database: nothing when they could
    // not be read now.
    std::function<std::optional<QVariantMap>()> localLifetimeStats;
    std::function<std::optional<QMap<QString, int>>()> mostActiveTasks;
    std::function<std::optional<QString>(const QString& name)> appPathForName;
    std::function<QImage(const QString& path, const QString& name)> applicationIcon;
    // Loads a picture from the server into the view; `done` learns whether it arrived. None: nothing loads.
    std::function<void(widgets::ImageView* view, const QUrl& url, std::function<void(bool)> done)> loadPicture;
    // Starts the LinkedIn sign-in; none: the connect button is not offered.
    std::function<void()> connectLinkedIn;
    // The file chooser of the picture control; none: the standard dialog.
    widgets::UserAvatarView::PictureChooser pictureChooser;
    // Whether LinkedIn sign-in is configured now; not set: it is. Unconfigured, connecting is not offered.
    std::function<bool()> linkedInConfigured = {};
};

class ProfileScreen : public BaseViewController,
                      public widgets::UserProfileTextViewDelegate,
                      public widgets::UserAvatarViewDelegate {
    Q_OBJECT
public:
    ProfileScreen(ProfileScreenServices screen, SettingsMenuServices menu, QWidget* parent = nullptr);
    ~ProfileScreen() override;

    // Each time the tab is about to show: the display by user state, the figures, the applications.
    void viewWillAppear();
    void screenDidAppear() override {}
    bool allowsArrowKeyTabSwitch() const override { return !isEditingProfileText(); }
    bool isEditingProfileText() const;

    // The server's `lifeTime` object; empty or of the wrong shape: the local figures.
    void updateLifetimeStats(const QVariantMap& lifeTime);
    void showNoProfileState();
    // Signed in, but the user could not be loaded: said in place of the sign-up offer, asked again on return.
    void showLoadFailedState();
    void showSignedInState();
    void showLocalLifetimeStats();
    void showMostUsedApps();
    void resetMostUsedApps();

    void showSettingsMenu();
    void sendVerificationEmail();
    void connectWithLinkedIn();
    void createAnAccount();

    // Editing.
    void userWillStartEditing(widgets::UserProfileTextView* textView) override;
    void userDidEnterText(const QString& text, widgets::UserProfileTextView* textView) override;
    void userDidChangeProfilePicture(const std::optional<QString>& path) override;
    void userDidClickEditProfilePicture() override;
    void endEditing();

    SettingsMenu* appSettingsMenu() const { return m_menu; }
    QPushButton* settingsButton() const { return m_settingsButton; }
    widgets::UserProfileTextView* profleTitleTextView() const { return m_nameView; }
    widgets::UserProfileTextView* profleEmailTextView() const { return m_emailView; }
    widgets::UserAvatarView* proflePictureView() const { return m_pictureView; }
    widgets::StarView* starView() const { return m_starView; }
    widgets::Rainbow* loaderView() const { return m_loaderView; }
    QWidget* verificationView() const { return m_verificationView; }
    QPushButton* resendButton() const { return m_resendButton; }
    widgets::BackgroundView* customLoginView() const { return m_customLoginView; }
    // The sign-in prompt's sentence and its button (a visitor's "Create Account", or "Sign in").
    QLabel* signInPromptText() const { return m_loginText; }
    QPushButton* createAccountButton() const { return m_createAccountButton; }
    // In place of the profile when the signed-in user could not be loaded.
    widgets::LoadFailedNote* loadFailedText() const { return m_loadFailed; }
    QPushButton* connectWithLinkedInButton() const { return m_connectLinkedIn; }
    QLabel* connectedToLinkedInLabel() const { return m_connectedLinkedIn; }
    QLabel* lifetimeHeading() const { return m_lifetimeHeading; }
    QLabel* mostUsedAppsHeading() const { return m_appsHeading; }
    QLabel* totalPointsLabel() const { return m_points; }
    QLabel* totalTimeActiveLabel() const { return m_activeTime; }
    QLabel* averageInfoLabel() const { return m_productivity; }
    QLabel* mostUsedAppLabel(int slot) const { return m_appLabels.at(slot); }
    QLabel* mostUsedAppImageView(int slot) const { return m_appIcons.at(slot); }
    // In the place of the applications while there are none to show: none used yet, or none could be read.
    QLabel* mostUsedAppsNote() const { return m_appsNote; }
    QImage tempProfileImage() const { return m_placeholder; }

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildView();
    // The one place that empties every part the tab shows of a user (name, address, picture, the notice of a
    // new address, LinkedIn, figures, stars, applications) and what it kept of earlier reads: at each change of
    // sign-in, and before the sign-in prompt shows.
    void forgetShownUser();
    void applyFigures(const LifetimeFigures& figures);
    // The first `count` application slots; without any, `noteWithout` (none: an empty place).
    void showApps(std::size_t count, const std::optional<QString>& noteWithout);
    void showPlaceholderPicture();
    void showPicture(const VelmoraUser& user);
    void busy(bool on);
    void refreshLinkedInState();
    bool offersLinkedIn() const;
    std::optional<QStringList> choosePicture();
    // Editing steps.
    void commitFullName(const QString& text, const std::optional<VelmoraUser>& copy);
    void commitEmail(const QString& text, const std::optional<VelmoraUser>& copy);
    void clearPendingEmail(const std::optional<VelmoraUser>& copy);
    void requestEmailChange(const QString& address, const std::optional<VelmoraUser>& copy);
    void setEmailFieldBack(const std::optional<VelmoraUser>& copy);

    ProfileScreenServices m_services;
    SettingsMenu* m_menu;
    QImage m_placeholder;
    QImage m_userPicture;  // what the picture control showed before a new picture was picked
    QPushButton* m_settingsButton = nullptr;
    widgets::UserProfileTextView* m_nameView = nullptr;
    widgets::UserProfileTextView* m_emailView = nullptr;
    widgets::UserAvatarView* m_pictureView = nullptr;
    widgets::StarView* m_starView = nullptr;
    widgets::Rainbow* m_loaderView = nullptr;
    QWidget* m_verificationView = nullptr;
    QPushButton* m_resendButton = nullptr;
    // The confirmation link of a new address asked for again: one request at a time.
    widgets::FormRequest* m_resendRequest = nullptr;
    widgets::BackgroundView* m_customLoginView = nullptr;
    widgets::LoadFailedNote* m_loadFailed = nullptr;
    QLabel* m_loginText = nullptr;
    QPushButton* m_createAccountButton = nullptr;
    QPushButton* m_connectLinkedIn = nullptr;
    QLabel* m_connectedLinkedIn = nullptr;
    QLabel* m_lifetimeHeading = nullptr;
    QLabel* m_points = nullptr;
    QLabel* m_activeTime = nullptr;
    QLabel* m_productivity = nullptr;
    QLabel* m_appsHeading = nullptr;
    // What the tab shows was read (from the server or the database): kept when a later read fails.
    bool m_figuresKnown = false;
    bool m_appsKnown = false;
    QLabel* m_appsNote = nullptr;
    std::array<QLabel*, 3> m_appIcons{};
    std::array<QLabel*, 3> m_appLabels{};
    std::vector<ScopedObserver> m_observers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace velmora::profile
