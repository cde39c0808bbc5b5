#include "ui/profile/settingsmenu.h"

#include "foundation/constants.h"
#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "platform/donotdisturb.h"
#include "platform/loginitems.h"
#include "platform/updatechecker.h"
#include "server/offlinemessage.h"
#include "ui/profile/banner.h"
#include "ui/profile/emailaddress.h"
#include "ui/shell/appdelegate.h"
#include "widgets/dialogs.h"
#include "widgets/formrequest.h"

namespace velmora::profile {

namespace {
const QString kCouldNotSaveOpenAtLogin = QStringLiteral("Velmora could not save the Open at Login setting.");
const QString kCouldNotChangeLoginItem = QStringLiteral("Velmora could not change its login item.");
}  // namespace

SettingsMenu::SettingsMenu(SettingsMenuServices services, QWidget* parent)
    : QMenu(parent)
    , m_services(std::move(services))
    , m_alert([this](const QString& title, const QString& text) { widgets::showInfoAlert(title, text, this->window()); })
    , m_confirmation([](const QString& title, const QString& text, const QString& first, const QString& second,
                        std::function<void(bool)> done) {
        widgets::ask({title, text, first, second}, std::move(done));
    })
    , m_passwordRequest(new widgets::FormRequest(this, {}))
{
    setObjectName(QStringLiteral("appSettingsMenu"));
    setTitle(QStringLiteral("Settings"));
    m_openAtLogin = item(QStringLiteral("Open at Login"), &SettingsMenu::toggleLoadOnStartup);
    m_openAtLogin->setCheckable(true);
    m_dnd = item(QStringLiteral("Do Not Disturb in Flow"), &SettingsMenu::toggleDNDMode);
    m_dnd->setCheckable(true);
    m_dnd->setData(doNotDisturbTag);
    m_changePassword = item(QStringLiteral("Change password"), &SettingsMenu::resetPasswordMenuItemClicked);
    addSeparator();
    m_about = item(QStringLiteral("About Velmora"), &SettingsMenu::aboutWindowMenuItemClicked);
    m_contact = item(QStringLiteral("Contact us"), &SettingsMenu::contactusMenuItemClicked);
    m_feedback = item(QStringLiteral("Send Feedback"), &SettingsMenu::sendBugReport);
    m_updates = item(QStringLiteral("Check for Updates"), &SettingsMenu::checkForUpdateMenuItemClicked);
    addSeparator();
    m_signInOut = item(QStringLiteral("Sign In"), &SettingsMenu::userDidClickToLogout);
    m_signInOut->setData(signInOutTag);
    m_quit = item(QStringLiteral("Quit Velmora"), &SettingsMenu::exitAppMenuItemClicked);
    connect(this, &QMenu::aboutToShow, this, &SettingsMenu::refresh);
    connect(&m_services.updateChecker, &platform::UpdateChecker::finished, this, &SettingsMenu::updateCheckFinished);
}

QAction* SettingsMenu::item(const QString& title, void (SettingsMenu::*action)())
{
    QAction* added = addAction(title);
    connect(added, &QAction::triggered, this, [this, action] { (this->*action)(); });
    return added;
}

void SettingsMenu::busy(bool on)
{
    if (m_busy)
        m_busy(on);
}

void SettingsMenu::refresh()
{
    m_openAtLogin->setChecked(m_services.sharedSuite.boolean(kOpenAtLoginKey));
    const UserState state = m_services.account.userState();
    const bool authorized = state == UserState::Authorized;
    // Any stored user can sign out: also an account waiting for its confirmation, and a user kept after the
    // server refused the sign-in, whom the tabs ask to sign in again.
    m_signInOut->setText(state != UserState::NoProfile ? QStringLiteral("Sign Out") : QStringLiteral("Sign In"));
    m_changePassword->setVisible(authorized);
    m_dnd->setVisible(authorized);
    if (authorized)
        m_dnd->setChecked(m_services.defaults.boolean(kAutoEnableDndKey));
}

void SettingsMenu::toggleLoadOnStartup()
{
    const bool stored = m_services.sharedSuite.boolean(kOpenAtLoginKey);
    const bool wanted = !stored;
    if (!m_services.sharedSuite.setValue(kOpenAtLoginKey, wanted)) {
        m_openAtLogin->setChecked(stored);
        showBanner(kCouldNotSaveOpenAtLogin, MessageType::Error);
        return;
    }
    m_openAtLogin->setChecked(wanted);
    if (!m_services.loginItems.setEnabled(AppDelegate::launcherAppId, wanted))
        showBanner(kCouldNotChangeLoginItem, MessageType::Error);
}

void SettingsMenu::toggleDNDMode()
{
    const bool stored = m_services.defaults.boolean(kAutoEnableDndKey);
    if (!m_services.doNotDisturb.isSupported()) {
        m_dnd->setChecked(stored);
        showBanner(m_services.doNotDisturb.unsupportedReason(), MessageType::Warning);
        return;
    }
    if (!m_services.defaults.setValue(kAutoEnableDndKey, !stored)) {
        m_dnd->setChecked(stored);
        return;
    }
    m_dnd->setChecked(!stored);
}

void SettingsMenu::resetPasswordMenuItemClicked()
{
    // The link asked for a moment ago is on its way: nothing is asked or sent again until it is answered.
    if (m_passwordRequest->isRunning())
        return;
    if (!m_services.requests.reachable()) {
        LOG_ERROR("internet is not available");
        showBanner(server::kOfflineMessage, MessageType::Error);
        return;
    }
    m_confirmation(QStringLiteral("Change Password"),
                   QStringLiteral("An email containing link will be sent on your registered email address, please "
                                  "follow to change the password."),
                   QStringLiteral("Send Now"), QStringLiteral("Cancel"), [this](bool sendNow) {
                       if (sendNow)
                           sendPasswordChangeLink();
                   });
}

void SettingsMenu::sendPasswordChangeLink()
{
    const auto user = m_services.account.activeUser();
    const auto address = emailAddressIn(user ? user->email : QString());
    if (!address) {
        showBanner(QStringLiteral("Invalid email address!"), MessageType::Error);
        return;
    }
    if (!m_passwordRequest->start())
        return;
    busy(true);
    m_services.requests.requestPasswordChange(*address, [this](RequestResult result) {
        m_passwordRequest->finish();
        busy(false);
        if (result.cancelled)
            return;
        if (result.success)
            showBanner(QStringLiteral("An email now has been sent with change password link."), MessageType::Info);
        else
            showBanner(result.message, MessageType::Error);
    });
}

void SettingsMenu::aboutWindowMenuItemClicked()
{
    if (m_services.showAbout)
        m_services.showAbout(parentWidget());
}

void SettingsMenu::contactusMenuItemClicked()
{
    const QString address = m_services.defaults.string(kSupportEmailKey).trimmed();
    m_alert(QStringLiteral("Contact us"),
            address.isEmpty() ? QStringLiteral("No support e-mail address is configured.")
                              : QStringLiteral("Please send us an email describing your issue or suggestion at - ")
                                    + address + QStringLiteral(". Thanks!!"));
}

void SettingsMenu::sendBugReport()
{
    const bool needsNetwork = !m_services.serverConfigured || m_services.serverConfigured();
    if (needsNetwork && !m_services.requests.reachable()) {
        LOG_ERROR("internet is not available");
        showBanner(server::kOfflineMessage, MessageType::Error);
        return;
    }
    if (m_services.openFeedback)
        m_services.openFeedback(parentWidget());
}

void SettingsMenu::checkForUpdateMenuItemClicked()
{
    m_waitingForUpdateCheck = true;
    m_services.updateChecker.checkForUpdates(true);
}

void SettingsMenu::updateCheckFinished(const platform::UpdateCheckResult& result, bool userInitiated)
{
    if (!userInitiated || !m_waitingForUpdateCheck)
        return;
    m_waitingForUpdateCheck = false;
    const bool failed = result.outcome == platform::UpdateCheckResult::Outcome::Failed;
    showBanner(result.message, failed ? MessageType::Error : MessageType::Info);
}

void SettingsMenu::exitAppMenuItemClicked()
{
    if (m_services.quit)
        m_services.quit();
}

// The master window signs an authorized user out and leads everyone else to the sign-in screens; a user it
// would not sign out (waiting for the confirmation, or refused by the server) is signed out here first.
void SettingsMenu::userDidClickToLogout()
{
    const UserState state = m_services.account.userState();
    if (state != UserState::NoProfile && state != UserState::Authorized)
        m_services.account.signOut();
    m_services.notifications.post(notifications::UserDidLogout);
}

}  // namespace velmora::profile
