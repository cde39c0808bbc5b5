#pragma once
// The session's access token: kept in the secret store under RESPONSE_ID, read once at start and held in
// memory. A token found in the settings file (an older build, a hand-made file) is moved to the secret
// store. A read that fails is not "no token": the run then leaves the session as it is and sends nothing.
// Beside the token it keeps the end of its sign-in (EndedSignIn), written in the same order as the token.
#include "account/endedsignin.h"
#include "foundation/deadline.h"

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <set>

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
    // Keeps `token` in memory and in the secret store; an empty text removes it. Either ends the stored end.
    void store(const QString& token);
    void remove();

    // The server refused the token in memory and its user is kept: stored so that the next start loads the
    // sign-in ended.
    void storeEnd(const std::optional<ErrorJSON>& refusal);
    // The end of the token's sign-in, when it ended (in this run or, as loaded, an earlier one).
    const std::optional<EndedSignIn>& end() const { return m_end; }

    // Another secret of the sign-in (the LinkedIn token) goes from the secret store in the same order as the
    // token's changes, and the termination waits for it as it does for them.
    void removeBeside(const QString& key, std::function<void(bool ok, QString error)> done);

    // How the termination waits: running the event loop, or, once the display is gone and the event loop
    // can no longer turn, taking the secret store's answers as they come without it.
    enum class Waiting { onTheEventLoop, withoutTheEventLoop };
    // Waits until the secret store has done every write and removal asked of it, or until `by`. True when
    // every one of them was done and none failed: what the secret store holds is what this run last gave it.
    bool finishPendingSteps(Deadline by, Waiting waiting = Waiting::onTheEventLoop);
    // Whether a step is still under way, and whether the last step for some secret failed.
    bool hasPendingSteps() const { return m_running; }
    bool lastChangeFailed() const { return !m_failedKeys.empty(); }

private:
    // One secret-store call at a time, in call order: a removal never overtakes the write that follows it.
    using Step = std::function<void(std::function<void()> finished)>;
    void enqueue(Step step);
    // Notes how the last step for `key` ended: a later step for the same key that succeeds makes good an
    // earlier failure.
    void noteOutcome(const QString& key, bool ok);
    void runNext();
    void readFromSecretStore(std::function<void()> done);
    // What the start read: the token and its end, or the error of either read.
    struct ReadErrors {
        QString token;
        QString end;
    };
    void tokenRead(const QString& token, const ReadErrors& errors, const std::optional<QByteArray>& end);
    void removeEnd();

    platform::SecretStore& m_secrets;
    UserDefaults& m_defaults;
    LoadState m_loadState = LoadState::notLoaded;
    QString m_token;
    std::deque<Step> m_steps;
    bool m_running = false;
    std::function<void()> m_whenDone;
    std::set<QString> m_failedKeys;
    bool m_changedSinceLoad = false;
    std::optional<EndedSignIn> m_end;
    // An end may be in the secret store, which the next store() or remove() takes away.
    bool m_endMayBeStored = false;
};

}  // namespace velmora
