#pragma once
// The session's access token: kept in the secret store under RESPONSE_ID, read once at start and held in
// memory. A token found in the settings file (an older build, a hand-made file) is moved to the secret
// store. A read that fails is not "no token": the run then leaves the session as it is and sends nothing.
#include <QString>

#include <deque>
#include <functional>

namespace velmora {

class UserDefaults;
namespace platform {
class SecretStore;
}

class AccessTokenStore {
public:
    enum class LoadState { notLoaded, loaded, readFailed };

    AccessTokenStore(platform::SecretStore& secrets, UserDefaults& defaults);

    // Reads the token (after moving one out of the settings file); `done` runs on the main thread.
    void load(std::function<void()> done);
    LoadState loadState() const { return m_loadState; }
    bool readFailed() const { return m_loadState == LoadState::readFailed; }

    // The token in memory; empty when there is none.
    const QString& token() const { return m_token; }
    // Keeps `token` in memory and in the secret store; an empty text removes it.
    void store(const QString& token);
    void remove();

private:
    // One secret-store call at a time, in call order: a removal never overtakes the write that follows it.
    using Step = std::function<void(std::function<void()> finished)>;
    void enqueue(Step step);
    void runNext();
    void readFromSecretStore(std::function<void()> done);

    platform::SecretStore& m_secrets;
    UserDefaults& m_defaults;
    LoadState m_loadState = LoadState::notLoaded;
    QString m_token;
    std::deque<Step> m_steps;
    bool m_running = false;
    bool m_changedSinceLoad = false;
};

}  // namespace velmora
