/*
 * Surrounds an AccountService with parts the test controls and can inspect. A stored session has
 * to be written with storeSession() before make(), which creates the service and loads its token.
 * The doubles record what the service asks of them; the test then answers user and country
 * requests by hand and runs queued work with settle(). advance() moves the clock with a drain on
 * either side.
 */
#pragma once
// An account service on a real settings file in a temporary folder, the in-memory secret store, the manual
// clock and a main queue the test drains, with recording doubles of the server, the channel and the shell.
#include "account/accountservice.h"
#include "account/accountservicedelegate.h"
#include "account/sessionkeys.h"
#include "accounttestsupport.h"
#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/manualclock.h"
#include "foundation/manualexecutor.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "platform/fake/fakesecretstore.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <mutex>

namespace velmora::testing {


// Answers are held until the test hands them over, as a network answers later.
class RecordingServer final : public UserServer {
public:
    // Tests set this to false to run the service against a server that reports itself as not
    // configured.
    bool configured = true;
    QStringList sentTokens;  // one entry per users/me request
    // Callbacks in the order of the requests; answerUser() serves the oldest first, so several
    // requests can be open at once.
    std::deque<std::function<void(HttpAnswer)>> pendingUserRequests;
    std::vector<QVariantMap> updates;
    int countryRequests = 0;
    std::deque<std::function<void(std::optional<QVariantMap>)>> pendingCountryRequests;
    QString deviceToken;
    int deviceTokenAsks = 0;
    std::optional<QMap<QString, QString>> validationMessages;

    bool isConfigured() const override { return configured; }
    void loadCurrentUser(const QString& accessToken, std::function<void(HttpAnswer)> done) override
    {
        sentTokens << accessToken;
        pendingUserRequests.push_back(std::move(done));
    }
    void updateUserDetails(const QVariantMap& values, std::function<void(bool, QString)> done) override
    {
        updates.push_back(values);
        // Unlike the user and country requests, an update succeeds at once, inside the call, so
        // there is nothing to hand over later.
        done(true, QStringLiteral("Updated profile details."));
    }
    void getCountry(std::function<void(std::optional<QVariantMap>)> done) override
    {
        ++countryRequests;
        pendingCountryRequests.push_back(std::move(done));
    }
    std::optional<QMap<QString, QString>> errorMessagesByID(const QByteArray&) const override
    {
        // The body passed in is ignored: the test sets the result beforehand, and std::nullopt
        // stands for a body without such messages.
        return validationMessages;
    }
    QString getOpenDeviceAccessToken() override
    {
        // Counted apart from the token itself, so a test can tell whether the service asked at
        // all, even when the token is empty.
        ++deviceTokenAsks;
        return deviceToken;
    }

    void answerUser(HttpAnswer answer)
    {
        // Without a waiting request the assertion records a failure and returns from this
        // function, before front() is called on an empty queue. The calling test goes on.
        ASSERT_FALSE(pendingUserRequests.empty());
        // Taken off the queue before it is called, because the callback may send another request
        // and so push to this same queue.
        auto done = std::move(pendingUserRequests.front());
        pendingUserRequests.pop_front();
        done(std::move(answer));
    }
    void answerCountry(std::optional<QVariantMap> answer)
    {
        ASSERT_FALSE(pendingCountryRequests.empty());
        auto done = std::move(pendingCountryRequests.front());
        pendingCountryRequests.pop_front();
        done(std::move(answer));
    }
};

class RecordingChannel final : public LiveChannel {
public:
    // One list for all kinds of call, so a test can check their order as well as their number.
    QStringList calls;  // "user", "device", "subscribe Velmora", "drop"
    void connectWithAuthorizationToken() override { calls << QStringLiteral("user"); }
    void connectWithSemiPublicToken() override { calls << QStringLiteral("device"); }
    void subscribeTo(const QString& channel) override { calls << QStringLiteral("subscribe ") + channel; }
    void dropSocket() override { calls << QStringLiteral("drop"); }
};

class RecordingShell final : public AccountShell {
public:
    int loaderShown = 0;
    int loaderHidden = 0;
    QStringList notifications;  // "title|text|type"
    std::vector<QVariantMap> teamStats;
    void showLoader() override { ++loaderShown; }
    void hideLoader() override { ++loaderHidden; }
    void showNotification(const QString& text, const QString& title, const QString& type) override
    {
        // The title goes first although the text is the first parameter: text "Saved", title
        // "Profile" and type "info" give "Profile|Saved|info".
        notifications << title + QLatin1Char('|') + text + QLatin1Char('|') + type;
    }
    void didReceiveTeamStats(const QVariantMap& stats) override { teamStats.push_back(stats); }
};

class RecordingDelegate final : public QObject, public AccountServiceDelegate {
public:
    QStringList calls;
    void userDidLogin(const VelmoraUser& user, const QString& token) override
    {
        calls << QStringLiteral("login ") + user.id + QLatin1Char(' ') + token;
    }
    void userLoginDidFail(const QString& message) override { calls << QStringLiteral("loginFailed ") + message; }
    void userRegistrationDidFinish(const VelmoraUser& user, const QString& token) override
    {
        calls << QStringLiteral("registered ") + user.id + QLatin1Char(' ') + token;
    }
    void userRegistrationDidFail(const QString& message) override
    {
        calls << QStringLiteral("registrationFailed ") + message;
    }
};

// Counts the notifications of the default centre by name while it lives.
class PostedNotifications {
public:
    // Each observer's callback holds `this`, so the object has to stay where it was built; the
    // mutex member already rules out copying and moving.
    explicit PostedNotifications(QStringList names)
    {
        for (const QString& name : names)
            m_observers.emplace_back(NotificationCenter::defaultCenter(),
                                     NotificationCenter::defaultCenter().addObserver(
                                         name, nullptr, nullptr, [this](const Notification& n) {
                                             // The lock lets notifications be posted from another
                                             // thread while the test reads the list.
                                             std::lock_guard lock(m_mutex);
                                             m_posted << n.name;
                                         }));
    }
    int count(const QString& name) const
    {
        std::lock_guard lock(m_mutex);
        return int(m_posted.count(name));
    }
    QStringList all() const
    {
        std::lock_guard lock(m_mutex);
        return m_posted;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_posted;
    // Declared last and so destroyed first, while the mutex and the list used by the callbacks
    // still exist.
    std::vector<ScopedObserver> m_observers;
};

// A user from the full fixture with its two flags set by the caller and newemailforchange cleared,
// so the fixture's own values for these three do not decide a test.
inline VelmoraUser fixtureUser(bool confirmed = true, bool blocked = false)
{
    auto user = *VelmoraUser::fromJson(accountFixture(QStringLiteral("user_full.json"))).record;
    user.confirmed = confirmed;
    user.blocked = blocked;
    user.newemailforchange.reset();
    return user;
}

inline QByteArray userBody(const VelmoraUser& user) { return *user.toJsonData(); }

// A stored session as an earlier run left it; no token: none in the secret store.
inline void storeSession(UserDefaults& defaults, platform::FakeSecretStore& secrets, const VelmoraUser& user,
                         const QString& token)
{
    // The whole user is stored beside the single values, and all come from the same record, so the
    // stored ids and name agree with the stored data.
    defaults.setValues({{sessionkeys::loggedInUserId, user.id},
                        {sessionkeys::userId, user.id},
                        {sessionkeys::loggedInUsername, user.username},
                        {sessionkeys::loggedInUserData, userBody(user)}});
    // An empty token inserts nothing and leaves the secret store as it was.
    if (!token.isEmpty())
        secrets.secrets.insert(sessionkeys::accessToken, token.toUtf8());
}

struct AccountHarness {
    QTemporaryDir folder;
    // Members are initialised in the order of declaration, so the folder exists by the time its
    // path is used here.
    std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(folder.filePath("Velmora.conf"));
    ManualClock clock;
    ManualExecutor mainQueue;
    platform::FakeSecretStore secrets;
    RecordingServer server;
    RecordingChannel channel;
    RecordingShell shell;
    int migrations = 0;
    // Stands last so that it is destroyed before the parts it was built from.
    std::unique_ptr<AccountService> service;

    AccountService& make()
    {
        // Calling make() again acts as a restart on the same settings, secrets and doubles. The
        // new service is built before the old one is destroyed, so for a moment both exist.
        service = std::make_unique<AccountService>(AccountService::Services{
            *defaults, clock, mainQueue, NotificationCenter::defaultCenter(), secrets, server, channel, shell,
            [this] { ++migrations; }, 1.0});
        bool ready = false;
        // The callback refers to a local variable, so it has to have run by the end of make();
        // draining the queue gives it the chance, and the check below reports a token load that
        // has not finished.
        service->loadAccessToken([&ready] { ready = true; });
        settle();
        EXPECT_TRUE(ready);
        return *service;
    }
    void storeSession(const VelmoraUser& user, const QString& token)
    {
        // The namespace is needed: inside the struct the plain name would find this member and not
        // the free function.
        testing::storeSession(*defaults, secrets, user, token);
    }
    void settle() { mainQueue.drain(); }
    void advance(double seconds)
    {
        // Work already queued runs at the old time first, and may set timers that the advance
        // should reach. The second drain runs what the new time has put on the queue.
        settle();
        clock.advance(seconds);
        settle();
    }
    // Reads the store directly and not through the service, so a test sees what was really kept;
    // without a token the string is empty.
    QString storedToken() const { return QString::fromUtf8(secrets.secrets.value(sessionkeys::accessToken)); }
};

}  // namespace velmora::testing
