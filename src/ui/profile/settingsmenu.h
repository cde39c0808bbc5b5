#pragma once
// The profile tab's settings menu: Open at Login, do-not-disturb in flow, a password-change link, About, the
// contact note, feedback, the update check, quitting, and signing in or out. Its items follow the stored
// values and the user state each time it opens.
#include "ui/profile/profileports.h"

#include <QMenu>

#include <functional>

namespace velmora {
class NotificationCenter;
class UserDefaults;
namespace platform {
class DoNotDisturb;
class LoginItems;
class UpdateChecker;
struct UpdateCheckResult;
}  // namespace platform
}  // namespace velmora

namespace velmora::widgets {
class FormRequest;
}

namespace velmora::profile {

inline const QString kOpenAtLoginKey = QStringLiteral("OPEN_AT_LOGIN");
inline const QString kAutoEnableDndKey = QStringLiteral("AUTO_ENABLE_DND_IN_FLOW");
inline const QString kSupportEmailKey = QStringLiteral("SUPPORT_EMAIL_ADDRESS");

struct SettingsMenuServices {
    ProfileAccount& account;
    ProfileRequests& requests;
    UserDefaults& defaults;
    UserDefaults& sharedSuite;
    NotificationCenter& notifications;
    platform::LoginItems& loginItems;
    platform::DoNotDisturb& doNotDisturb;
    platform::UpdateChecker& updateChecker;
    // Joins the debug log and opens the one feedback window.
    std::function<void(QWidget* sender)> openFeedback;
    // Opens the About window over the window of `sender`.
    std::function<void(QWidget* sender)> showAbout;
    // Asks the application to end; the termination steps follow.
    std::function<void()> quit;
    // False when no product server is configured: feedback then goes without asking for the network.
    std::function<bool()> serverConfigured;
};

class SettingsMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int signInOutTag = 100;
    static constexpr int doNotDisturbTag = 200;

    // A modal alert with one button; a question with the step's answer first and the safe one second (opening
    // on the safe one), completed with true for the step's.
    using Alert = std::function<void(const QString& title, const QString& text)>;
    using Confirmation = std::function<void(const QString& title, const QString& text, const QString& first,
                                            const QString& second, std::function<void(bool)> done)>;

    explicit SettingsMenu(SettingsMenuServices services, QWidget* parent = nullptr);

    // Sets the items from the stored values and the user state; runs each time the menu opens.
    void refresh();

    void toggleLoadOnStartup();
    void toggleDNDMode();
    void resetPasswordMenuItemClicked();
    void aboutWindowMenuItemClicked();
    void contactusMenuItemClicked();
    void sendBugReport();
    void checkForUpdateMenuItemClicked();
    void exitAppMenuItemClicked();
    void userDidClickToLogout();

    QAction* openAtLoginItem() const { return m_openAtLogin; }
    QAction* signInOutItem() const { return m_signInOut; }
    QAction* dndItem() const { return m_dnd; }
    QAction* changePasswordItem() const { return m_changePassword; }
    QAction* aboutItem() const { return m_about; }
    QAction* contactItem() const { return m_contact; }
    QAction* feedbackItem() const { return m_feedback; }
    QAction* updatesItem() const { return m_updates; }
    QAction* quitItem() const { return m_quit; }

    // Tests and the gallery put their own dialogs in place.
    void setAlert(Alert alert) { m_alert = std::move(alert); }
    void setConfirmation(Confirmation confirmation) { m_confirmation = std::move(confirmation); }
    // The screen's busy indicator, shown while the password request runs.
    void setBusyIndicator(std::function<void(bool)> busy) { m_busy = std::move(busy); }

private:
    QAction* item(const QString& title, void (SettingsMenu::*action)());
    void updateCheckFinished(const platform::UpdateCheckResult& result, bool userInitiated);
    void sendPasswordChangeLink();
    void busy(bool on);

    SettingsMenuServices m_services;
    Alert m_alert;
    Confirmation m_confirmation;
    std::function<void(bool)> m_busy;
    // The password-change link asked for.
    widgets::FormRequest* m_passwordRequest;
    bool m_waitingForUpdateCheck = false;
    QAction* m_openAtLogin;
    QAction* m_signInOut;
    QAction* m_dnd;
    QAction* m_changePassword;
    QAction* m_about;
    QAction* m_contact;
    QAction* m_feedback;
    QAction* m_updates;
    QAction* m_quit;
};

}  // namespace velmora::profile
