// The account service's handling of sign-in and registration outcomes.
#include "account/accesstokenstore.h"
#include "account/accountservice.h"
#include "account/accountservicedelegate.h"
#include "account/countrylookup.h"
#include "foundation/log.h"

namespace velmora {

namespace {
const QString noSessionText = QStringLiteral("The server did not return a session. Please try again.");

QString tokenOf(const UserJsonResponseObject& reply) { return reply.jwt.value_or(QString()); }

// A success without a token stands only for an account that waits for its e-mail confirmation.
bool isUsableSession(const UserJsonResponseObject& reply)
{
    return !tokenOf(reply).isEmpty() || !reply.user.confirmed;
}
}  // namespace

bool AccountService::storeSession(const UserJsonResponseObject& reply, StoreStep step)
{
    if (!isUsableSession(reply)) {
        LOG_ERROR("AccountService: the server answered a confirmed user without a session token, nothing is "
                  "stored....");
        return false;
    }
    // A LinkedIn sign-in keeps the LinkedIn token it stored a moment ago; any other one drops a token left
    // by an earlier user.
    if (step != StoreStep::socialSignIn)
        forgetLinkedInToken();
    forgetSession();
    // The session the start found is replaced: the start-up load has nothing left to do.
    m_loadWhenSignInEnds = false;
    // A server may hand out again a token it refused before (one sign-in for each token it issues).
    m_snapshot->tokenIssued(tokenOf(reply));
    m_token->store(tokenOf(reply));
    setVelmoraUser(reply.user, true);
    m_country->signInBegan();
    if (step == StoreStep::socialSignIn)
        LOG_INFO(QStringLiteral("Returned social user is - ") + reply.user.id);
    return true;
}

void AccountService::setLoginOrRegisterInProgress(bool inProgress)
{
    if (inProgress)
        m_loginOrRegisterInProgress = true;
    else
        signInAttemptEnded();
}

void AccountService::signInAttemptEnded()
{
    m_loginOrRegisterInProgress = false;
    if (std::exchange(m_loadWhenSignInEnds, false))
        loadVelmoraUserIfPresentOnAppStart();
}

void AccountService::handleLoginResult(const LoginResult& result)
{
    if (!result.isSuccess()) {
        if (auto* delegate = liveDelegate())
            delegate->userLoginDidFail(result.message());
        signInAttemptEnded();
        return;
    }
    const UserJsonResponseObject& reply = result.reply();
    if (!storeSession(reply, StoreStep::emailSignIn)) {
        if (auto* delegate = liveDelegate())
            delegate->userLoginDidFail(noSessionText);
        signInAttemptEnded();
        return;
    }
    if (m_services.performDataMigrationUponFirstLogin)
        m_services.performDataMigrationUponFirstLogin();
    if (auto* delegate = liveDelegate())
        delegate->userDidLogin(reply.user, tokenOf(reply));
    connectSocketForUserState();
    signInAttemptEnded();
}

void AccountService::registerWithProvider(std::shared_ptr<RegistrationProvider> provider)
{
    m_services.shell.showLoader();
    setLoginOrRegisterInProgress(true);
    m_registering = provider;
    provider->registerUser([this, alive = std::weak_ptr<bool>(m_alive), provider](RegisterResult result) {
        if (alive.expired())
            return;
        onMain([this, provider, result = std::move(result)] { handleRegisterResult(provider, result); });
    });
}

bool AccountService::cancelRegistration()
{
    const auto provider = m_registering.lock();
    if (!m_loginOrRegisterInProgress || !provider)
        return false;
    provider->cancel();
    return true;
}

void AccountService::handleRegisterResult(const std::shared_ptr<RegistrationProvider>& provider,
                                          const RegisterResult& result)
{
    switch (result.kind()) {
    case RegisterResult::Kind::success: {
        const UserJsonResponseObject& reply = result.reply();
        // The e-mail registration neither adopts rows nor connects: the registration screen does that.
        if (!storeSession(reply, StoreStep::registration)) {
            if (auto* delegate = liveDelegate())
                delegate->userRegistrationDidFail(noSessionText);
        } else if (auto* delegate = liveDelegate()) {
            delegate->userRegistrationDidFinish(reply.user, tokenOf(reply));
        }
        signInAttemptEnded();
        return;
    }
    case RegisterResult::Kind::socialLoginSuccess:
        LOG_INFO("Social login was successfull, contacting Velmora server..");
        // The in-progress flag stays set until the product server has answered.
        provider->processRegistratoinAndLoginForSocialLogins(
            result.userInfo(), [this, alive = std::weak_ptr<bool>(m_alive)](RegisterResult social) {
                if (alive.expired())
                    return;
                onMain([this, social = std::move(social)] { handleSocialResult(social); });
            });
        return;
    case RegisterResult::Kind::failure:
        // The loader shown for this registration goes whichever screen is told: a LinkedIn attempt started
        // from the profile has a sign-in screen as delegate, which shows nothing for it.
        m_services.shell.hideLoader();
        if (auto* delegate = liveDelegate())
            delegate->userRegistrationDidFail(result.message());
        signInAttemptEnded();
        return;
    }
}

void AccountService::handleSocialResult(const RegisterResult& result)
{
    switch (result.kind()) {
    case RegisterResult::Kind::success: {
        const UserJsonResponseObject& reply = result.reply();
        if (!storeSession(reply, StoreStep::socialSignIn)) {
            if (auto* delegate = liveDelegate())
                delegate->userRegistrationDidFail(noSessionText);
            signInAttemptEnded();
            return;
        }
        if (auto* delegate = liveDelegate())
            delegate->userDidLogin(reply.user, tokenOf(reply));
        // Here the channel is asked for before the rows are adopted.
        connectSocketForUserState();
        if (m_services.performDataMigrationUponFirstLogin)
            m_services.performDataMigrationUponFirstLogin();
        break;
    }
    case RegisterResult::Kind::socialLoginSuccess:
        LOG_DEBUG("We should not be here in any case...");
        break;
    case RegisterResult::Kind::failure:
        LOG_ERROR("Social registration got failed...");
        m_services.shell.hideLoader();
        if (auto* delegate = liveDelegate())
            delegate->userRegistrationDidFail(result.message());
        break;
    }
    signInAttemptEnded();
}

}  // namespace velmora
