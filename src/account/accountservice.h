#pragma once
// The one place that knows who is signed in. It holds the signed-in user, the server's last error for that
// user and the sign-in-in-progress flag; stores and clears the session (the access token in the secret
// store, the rest in the standard user defaults); restores and refreshes it at start; keeps the live
// channel in step with the user state; and acts on the account and team events the server pushes.
//
// The main thread owns the service: every operation runs there, and answers from the network are moved
// there before they are handled. Other threads read the user through snapshot().
#include "account/accesstokenstore.h"
#include "account/accountports.h"
#include "account/errorjson.h"
#include "account/loginresult.h"
#include "account/registerresult.h"
#include "account/usersnapshot.h"
#include "account/userstaterule.h"
#include "account/velmorauser.h"
#include "foundation/clock.h"
#include "foundation/deadline.h"
#include "server/accountchannel.h"

#include <QPointer>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace velmora {

class AccountServiceDelegate;
class CountryLookup;
class DeviceTokenWait;
class Executor;
class NotificationCenter;
class UserDefaults;
namespace platform {
class SecretStore;
}

class AccountService final : public AccountChannel {
public:
    // The channel every connection subscribes to, whatever its token.
    static inline const QString channelName = QStringLiteral("Velmora");
    static inline const QString notificationType = QStringLiteral("AccountConfirmed");

    struct Services {
        UserDefaults& defaults;
        Clock& clock;
        Executor& mainQueue;
        NotificationCenter& notifications;
        platform::SecretStore& secrets;
        UserServer& server;
        LiveChannel& channel;
        AccountShell& shell;
        // Gives the rows recorded before any sign-in to the user just stored (once per machine).
        std::function<void()> performDataMigrationUponFirstLogin;
        // Multiplies the periods of the server timers (the 12 s device-token wait, the country retries).
        TimeInterval timerScale = 1.0;
        // Where the other threads read the user; made by the service when not given (it is given when the
        // server access, made first, reads the token from it).
        std::shared_ptr<UserSnapshot> snapshot = nullptr;
    };

    // Reads the stored user's id and enterprise at once, so rows made before the start-up load already
    // belong to that user.
    explicit AccountService(Services services);
    ~AccountService() override;
    AccountService(const AccountService&) = delete;
    AccountService& operator=(const AccountService&) = delete;

    // Reads the access token (moving one out of the settings file); `ready` runs on the main thread after.
    void loadAccessToken(std::function<void()> ready);

    // Thread-safe.
    std::shared_ptr<UserSnapshot> snapshot() const { return m_snapshot; }
    UserState getUserState() const;

    const std::optional<VelmoraUser>& activeUser() const { return m_activeUser; }
    const std::optional<ErrorJSON>& lastErrorJSON() const { return m_lastErrorJSON; }
    // Signed in, but the server did not give the user (users/me failed other than with 401) and none is
    // stored: the profile cannot be shown, and the user has not signed out either.
    bool userLoadFailed() const { return m_userLoadFailed && !m_activeUser; }
    // The server refused the sign-in's token while it was in use (or at the start-up load), and no sign-in
    // has been made since.
    bool signInEnded() const { return m_snapshot->signInEnded(); }
    // The sign-in ended, and something the user asked of the server was not carried out for it.
    bool signInEndUndidAnAction() const { return m_snapshot->endedSignInUndidAnAction(); }
    bool isLoginOrRegisterInProgress() const { return m_loginOrRegisterInProgress; }
    void setLoginOrRegisterInProgress(bool inProgress);
    const QString& accessToken() const;
    bool accessTokenReadFailed() const;
    // Part of the termination steps: the secret store's writes and removals of the session end by `by`
    // (`waiting` says whether the event loop runs meanwhile). True when every one was done; what was not is
    // logged.
    bool finishStoringSession(Deadline by, AccessTokenStore::Waiting waiting = AccessTokenStore::Waiting::onTheEventLoop);

    // The screen shown last; it is not called once `owner` is gone.
    void setDelegate(AccountServiceDelegate* delegate, QObject* owner);

    // The stored session. A record that says blocked ends the sign-in, keeping the user.
    void setVelmoraUser(const VelmoraUser& user, bool saveToDefault);
    // Also forgets the LinkedIn access token: the next account on this desktop is not connected to LinkedIn.
    void clearLocalUser();
    void loadUserFromDefaults();
    std::optional<QString> getEnterpriseID() const;

    // Sign-in and registration results.
    void handleLoginResult(const LoginResult& result);
    void registerWithProvider(std::shared_ptr<RegistrationProvider> provider);
    // Cancels the running registration's wait for the user (the sign-in window); true when one ran.
    bool cancelRegistration();
    void hideLoader();

    // Start-up and refresh.
    void loadVelmoraUserIfPresentOnAppStart();
    void setupCountry();
    const std::optional<QVariantMap>& geoLocationData() const;
    int countryRetryCount() const;

    // The live channel by user state. Any thread.
    void connectSocketForUserState() override;
    void setupSocketListenerUsingDeviceID();
    // After an accepted e-mail change: the one wait starts anew, never a second one beside it.
    void restartDeviceTokenWait();
    bool isWaitingForDeviceToken() const;

    // The signed-in user's address, for the channel's connection and room. Any thread.
    std::optional<QString> signedInEmail() const override;

    // Events from the server.
    void accountConfirmedEventReceived() override;
    void userConfirmedNewEmailEventReceived() override;
    void invitationStatusEventReceived(const QString& message) override;
    void teamStatsResponseReceived(const QVariantMap& stats) override;
    void teamEventReceived(const QString& event, const QString& message) override;
    void receivedUserEnterpriseChangedEvent(const QString& message) override;

private:
    enum class StoreStep { registration, socialSignIn, emailSignIn };
    AccountServiceDelegate* liveDelegate() const;
    void refreshSnapshot();
    bool storeSession(const UserJsonResponseObject& reply, StoreStep step);
    // clearLocalUser() without the LinkedIn token, which a LinkedIn sign-in has just stored.
    void forgetSession();
    void forgetLinkedInToken();
    // Every Sign Out, ended sign-in and new sign-in ends here (a new one after forgetSession()).
    void announceSignInChange();
    // A sign-in or registration has ended, with or without a session.
    void signInAttemptEnded();
    void handleRegisterResult(const std::shared_ptr<RegistrationProvider>& provider, const RegisterResult& result);
    void handleSocialResult(const RegisterResult& result);
    void handleCurrentUserAnswer(const QString& token, const HttpAnswer& answer);
    void handleErrorBody(const QString& token, const QByteArray& body);
    // The refusals of the token, reported through the snapshot by every channel that sends it.
    void listenForRefusals();
    void signInRefused(const UserSnapshot::Refusal& refusal);
    void checkQuestionedSignIn(const QString& token);
    // The one rule for a 401 to `token` (refusedSignInRule), acted on once per token.
    void endRefusedSignIn(const QString& token, const std::optional<ErrorJSON>& refusal);
    // The server's record of the user says blocked: the sign-in ends as a refusal that keeps the user does.
    void endBlockedSignIn();
    void endSignIn(const QString& token, const std::optional<ErrorJSON>& refusal, RefusedSignIn outcome);
    void handleEnterpriseAnswer(const HttpAnswer& answer, const QString& message);
    void connectNow();
    bool wantsDeviceToken() const;
    bool mayTalkToServer() const;
    // Runs `work` on the main thread unless the service is gone by then.
    void onMain(std::function<void()> work);

    Services m_services;
    std::shared_ptr<UserSnapshot> m_snapshot;
    std::unique_ptr<AccessTokenStore> m_token;
    std::unique_ptr<CountryLookup> m_country;
    std::unique_ptr<DeviceTokenWait> m_deviceTokenWait;
    std::optional<VelmoraUser> m_activeUser;
    std::optional<ErrorJSON> m_lastErrorJSON;
    // While the server's end of a sign-in signs its user out: the signed-out state still says it ended.
    bool m_signingOutEndedSignIn = false;
    std::optional<QString> m_storedEnterpriseId;
    bool m_loginOrRegisterInProgress = false;
    std::weak_ptr<RegistrationProvider> m_registering;
    mutable bool m_toldWhyNothingIsSent = false;
    bool m_loadWhenTokenIsRead = false;
    // The start-up load came while a sign-in was under way; it runs when the sign-in ends without a session.
    bool m_loadWhenSignInEnds = false;
    bool m_userLoadFailed = false;
    AccountServiceDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateOwner;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace velmora
