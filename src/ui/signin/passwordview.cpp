/*
 * Each edit of the field runs through passwordChanged(), which rates the text, keeps the rating
 * and its message, moves the bar and then tells the delegate. Return takes a separate path and
 * passes on the text without rating it again. The delegate is optional, and the stored rating is
 * kept up to date without one.
 */
#include "ui/signin/passwordview.h"

#include "ui/signin/passwordfield.h"
#include "widgets/controlhelpers.h"
#include "widgets/staticprogressbar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmora {

PasswordView::PasswordView(QWidget* parent)
    : widgets::BaseView(parent)
    , m_passwordTextField(makePasswordField(this))
    , m_passwordStrengthIndicator(new widgets::StaticProgressBar(this))
    , m_showPasswordButton(new QCheckBox(QStringLiteral("Show"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(m_passwordTextField, 1);
    row->addWidget(m_showPasswordButton);
    layout->addLayout(row);
    layout->addWidget(m_passwordStrengthIndicator);
    m_showPasswordButton->setAccessibleName(m_showPasswordButton->text());
    // Replaces the "Password" that makePasswordField() has set.
    m_passwordTextField->setPlaceholderText(QStringLiteral("Enter password"));
    widgets::setPlaceholderColor(m_passwordTextField, Qt::lightGray);
    m_passwordStrengthIndicator->setFixedHeight(8);
    // An untouched field emits no textChanged, so the bar needs its start value here.
    m_passwordStrengthIndicator->setProgress(0);
    connect(m_showPasswordButton, &QAbstractButton::toggled, this,
            [this](bool on) { showPasswordInPlain(m_passwordTextField, on); });
    connect(m_passwordTextField, &QLineEdit::textChanged, this, [this] { passwordChanged(); });
    connect(m_passwordTextField, &QLineEdit::returnPressed, this, [this] {
        widgets::moveCaretToEnd(m_passwordTextField);
        if (delegate)
            delegate->passwordDidEndEditing(password());
    });
}

QString PasswordView::password() const { return m_passwordTextField->text(); }

void PasswordView::passwordChanged()
{
    const auto [strength, message] = evaluatePassword(password());
    m_pstrength = strength;
    m_passwordMessage = message;
    // An empty text empties the bar whatever its rating; the delegate still gets that rating.
    m_passwordStrengthIndicator->setStrengthProgress(password().isEmpty() ? 0 : strengthBarValue(strength));
    // Told last, so pstrength() and passwordMessage() already match the new text when it asks.
    if (delegate)
        delegate->passwordDidChange(password(), strength, message);
}

void PasswordView::focusView()
{
    m_passwordTextField->setFocus(Qt::OtherFocusReason);
    widgets::moveCaretToEnd(m_passwordTextField);
}

}  // namespace velmora
