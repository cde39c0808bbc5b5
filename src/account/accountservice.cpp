/*
 * Holds the signed-in user's record and combines it with the access token and the stored settings
 * into the snapshot that gives the user state. A change of user or session follows one order:
 * memory and settings first, then refreshSnapshot, then the notifications, so that listeners find
 * the new state. The token is kept by AccessTokenStore, while the country look-up and the wait for
 * a device token are helpers built in the constructor. Work handed to onMain runs on the main
 * queue and is dropped once the service is destroyed.
 */
#include "account/accountservice.h"

#include "account/accesstokenstore.h"
#include "account/accountservicedelegate.h"
#include "account/countrylookup.h"
#include "account/devicetokenwait.h"
#include "account/linkedinloginprovider.h"
#include "account/sessionkeys.h"
#include "account/userstaterule.h"
#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "platform/secretstore.h"
#include "server/serversettings.h"

#include <utility>

namespace velmora {

namespace {
// Multiplied by timerScale where it is used: a scale of 0.5 makes it 6 seconds.
constexpr TimeInterval deviceTokenCheckInterval = 12.0;

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// No enterprise and an enterprise without an id come out the same, as nothing.
std::optional<QString> enterpriseIdOf(const VelmoraUser& user)
{
    return user.enterprise ? user.enterprise->id : std::nullopt;
}
}  // namespace

AccountService::AccountService(Services services)
    : m_services(services)
    , m_snapshot(services.snapshot ? services.snapshot : std::make_shared<UserSnapshot>())
    , m_token(std::make_unique<AccessTokenStore>(services.secrets, services.defaults))
    , m_country(std::make_unique<CountryLookup>(CountryLookup::Services{
          services.clock, services.mainQueue, services.defaults, services.notifications, services.server,
          services.timerScale}))
{
    // The hooks call back into the service that owns the wait, so they see its state at the time
    // of the call, not as it is here.
    m_deviceTokenWait = std::make_unique<DeviceTokenWait>(
        services.clock, deviceTokenCheckInterval * services.timerScale,
        DeviceTokenWait::Hooks{[this] { return m_services.server.getOpenDeviceAccessToken(); },
                               [this] { return wantsDeviceToken(); },
                               [this] {
                                   m_services.channel.connectWithSemiPublicToken();
                                   m_services.channel.subscribeTo(channelName);
                               }});
    // The stored user owns the rows from the first minute, before the start-up load has run.
    if (!m_services.defaults.string(sessionkeys::loggedInUserId).isEmpty()) {
        // Only the enterprise id is taken from the stored record. m_activeUser stays empty, and
        // refreshSnapshot uses this id as long as no user is loaded.
        const auto stored = VelmoraUser::fromJsonData(m_services.defaults.data(sessionkeys::loggedInUserData));
        if (stored)
            m_storedEnterpriseId = enterpriseIdOf(*stored.record);
    }
    refreshSnapshot();
    listenForRefusals();
}

AccountService::~AccountService()
{
    // The snapshot may be shared and outlive this service, so it must not keep a listener that
    // leads back here.
    m_snapshot->setRefusalListener(nullptr);
    *m_alive = false;
}

void AccountService::onMain(std::function<void()> work)
{
    std::weak_ptr<bool> alive = m_alive;
    m_services.mainQueue.async([alive, work = std::move(work)] {
        // Both checks count: the pointer is gone once the service is, and the flag covers the case
        // where someone else still holds the pointer after the destructor has run.
        if (const auto still = alive.lock(); still && *still)
            work();
    });
}

void AccountService::loadAccessToken(std::function<void()> ready)
{
    m_token->load([this, ready = std::move(ready)] {
        if (const auto& ended = m_token->end()) {
            // The stored sign-in ended in an earlier run, keeping its user: its token is refused before any
            // request can read it, and the user stays signed out of it.
            m_snapshot->signInEndedEarlier(m_token->token());
            // refreshSnapshot passes this on as the last error, so the user state is worked out as
            // if the refusal had come in this run.
            m_lastErrorJSON = ended->refusal;
        }
        refreshSnapshot();
        // Has to follow refreshSnapshot, which is what puts this token into the snapshot.
        if (m_token->end())
            m_snapshot->endSignIn(m_token->token());
        if (ready)
            ready();
        // The flag is cleared as it is read, so a start-up load put off until the token was known
        // runs once, after `ready`.
        if (std::exchange(m_loadWhenTokenIsRead, false))
            loadVelmoraUserIfPresentOnAppStart();
    });
}

const QString& AccountService::accessToken() const { return m_token->token(); }

bool AccountService::accessTokenReadFailed() const { return m_token->readFailed(); }

bool AccountService::finishStoringSession(Deadline by, AccessTokenStore::Waiting waiting)
{
    if (m_token->finishPendingSteps(by, waiting))
        return true;
    // Tells the two causes apart: steps still under way when the time ran out, or all steps done
    // with at least one refused.
    if (m_token->hasPendingSteps())
        LOG_ERROR("AccountService: the secret store has not finished storing the last change of sign-in (the access "
                  "token, its end or the LinkedIn token); the next start may find the sign-in before it....");
    else
        LOG_ERROR("AccountService: the secret store did not take the last change of sign-in (the access token, its "
                  "end or the LinkedIn token); the next start may find the sign-in before it....");
    return false;
}

UserState AccountService::getUserState() const { return m_snapshot->userState(); }

// Builds the values afresh from the user, the token, the last error and the settings, so it has to
// be called after a change to any of these.
void AccountService::refreshSnapshot()
{
    UserStateInputs inputs;
    inputs.hasUser = m_activeUser.has_value();
    if (m_activeUser) {
        inputs.confirmed = m_activeUser->confirmed;
        inputs.blocked = m_activeUser->blocked;
    }
    inputs.accessToken = m_token->token();
    // Asked for the current token, so the refusal of an earlier one does not count against a new
    // sign-in.
    inputs.tokenRefused = m_snapshot->isRefused(inputs.accessToken);
    inputs.storedUserId = m_services.defaults.string(sessionkeys::loggedInUserId);
    inputs.storedUsername = m_services.defaults.string(sessionkeys::loggedInUsername);
    inputs.lastError = m_lastErrorJSON;

    UserSnapshotValues values;
    values.state = userStateFor(inputs);
    values.loggedInUserId = nonEmpty(inputs.storedUserId);
    values.userId = nonEmpty(m_services.defaults.string(sessionkeys::userId));
    // A loaded user decides even when it has no enterprise; the stored id is used only while no
    // user is loaded.
    values.enterpriseId = m_activeUser ? enterpriseIdOf(*m_activeUser) : m_storedEnterpriseId;
    values.email = m_activeUser ? m_activeUser->email : QString();
    values.accessToken = inputs.accessToken;
    m_snapshot->update(std::move(values), m_signingOutEndedSignIn);
}

void AccountService::setDelegate(AccountServiceDelegate* delegate, QObject* owner)
{
    m_delegate = delegate;
    m_delegateOwner = owner;
}

AccountServiceDelegate* AccountService::liveDelegate() const
{
    // A delegate whose owner is gone or was never set is not handed out, so callers must expect
    // null.
    return m_delegate && m_delegateOwner ? m_delegate : nullptr;
}

// Without `saveToDefault` the ids and the username are still written; only the full record is left
// out.
void AccountService::setVelmoraUser(const VelmoraUser& user, bool saveToDefault)
{
    m_activeUser = user;
    QVariantMap values{{sessionkeys::loggedInUserId, user.id},
                       {sessionkeys::userId, user.id},
                       {sessionkeys::loggedInUsername, user.username}};
    if (saveToDefault) {
        // The stored copy keeps every field but the password.
        VelmoraUser stored = user;
        stored.password.reset();
        QString error;
        if (const auto bytes = stored.toJsonData(&error))
            values.insert(sessionkeys::loggedInUserData, *bytes);
        else
            LOG_ERROR(QStringLiteral("Unable to save user details to defaults.. ") + error);
    }
    m_services.defaults.setValues(values);
    m_storedEnterpriseId = enterpriseIdOf(user);
    refreshSnapshot();
    m_services.notifications.post(notifications::UserStateDidChange);
    // Comes last, when the blocked user is already in the snapshot and has been announced.
    if (user.blocked)
        endBlockedSignIn();
}

void AccountService::clearLocalUser()
{
    // First, so that whoever the notification wakes reads the keychain after the removal.
    forgetLinkedInToken();
    forgetSession();
}

void AccountService::forgetLinkedInToken()
{
    // Goes through the token store's queue, so finishStoringSession waits for this removal too.
    // The callback does not use the service and only logs.
    m_token->removeBeside(kLinkedInTokenKey, [](bool ok, const QString& error) {
        if (!ok)
            LOG_WARNING(QStringLiteral("The LinkedIn access token could not be removed from the keychain: ") + error);
    });
}

void AccountService::forgetSession()
{
    // sessionkeys::userId, which setVelmoraUser also writes, is not among the keys reset here, so
    // the snapshot's userId still names the last user after signing out.
    m_services.defaults.setValues({{sessionkeys::loggedInUserId, QVariant()},
                                   {sessionkeys::loggedInUsername, QVariant()},
                                   {sessionkeys::loggedInUserData, QVariant()}});
    // Also lifts a failed read of the token, after which mayTalkToServer no longer holds requests
    // back for that reason.
    m_token->remove();
    m_services.defaults.remove(sessionkeys::teamInfo);
    m_activeUser.reset();
    m_userLoadFailed = false;
    m_lastErrorJSON.reset();
    m_storedEnterpriseId.reset();
    // A signed-out user keeps no connection, and no wait may open one with the old session.
    m_deviceTokenWait->stop();
    m_services.channel.dropSocket();
    refreshSnapshot();
    announceSignInChange();
}

void AccountService::announceSignInChange()
{
    m_services.notifications.post(notifications::SignInDidChange);
    m_services.notifications.post(notifications::UserStateDidChange);
}

void AccountService::loadUserFromDefaults()
{
    LOG_DEBUG("Loading cached details of user ...");
    const QVariant stored = m_services.defaults.value(sessionkeys::loggedInUserData);
    // An entry of any other type is treated as if nothing were cached.
    if (!stored.isValid() || stored.typeId() != QMetaType::QByteArray) {
        LOG_DEBUG("No cached details found for user...");
        return;
    }
    const auto read = VelmoraUser::fromJsonData(stored.toByteArray());
    if (!read)
        return;
    // The record has just come from the settings, so it is not written back. The snapshot is still
    // refreshed and listeners are told.
    setVelmoraUser(*read.record, false);
    LOG_INFO("Loaded user from defaults");
    // Optional, and called after each load here that succeeds, not only after the first.
    if (m_services.performDataMigrationUponFirstLogin)
        m_services.performDataMigrationUponFirstLogin();
}

std::optional<QString> AccountService::getEnterpriseID() const
{
    // Unlike the snapshot, this does not fall back on m_storedEnterpriseId: until a user is loaded
    // the answer is nothing.
    return m_activeUser ? enterpriseIdOf(*m_activeUser) : std::nullopt;
}

const std::optional<QVariantMap>& AccountService::geoLocationData() const { return m_country->geoLocationData(); }

int AccountService::countryRetryCount() const { return m_country->countryRetryCount(); }

void AccountService::setupCountry() { m_country->setupCountry(); }

// The loaders of the start-up load and the reloads; a sign-in or registration that is running keeps its own
// loader (it is how Escape finds the attempt to cancel), and hides it when it ends.
void AccountService::hideLoader()
{
    if (m_loginOrRegisterInProgress)
        return;
    m_services.shell.hideLoader();
}

// Once per run, the log says why the account service leaves the server alone.
bool AccountService::mayTalkToServer() const
{
    if (!m_services.server.isConfigured()) {
        // One sentence for the whole program, whichever part notices first.
        server::logSettingErrorOnce(server::noServerConfiguredMessage());
        return false;
    }
    // Only a failed read holds requests back. A token not read yet, or none at all, passes, so
    // callers check for an empty token themselves.
    if (!m_token->readFailed())
        return true;
    // The first call to get here sets the flag and logs; later ones return false silently.
    if (!std::exchange(m_toldWhyNothingIsSent, true))
        LOG_INFO("AccountService: the access token could not be read at start, so nothing is sent in this run....");
    return false;
}

}  // namespace velmora
