#pragma once
// The e-mail form of the sign-in screen's forgot-password step.
#include "widgets/baseview.h"

#include <QString>

class QLineEdit;

namespace velmora {

class ForgotPasswordFormDelegate {
public:
    virtual ~ForgotPasswordFormDelegate() = default;
    virtual void forgotPasswordEmailDidChange(const QString& text) = 0;
    // Return or keypad Enter only.
    virtual void forgotPasswordEmailDidEndEditing(const QString& text) = 0;
};

class ForgotPasswordForm : public widgets::BaseView {
    Q_OBJECT
public:
    explicit ForgotPasswordForm(QWidget* parent = nullptr);

    QLineEdit* emailField() const { return m_emailField; }
    ForgotPasswordFormDelegate* delegate = nullptr;

    void setupView() override;
    void focusView() override;

private:
    QLineEdit* m_emailField;
};

}  // namespace velmora
