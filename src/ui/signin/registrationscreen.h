#pragma once
// The sign-up tab: e-mail, full name, password and an optional picture, one step at a time, then the
// registration through the account service and the registration-finished view while the account waits for
// its confirmation. It also leads to the sign-in screen and the legal pages. While the address check or the
// registration is on its way, Continue and Return in the steps' fields send nothing more.
#include "account/accountservicedelegate.h"
#include "account/userinfo.h"
#include "foundation/clock.h"
#include "ui/shell/baseviewcontroller.h"
#include "ui/signin/passwordview.h"
#include "ui/signin/registrationfinished.h"
#include "ui/signin/signinservices.h"
#include "widgets/commontextfieldview.h"
#include "widgets/profilepictureview.h"
#include "widgets/usernameview.h"

#include <memory>

class QPushButton;
class QStackedWidget;

namespace velmora {

class SignInButton;
namespace widgets {
class FormRequest;
class Spinner;
}  // namespace widgets

class RegistrationScreen : public BaseViewController,
                           public AccountServiceDelegate,
                           public widgets::UsernameViewDelegate,
                           public PasswordViewDelegate,
                           public widgets::CommonTextFieldViewDelegate,
                           public widgets::ProfilePictureViewDelegate,
                           public RegistrationFinishedDelegate {
    Q_OBJECT
public:
    // Asks the Yes/No question of starting over; the standard sheet when not set (tests answer themselves).
    explicit RegistrationScreen(SignInServices services, RegistrationFinished::Confirm confirm = {},
                                QWidget* parent = nullptr);
    ~RegistrationScreen() override;

    void screenDidAppear() override;
    bool allowsArrowKeyTabSwitch() const override { return false; }

    widgets::UsernameView* usernameView() const { return m_usernameView; }
    widgets::CommonTextFieldView* fullnameView() const { return m_fullnameView; }
    PasswordView* passwordView() const { return m_passwordView; }
    widgets::ProfilePictureView* profilePictureView() const { return m_profilePictureView; }
    RegistrationFinished* registrationDoneView() const { return m_registrationDoneView; }
    QWidget* visibleView() const;
    SignInButton* signupButton() const { return m_signupButton; }
    QPushButton* backButton() const { return m_backButton; }
    QPushButton* linkedInButton() const { return m_linkedInButton; }
    QPushButton* loginWithEmailButton() const { return m_loginWithEmailButton; }
    QPushButton* privacyButton() const { return m_privacyButton; }
    QPushButton* termsButton() const { return m_termsButton; }
    QWidget* socialArea() const { return m_socialArea; }
    QWidget* buttonArea() const { return m_buttonArea; }
    widgets::Spinner* loaderView() const { return m_loaderView; }
    const UserInfo& userModel() const { return m_userModel; }

    void nextButtonClicked();
    void backButtonClicked();
    void signInWithLinkedIn();

    void usernameDidChange(const std::optional<QString>& text) override;
    void usernameDidEndEditing(const std::optional<QString>& text) override;
    void passwordDidChange(const QString& password, PasswordStrength strength,
                           const std::optional<QString>& message) override;
    void passwordDidEndEditing(const QString& password) override;
    bool commonTextFieldDidChange(const QString& fieldName, const QString& text) override;
    void commonTextFieldDidEndEditing(const QString&, const QString&) override {}
    void profilePictureDidChange(const std::optional<QString>& path) override;
    void userWantsToCreateNewUser() override;
    void userDidLogin(const VelmoraUser& user, const QString& jwtToken) override;
    void userLoginDidFail(const QString& message) override;
    void userRegistrationDidFinish(const VelmoraUser& user, const QString& jwtToken) override;
    void userRegistrationDidFail(const QString& message) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupStepViews();
    // Tab follows the layout: LinkedIn, the step, Continue, Back, then the links at the bottom.
    void orderTabChain();
    // `takeKeys`: the step takes the keys (its first field or action).
    void showView(QWidget* view, bool evenIfShown = false, bool takeKeys = true);
    void switchTo(QWidget* view);
    // The LinkedIn button and its line show on the first three steps, when LinkedIn sign-in is configured.
    void updateSocialArea();
    void setSignupButtonEnabled(bool enabled, bool showsBackButton);
    void registerUser();
    void checkAddressAndContinue();
    void fullNameReturnPressed();
    void stopLoaders();
    void openLegalPage(const QString& key);

    SignInServices m_services;
    RegistrationFinished::Confirm m_confirm;
    widgets::UsernameView* m_usernameView;
    widgets::CommonTextFieldView* m_fullnameView = nullptr;
    PasswordView* m_passwordView = nullptr;
    widgets::ProfilePictureView* m_profilePictureView = nullptr;
    RegistrationFinished* m_registrationDoneView = nullptr;
    QStackedWidget* m_contrainerView;
    QWidget* m_socialArea;
    QWidget* m_buttonArea;
    SignInButton* m_signupButton;
    QPushButton* m_backButton;
    QPushButton* m_linkedInButton;
    QPushButton* m_loginWithEmailButton;
    QPushButton* m_privacyButton;
    QPushButton* m_termsButton;
    widgets::Spinner* m_loaderView;
    // The address check or the registration on its way.
    widgets::FormRequest* m_request;
    QString m_username;
    UserInfo m_userModel;
    TimerPtr m_socketTimer;
    bool m_linkedInButtonShown = false;
};

}  // namespace velmora
