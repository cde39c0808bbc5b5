#pragma once
// The last step of the registration: where the confirmation mail went, sending it again (one request at a
// time: presses and clicks while it runs send nothing), and starting over with another account.
#include "account/velmorauser.h"
#include "widgets/baseview.h"

#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace velmora {

class AccountService;
class EmailAccountCalls;
class UserDefaults;
namespace widgets {
class FormRequest;
class Spinner;
}

inline const QString kNoStoredAddressMessage = QStringLiteral("No e-mail address is stored for this account.");

class RegistrationFinishedDelegate {
public:
    virtual ~RegistrationFinishedDelegate() = default;
    // After the user confirmed starting over and the local account was cleared.
    virtual void userWantsToCreateNewUser() = 0;
};

class RegistrationFinished : public widgets::BaseView {
    Q_OBJECT
public:
    // Asks "Are you sure you want to create new user?" and answers true for "Yes".
    using Confirm = std::function<void(QWidget* window, std::function<void(bool)> answer)>;
    struct Services {
        AccountService& account;
        const EmailAccountCalls& emailAccount;
        const UserDefaults& defaults;
        std::function<void()> dropSocket;
        Confirm confirm;  // the standard question, opening on No, when not set
    };
    explicit RegistrationFinished(Services services, QWidget* parent = nullptr);

    std::optional<VelmoraUser> userInfo;
    RegistrationFinishedDelegate* delegate = nullptr;

    QLabel* sentEmailInfoLabel() const { return m_sentEmailInfoLabel; }
    QPushButton* sendAgain() const { return m_sendAgain; }
    QPushButton* createNewUserAgain() const { return m_createNewUserAgain; }
    widgets::Spinner* loaderView() const { return m_loaderView; }

    // Names where the mail went: the registered user's address, or the stored one.
    void showRecipient();
    void focusView() override;
    void sendAgainClicked();
    void createNewUserAgainButtonClicked();

private:
    void confirmationEmailResent(bool success, const QString& message);

    Services m_services;
    QLabel* m_sentEmailInfoLabel;
    QPushButton* m_sendAgain;
    QPushButton* m_createNewUserAgain;
    widgets::Spinner* m_loaderView;
    widgets::FormRequest* m_resend;
};

}  // namespace velmora
