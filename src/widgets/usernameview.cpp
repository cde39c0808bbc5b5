/*
 * Passes the signals of one line edit on to a delegate, which is looked up at each signal and so
 * may be set or cleared after construction.
 */
#include "widgets/usernameview.h"

#include "widgets/controlhelpers.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora::widgets {

UsernameView::UsernameView(QWidget* parent) : BaseView(parent), m_emailTextField(new QLineEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_emailTextField);
    m_emailTextField->setAccessibleName(QStringLiteral("E-mail"));
    connect(m_emailTextField, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (delegate)
            delegate->usernameDidChange(text);
    });
    // returnPressed comes for Return and keypad Enter only, never for Tab or a lost focus.
    connect(m_emailTextField, &QLineEdit::returnPressed, this, [this] {
        moveCaretToEnd(m_emailTextField);
        if (delegate)
            delegate->usernameDidEndEditing(m_emailTextField->text());
    });
}

void UsernameView::focusView()
{
    // The short timer lets the event being handled finish first, so that a focus change made by it
    // does not override this one. With the view as context, the call is dropped if the view is
    // destroyed meanwhile.
    QTimer::singleShot(1, this, [this] {
        m_emailTextField->setFocus(Qt::OtherFocusReason);
        moveCaretToEnd(m_emailTextField);
    });
}

}  // namespace velmora::widgets
