#pragma once
// The sign-in screen: e-mail and password, or the forgot-password step that asks for a reset mail. Every
// outcome shows on the login button's one line of text, never in the message banner. One request at a time:
// until it is answered, Continue and Return in the fields send nothing more; a refused sign-in hands the keys
// back to the password.
#include "account/accountservicedelegate.h"
#include "ui/shell/baseviewcontroller.h"
#include "ui/signin/forgotpasswordform.h"
#include "ui/signin/signinservices.h"
#include "widgets/usernameview.h"

#include <QString>

class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace velmora {

// An ended sign-in that a request of the user's met: what was asked for did not happen.
inline const QString kSignInEndedActionNotDone =
    QStringLiteral("Your sign-in has ended, so what you last asked for was not done. Please sign in again.");

class SignInButton;
struct PasswordResetAnswer;
namespace widgets {
class FormRequest;
class Spinner;
}  // namespace widgets

class SignInScreen : public BaseViewController,
                    public widgets::UsernameViewDelegate,
                    public ForgotPasswordFormDelegate,
                    public AccountServiceDelegate {
    Q_OBJECT
public:
    explicit SignInScreen(SignInServices services, QWidget* parent = nullptr);
    ~SignInScreen() override;

    void screenDidAppear() override;
    // Left for another screen: the next visit starts clean, without the last address, password or message.
    void screenDidDisappear() override;
    bool allowsArrowKeyTabSwitch() const override { return false; }

    widgets::UsernameView* usernameView() const { return m_usernameView; }
    QLineEdit* passwordTextField() const { return m_passwordTextField; }
    ForgotPasswordForm* resetPasswordView() const { return m_resetPasswordView; }
    SignInButton* loginButton() const { return m_loginButton; }
    QPushButton* resetPasswordButton() const { return m_resetPasswordButton; }
    QPushButton* backButton() const { return m_backButton; }
    widgets::Spinner* loaderView() const { return m_loaderView; }
    bool isShowingResetStep() const;

    void resetPasswordButtonClicked();
    void backButtonClicked();
    void nextButtonClicked();
    void loginUser();
    void processForgotPasswordRequest();

    void usernameDidChange(const std::optional<QString>& text) override;
    void usernameDidEndEditing(const std::optional<QString>& text) override;
    void forgotPasswordEmailDidChange(const QString& text) override;
    void forgotPasswordEmailDidEndEditing(const QString& text) override;
    void userDidLogin(const VelmoraUser& user, const QString& jwtToken) override;
    void userLoginDidFail(const QString& message) override;
    void userRegistrationDidFinish(const VelmoraUser&, const QString&) override {}
    void userRegistrationDidFail(const QString&) override {}

private:
    void updateLoginButtonState();
    // Shows the step; showStep() also gives the keys to its first field.
    void switchStep(widgets::BaseView* view);
    void showStep(widgets::BaseView* view);
    bool refuseWithoutServer();
    void stopLoaders();
    // `failure`: the sentence for a request that got no answer.
    void resetAnswered(const PasswordResetAnswer& answer);

    SignInServices m_services;
    widgets::UsernameView* m_usernameView;
    QLineEdit* m_passwordTextField;
    ForgotPasswordForm* m_resetPasswordView;
    QStackedWidget* m_containerView;
    QWidget* m_signInStep;
    SignInButton* m_loginButton;
    QPushButton* m_resetPasswordButton;
    QPushButton* m_backButton;
    widgets::Spinner* m_loaderView;
    // The sign-in or the reset request on its way.
    widgets::FormRequest* m_request;
    QString m_username;
};

}  // namespace velmora
