/*
 * Keeps the access token in memory and carries its changes to the secret store through a queue of
 * asynchronous steps. A change takes effect in memory at once; its store call waits its turn, and
 * the next step starts only when the running one calls its `finished`. Reading at start goes
 * through the same queue, and a flag set by storing or removing a token keeps a late answer from
 * overwriting the newer state. The end of a sign-in is a separate entry, matched to its token when
 * both are read. Before the program quits, the queue is given until a deadline to empty, and the
 * outcomes kept per key tell whether the last changes were taken.
 */
#include "account/accesstokenstore.h"

#include "account/sessionkeys.h"
#include "foundation/knownsecrets.h"
#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "platform/secretstore.h"

#include <QEventLoop>
#include <QTimer>

#include <thread>
#include <utility>

namespace velmora {

AccessTokenStore::AccessTokenStore(platform::SecretStore& secrets, UserDefaults& defaults)
    : m_secrets(secrets), m_defaults(defaults)
{
}

// An idle queue runs the step inside this call, so its callbacks may have run before the caller's
// next line.
void AccessTokenStore::enqueue(Step step)
{
    m_steps.push_back(std::move(step));
    if (!m_running)
        runNext();
}

// Failures are held per key, not counted: a refused write of the token followed by a removal that
// succeeds leaves the set empty, while a failed removal of the end stays in it whatever happens to
// the token.
void AccessTokenStore::noteOutcome(const QString& key, bool ok)
{
    if (ok)
        m_failedKeys.erase(key);
    else
        m_failedKeys.insert(key);
}

// Also serves as the `finished` of each step. A step that does not call it stops the queue, and
// one that called it twice would start a second store call beside the first.
void AccessTokenStore::runNext()
{
    if (m_steps.empty()) {
        m_running = false;
        // Set only while finishPendingSteps waits in its event loop; this call ends that wait
        // before the deadline.
        if (m_whenDone)
            m_whenDone();
        return;
    }
    m_running = true;
    // Taken off the queue before it runs, because the step may finish at once and enter this
    // function again.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    step([this] { runNext(); });
}

// `done` is called before `finished`, so a change made from within it is queued behind the load
// and does not start in the middle of it.
void AccessTokenStore::load(std::function<void()> done)
{
    if (!m_defaults.contains(sessionkeys::accessToken)) {
        readFromSecretStore(std::move(done));
        return;
    }
    const QString fromFile = m_defaults.string(sessionkeys::accessToken);
    // An empty entry counts as no token: it is dropped and the secret store decides.
    if (fromFile.isEmpty()) {
        m_defaults.remove(sessionkeys::accessToken);
        readFromSecretStore(std::move(done));
        return;
    }
    // The file's token is the newest one this user gave the program: it replaces what the store holds.
    m_token = fromFile;
    redact::rememberSecret(m_token);
    m_loadState = LoadState::loaded;
    // Whatever end the store holds is an earlier token's; the next change of sign-in takes it away.
    m_endMayBeStored = true;
    enqueue([this, fromFile, done = std::move(done)](std::function<void()> finished) {
        m_secrets.write(sessionkeys::accessToken, fromFile.toUtf8(),
                        [this, done, finished](bool ok, QString error) {
                            if (ok) {
                                // Removed only once the store has confirmed the write, so the
                                // token is in at least one of the two places throughout. After a
                                // refusal the next start finds it in the file and tries the move
                                // again.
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

// Both reads belong to one step, so no queued write or removal can come between the token and its
// end.
void AccessTokenStore::readFromSecretStore(std::function<void()> done)
{
    enqueue([this, done = std::move(done)](std::function<void()> finished) {
        m_secrets.read(sessionkeys::accessToken, [this, done, finished](std::optional<QByteArray> secret, QString error) {
            // An error text outweighs a value: the token then counts as empty here, and the error
            // goes along to tokenRead, which tells a failed read from a missing token.
            const QString token = secret && error.isEmpty() ? QString::fromUtf8(*secret) : QString();
            if (m_changedSinceLoad || token.isEmpty()) {
                tokenRead(token, {error, QString()}, std::nullopt);
                done();
                finished();
                return;
            }
            // The token is not taken before its end is read: nothing may go with a token that ended.
            m_secrets.read(sessionkeys::signInEnd, [this, token, done, finished](std::optional<QByteArray> end,
                                                                                QString endError) {
                tokenRead(token, {QString(), endError}, end);
                done();
                finished();
            });
        });
    });
}

// An empty `token` without an error means that nothing was stored, and that counts as loaded, not
// as failed.
void AccessTokenStore::tokenRead(const QString& token, const ReadErrors& errors, const std::optional<QByteArray>& end)
{
    if (m_changedSinceLoad) {
        // A session made or ended meanwhile is newer than what was stored.
        m_loadState = LoadState::loaded;
        return;
    }
    if (!errors.token.isEmpty() || !errors.end.isEmpty()) {
        // Cleared even when the token itself was read and only its end was not, because that token
        // may belong to a sign-in that has ended.
        m_token.clear();
        m_loadState = LoadState::readFailed;
        m_endMayBeStored = true;
        LOG_ERROR(QStringLiteral("AccountService: %1 could not be read from the secret store (%2); the stored "
                                 "session is kept, and nothing is sent to the server in this run....")
                      .arg(errors.token.isEmpty() ? QStringLiteral("the record of the access token's end")
                                                  : QStringLiteral("the access token"),
                           errors.token.isEmpty() ? errors.end : errors.token));
        return;
    }
    m_token = token;
    redact::rememberSecret(m_token);
    m_loadState = LoadState::loaded;
    if (!end)
        return;
    m_endMayBeStored = true;
    if (const auto ended = EndedSignIn::fromData(*end)) {
        // An end left by an earlier token, whose replacement was stored but not its removal, is no end of this.
        if (ended->isOf(token))
            m_end = ended;
        return;
    }
    LOG_WARNING("AccountService: the record of the stored sign-in's end cannot be read; that sign-in is held "
                "ended....");
    // An unreadable record cannot say which token it belongs to, so it is held against the one
    // just read, with no refusal to report.
    m_end = EndedSignIn::of(token, std::nullopt);
}

void AccessTokenStore::store(const QString& token)
{
    if (token.isEmpty()) {
        remove();
        return;
    }
    m_token = token;
    redact::rememberSecret(token);
    // A start-up read still waiting for its answer finds this set in tokenRead and leaves the new
    // token alone.
    m_changedSinceLoad = true;
    // A session made in this run replaces whatever the start could not read.
    m_loadState = LoadState::loaded;
    m_end.reset();
    enqueue([this, token](std::function<void()> finished) {
        m_secrets.write(sessionkeys::accessToken, token.toUtf8(), [this, finished](bool ok, QString error) {
            noteOutcome(sessionkeys::accessToken, ok);
            if (!ok)
                LOG_ERROR(QStringLiteral("AccountService: the secret store refused the access token (%1); the "
                                         "session lasts until the program quits....")
                              .arg(error));
            finished();
        });
    });
    // After the token: an end left beside the new token belongs to the one before, and is not taken for its.
    removeEnd();
}

void AccessTokenStore::remove()
{
    m_token.clear();
    m_changedSinceLoad = true;
    // Only a failed read is lifted here. A load still under way sets the state itself when
    // tokenRead runs.
    if (m_loadState == LoadState::readFailed)
        m_loadState = LoadState::loaded;
    // Left in the file, this token would be taken as the newest at the next start and bring the
    // session back.
    if (m_defaults.contains(sessionkeys::accessToken))
        m_defaults.remove(sessionkeys::accessToken);
    m_end.reset();
    enqueue([this](std::function<void()> finished) {
        m_secrets.remove(sessionkeys::accessToken, [this, finished](bool ok, QString error) {
            noteOutcome(sessionkeys::accessToken, ok);
            if (!ok)
                LOG_ERROR(QStringLiteral("AccountService: the access token could not be removed from the secret "
                                         "store (%1)....")
                              .arg(error));
            finished();
        });
    });
    removeEnd();
}

void AccessTokenStore::removeEnd()
{
    // Read and cleared together: a store() after storeEnd() queues the token's write and one
    // removal of the end, a further store() only its write.
    if (!std::exchange(m_endMayBeStored, false))
        return;
    enqueue([this](std::function<void()> finished) {
        m_secrets.remove(sessionkeys::signInEnd, [this, finished](bool ok, QString error) {
            noteOutcome(sessionkeys::signInEnd, ok);
            if (!ok)
                LOG_ERROR(QStringLiteral("AccountService: the end of an earlier sign-in could not be removed from "
                                         "the secret store (%1)....")
                              .arg(error));
            finished();
        });
    });
}

// The token itself stays, in memory and in the store; the end is only put beside it.
void AccessTokenStore::storeEnd(const std::optional<ErrorJSON>& refusal)
{
    if (m_token.isEmpty())
        return;
    m_end = EndedSignIn::of(m_token, refusal);
    m_endMayBeStored = true;
    // Serialised now, so a later change to m_end cannot alter what this step writes.
    enqueue([this, data = m_end->toData()](std::function<void()> finished) {
        m_secrets.write(sessionkeys::signInEnd, data, [this, finished](bool ok, QString error) {
            noteOutcome(sessionkeys::signInEnd, ok);
            if (!ok)
                LOG_ERROR(QStringLiteral("AccountService: the secret store did not keep the end of the sign-in (%1); "
                                         "the next start asks the server about its token again....")
                              .arg(error));
            finished();
        });
    });
}

void AccessTokenStore::removeBeside(const QString& key, std::function<void(bool ok, QString error)> done)
{
    enqueue([this, key, done = std::move(done)](std::function<void()> finished) {
        m_secrets.remove(key, [this, key, done, finished](bool ok, QString error) {
            // Counted like the token's own outcome, so a failure here also makes
            // lastChangeFailed() true.
            noteOutcome(key, ok);
            if (done)
                done(ok, error);
            finished();
        });
    });
}

bool AccessTokenStore::finishPendingSteps(Deadline by, Waiting waiting)
{
    if (m_running && waiting == Waiting::withoutTheEventLoop) {
        // Only the secret store's own answers are taken, as they come: nothing else of the program runs.
        constexpr std::chrono::milliseconds between{5};
        while (true) {
            // Comes before the deadline check, so answers already there are taken even when no
            // time is left. One answer may only start the next step, hence the loop.
            m_secrets.deliverFinishedCalls();
            if (!m_running || by.hasPassed())
                break;
            // With 2 ms left it sleeps 2 ms, not 5.
            std::this_thread::sleep_for(std::min(between, by.remaining()));
        }
    } else if (m_running) {
        QEventLoop loop;
        // Refers to the local loop, so it has to be cleared below before that loop is destroyed.
        m_whenDone = [&loop] { loop.quit(); };
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Without a time limit no timer runs, and the loop ends when the queue is empty.
        if (!by.isNever())
            timer.start(by.remaining());
        if (!by.hasPassed())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_whenDone = nullptr;
    }
    // An idle queue is not enough: a key whose last change failed earlier in the run still gives
    // false.
    return !m_running && m_failedKeys.empty();
}

}  // namespace velmora
