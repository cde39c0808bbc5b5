#pragma once
#include "widgets/baseview.h"

#include <QString>

#include <optional>

class QLineEdit;

namespace velmora::widgets {

class UsernameViewDelegate {
public:
    virtual ~UsernameViewDelegate() = default;
    // After every change of the field's text.
    virtual void usernameDidChange(const std::optional<QString>& text) = 0;
    // When editing ends with Return or keypad Enter; Tab or a click elsewhere sends nothing.
    virtual void usernameDidEndEditing(const std::optional<QString>& text) = 0;
};

// The e-mail (user name) field of the sign-in screen and of the first registration step. It does not judge
// the text: it reports changes and the Return key to its delegate.
class UsernameView : public BaseView {
    Q_OBJECT
public:
    explicit UsernameView(QWidget* parent = nullptr);

    QLineEdit* emailTextField() const { return m_emailTextField; }
    // Not owned; must outlive the view or be cleared first.
    UsernameViewDelegate* delegate = nullptr;

    // Focus into the field, caret after the text, nothing selected.
    void focusView() override;

private:
    QLineEdit* m_emailTextField;
};

}  // namespace velmora::widgets
