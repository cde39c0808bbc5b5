/*
 * Shows where the confirmation e-mail went and offers to send it again or to start over with a new
 * account. Sending again goes from sendAgainClicked() to the account call and comes back on the
 * main thread in confirmationEmailResent(), which also closes the case of no stored address.
 * Starting over asks first, then clears the local user and hands over to the delegate. Each
 * m_resend->start() that succeeds needs its finish(), which only confirmationEmailResent() calls.
 */
#include "ui/signin/registrationfinished.h"

#include "account/accountservice.h"
#include "account/emailaccountcalls.h"
#include "account/sessionkeys.h"
#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "ui/signin/mainthread.h"
#include "widgets/dialogs.h"
#include "widgets/errormessageview.h"
#include "widgets/formrequest.h"
#include "widgets/spinner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

RegistrationFinished::RegistrationFinished(Services services, QWidget* parent)
    : widgets::BaseView(parent)
    , m_services(std::move(services))
    , m_sentEmailInfoLabel(new QLabel(this))
    , m_sendAgain(new QPushButton(QStringLiteral("Send again"), this))
    , m_createNewUserAgain(new QPushButton(QStringLiteral("Create new account"), this))
    , m_loaderView(new widgets::Spinner(this))
    , m_resend(new widgets::FormRequest(this, {m_sendAgain}))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(QStringLiteral("Please confirm your e-mail address."), this);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    m_sentEmailInfoLabel->setWordWrap(true);
    layout->addWidget(m_sentEmailInfoLabel);
    auto* row = new QHBoxLayout;
    row->addWidget(m_sendAgain);
    row->addWidget(m_createNewUserAgain);
    layout->addLayout(row);
    m_loaderView->setFixedSize(28, 28);
    layout->addWidget(m_loaderView, 0, Qt::AlignHCenter);
    layout->addStretch();
    for (QPushButton* button : {m_sendAgain, m_createNewUserAgain}) {
        button->setAccessibleName(button->text());
        // In a dialog, Return can press an auto-default button while another widget has the focus.
        button->setAutoDefault(false);
    }
    connect(m_sendAgain, &QPushButton::clicked, this, [this] { sendAgainClicked(); });
    connect(m_createNewUserAgain, &QPushButton::clicked, this, [this] { createNewUserAgainButtonClicked(); });
    // Started and stopped once, so that it ends hidden.
    m_loaderView->setAnimate(true);
    m_loaderView->setAnimate(false);
}

// Prefers the user's name in userInfo, then the stored one, then "Unknown". The label is not
// updated by itself, so userInfo must be set before this call.
void RegistrationFinished::showRecipient()
{
    QString recipient;
    if (userInfo)
        recipient = userInfo->username;
    else
        recipient = m_services.defaults.optionalString(sessionkeys::loggedInUsername).value_or(QStringLiteral("Unknown"));
    m_sentEmailInfoLabel->setText(QStringLiteral("An email has been sent to ") + recipient);
}

// A focus already on one of this view's children stays there; with no focus widget at all, "Send
// again" takes it.
void RegistrationFinished::focusView()
{
    // The buttons that led here are gone: the keyboard goes on from this view's first action.
    if (!isAncestorOf(QApplication::focusWidget()))
        m_sendAgain->setFocus(Qt::OtherFocusReason);
}

void RegistrationFinished::sendAgainClicked()
{
    // Nothing was started when this fails, so there is nothing to finish either.
    if (!m_resend->start())
        return;
    const QString address = m_services.defaults.string(sessionkeys::loggedInUsername);
    // Ends through the common path: a bare return would leave the request started above open.
    if (address.isEmpty()) {
        confirmationEmailResent(false, kNoStoredAddressMessage);
        return;
    }
    m_loaderView->setAnimate(true);
    // `this` is captured beside the guard but used only after onMainWhileAlive() has found the
    // guard alive on the main thread.
    m_services.emailAccount.sendAccountConfirmationEmailAgain(
        address, [this, guard = QPointer<QObject>(this)](bool success, QString message) {
            onMainWhileAlive(guard, [this, success, message] { confirmationEmailResent(success, message); });
        });
}

void RegistrationFinished::confirmationEmailResent(bool success, const QString& message)
{
    m_resend->finish();
    m_loaderView->setAnimate(false);
    // Without a shared banner the message is dropped, but the request and the spinner have ended
    // by then.
    if (auto* banner = widgets::sharedErrorMessageView())
        banner->show(message, success ? MessageType::Info : MessageType::Error, 5);
}

void RegistrationFinished::createNewUserAgainButtonClicked()
{
    // The answer may come after this view is gone, so everything is reached through the guard.
    auto answered = [guard = QPointer<RegistrationFinished>(this)](bool yes) {
        if (!guard)
            return;
        if (!yes) {
            LOG_DEBUG("User don't want to create a new user...");
            return;
        }
        LOG_INFO("User confirmed to create a new user...");
        guard->m_services.account.clearLocalUser();
        if (guard->m_services.dropSocket)
            guard->m_services.dropSocket();
        // The delegate hears of it last, once the local user is cleared and the socket dropped.
        if (guard->delegate)
            guard->delegate->userWantsToCreateNewUser();
    };
    // A confirm function in the services takes the place of the dialog. The return is needed, as
    // `answered` has been moved from.
    if (m_services.confirm) {
        m_services.confirm(window(), std::move(answered));
        return;
    }
    widgets::ask({QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to create new user?"),
                  QStringLiteral("Yes"), QStringLiteral("No")},
                 std::move(answered), window());
}

}  // namespace velmora
