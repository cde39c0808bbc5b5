#pragma once
// The password step of the registration: a masked field with a show toggle and a strength bar. The
// password is the field's text; the toggle only switches how it is shown.
#include "account/passwordstrength.h"
#include "widgets/baseview.h"

#include <QString>

#include <optional>

class QAbstractButton;
class QLineEdit;

namespace velmora {

namespace widgets {
class StaticProgressBar;
}

class PasswordViewDelegate {
public:
    virtual ~PasswordViewDelegate() = default;
    // After every change; `password` may be empty (then strength and message are those of the empty text).
    virtual void passwordDidChange(const QString& password, PasswordStrength strength,
                                   const std::optional<QString>& message) = 0;
    // Return or keypad Enter only.
    virtual void passwordDidEndEditing(const QString& password) = 0;
};

class PasswordView : public widgets::BaseView {
    Q_OBJECT
public:
    explicit PasswordView(QWidget* parent = nullptr);

    QLineEdit* passwordTextField() const { return m_passwordTextField; }
    widgets::StaticProgressBar* passwordStrengthIndicator() const { return m_passwordStrengthIndicator; }
    QAbstractButton* showPasswordButton() const { return m_showPasswordButton; }
    PasswordViewDelegate* delegate = nullptr;

    QString password() const;
    PasswordStrength pstrength() const { return m_pstrength; }
    const std::optional<QString>& passwordMessage() const { return m_passwordMessage; }

    void focusView() override;

private:
    void passwordChanged();

    QLineEdit* m_passwordTextField;
    widgets::StaticProgressBar* m_passwordStrengthIndicator;
    QAbstractButton* m_showPasswordButton;
    PasswordStrength m_pstrength = PasswordStrength::None;
    std::optional<QString> m_passwordMessage;
};

}  // namespace velmora
