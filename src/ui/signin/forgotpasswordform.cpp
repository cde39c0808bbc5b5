/*
 * Wraps one line edit and passes what happens in it to a delegate: the text after each change, and
 * again when Return is pressed. The delegate is looked up when the signal comes, so it may be set
 * after construction, and without one nothing is reported. The constructor does layout and
 * signals, setupView() the placeholder.
 */
#include "ui/signin/forgotpasswordform.h"

#include "widgets/controlhelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmora {

ForgotPasswordForm::ForgotPasswordForm(QWidget* parent) : widgets::BaseView(parent), m_emailField(new QLineEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* hint = new QLabel(QStringLiteral("Enter your e-mail address to receive a reset link."), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(m_emailField);
    m_emailField->setAccessibleName(QStringLiteral("E-mail"));
    connect(m_emailField, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (delegate)
            delegate->forgotPasswordEmailDidChange(text);
    });
    connect(m_emailField, &QLineEdit::returnPressed, this, [this] {
        widgets::moveCaretToEnd(m_emailField);
        if (delegate)
            delegate->forgotPasswordEmailDidEndEditing(m_emailField->text());
    });
}

void ForgotPasswordForm::setupView()
{
    m_emailField->setPlaceholderText(QStringLiteral("E-mail"));
    widgets::setPlaceholderColor(m_emailField, Qt::gray);
}

void ForgotPasswordForm::focusView()
{
    m_emailField->setFocus(Qt::OtherFocusReason);
    // Typing goes on after an address already entered.
    widgets::moveCaretToEnd(m_emailField);
}

}  // namespace velmora
