#include "account/accesstokenstore.h"

#include "account/sessionkeys.h"
#include "foundation/knownsecrets.h"
#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "platform/secretstore.h"

namespace velmora {

AccessTokenStore::AccessTokenStore(platform::SecretStore& secrets, UserDefaults& defaults)
    : m_secrets(secrets), m_defaults(defaults)
{
}

void AccessTokenStore::enqueue(Step step)
{
    m_steps.push_back(std::move(step));
    if (!m_running)
        runNext();
}

void AccessTokenStore::runNext()
{
    if (m_steps.empty()) {
        m_running = false;
        return;
    }
    m_running = true;
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    step([this] { runNext(); });
}

void AccessTokenStore::load(std::function<void()> done)
{
    if (!m_defaults.contains(sessionkeys::accessToken)) {
        readFromSecretStore(std::move(done));
        return;
    }
    const QString fromFile = m_defaults.string(sessionkeys::accessToken);
    if (fromFile.isEmpty()) {
        m_defaults.remove(sessionkeys::accessToken);
        readFromSecretStore(std::move(done));
        return;
    }
    // The file's token is the newest one this user gave the program: it replaces what the store holds.
    m_token = fromFile;
    redact::rememberSecret(m_token);
    m_loadState = LoadState::loaded;
    enqueue([this, fromFile, done = std::move(done)](std::function<void()> finished) {
        m_secrets.write(sessionkeys::accessToken, fromFile.toUtf8(),
                        [this, done, finished](bool ok, QString error) {
                            if (ok) {
                                m_defaults.remove(sessionkeys::accessToken);
                                LOG_INFO("AccountService: the access token was moved from the settings file to the "
                                         "secret store....");
                            } else {
                                LOG_WARNING(QStringLiteral("AccountService: the secret store refused the access token "
                                                           "(%1); it stays in the settings file for now....")
                                                .arg(error));
                            }
                            done();
                            finished();
                        });
    });
}

void AccessTokenStore::readFromSecretStore(std::function<void()> done)
{
    enqueue([this, done = std::move(done)](std::function<void()> finished) {
        m_secrets.read(sessionkeys::accessToken, [this, done, finished](std::optional<QByteArray> secret, QString error) {
            if (m_changedSinceLoad) {
                // A session made or ended meanwhile is newer than what was stored.
                m_loadState = LoadState::loaded;
            } else if (!error.isEmpty()) {
                m_token.clear();
                m_loadState = LoadState::readFailed;
                LOG_ERROR(QStringLiteral("AccountService: the access token could not be read from the secret store "
                                         "(%1); the stored session is kept, and nothing is sent to the server in this "
                                         "run....")
                              .arg(error));
            } else {
                m_token = secret ? QString::fromUtf8(*secret) : QString();
                redact::rememberSecret(m_token);
                m_loadState = LoadState::loaded;
            }
            done();
            finished();
        });
    });
}

void AccessTokenStore::store(const QString& token)
{
    if (token.isEmpty()) {
        remove();
        return;
    }
    m_token = token;
    redact::rememberSecret(token);
    m_changedSinceLoad = true;
    // A session made in this run replaces whatever the start could not read.
    m_loadState = LoadState::loaded;
    enqueue([this, token](std::function<void()> finished) {
        m_secrets.write(sessionkeys::accessToken, token.toUtf8(), [finished](bool ok, QString error) {
            if (!ok)
                LOG_ERROR(QStringLiteral("AccountService: the secret store refused the access token (%1); the "
                                         "session lasts until the program quits....")
                              .arg(error));
            finished();
        });
    });
}

void AccessTokenStore::remove()
{
    m_token.clear();
    m_changedSinceLoad = true;
    if (m_loadState == LoadState::readFailed)
        m_loadState = LoadState::loaded;
    if (m_defaults.contains(sessionkeys::accessToken))
        m_defaults.remove(sessionkeys::accessToken);
    enqueue([this](std::function<void()> finished) {
        m_secrets.remove(sessionkeys::accessToken, [finished](bool ok, QString error) {
            if (!ok)
                LOG_ERROR(QStringLiteral("AccountService: the access token could not be removed from the secret "
                                         "store (%1)....")
                              .arg(error));
            finished();
        });
    });
}

}  // namespace velmora
