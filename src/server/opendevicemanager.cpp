/*
 * Registers this computer with the server and keeps the answer. A registration passes through
 * start(), the public-IP look-up, registerDevice() and replyArrived(); failed() leads back to
 * start() by way of a timer set on `home`. The flag `registering` is held from the start until the
 * outcome is known, which keeps attempts from overlapping. Two locks divide the work: lifeMutex
 * covers the borrowed references, `mutex` the token values that callers read from other threads.
 * Callbacks hold the state weakly, so a late answer finds it gone or marked as no longer alive.
 */
#include "server/opendevicemanager.h"

#include "foundation/executor.h"
#include "foundation/knownsecrets.h"
#include "foundation/log.h"
#include "foundation/redact.h"
#include "foundation/userdefaults.h"
#include "platform/deviceidentity.h"
#include "platform/secretstore.h"
#include "server/backoff.h"
#include "server/checksumkey.h"
#include "server/errorbodies.h"
#include "server/requestchecksum.h"
#include "server/restclient.h"
#include "server/serverutilities.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <mutex>

namespace velmora::server {

namespace {

constexpr double kTokenLifetimeMinutes = 29.0;

// Refuses the whole text for one bad character instead of trimming it: "ab c" and "abc" followed
// by a line break both fail, as does an empty text.
bool isCleanText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    return true;
}

std::optional<QString> cleanString(const nlohmann::json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(it->get<std::string>());
    return isCleanText(text) ? std::optional<QString>(text) : std::nullopt;
}

}  // namespace

std::optional<OpenDeviceJSONResponseObject> OpenDeviceJSONResponseObject::decode(const QByteArray& body)
{
    // The last argument turns exceptions off: a malformed or empty body gives a discarded value,
    // which the next check turns into no result.
    const nlohmann::json value = nlohmann::json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::nullopt;
    auto token = cleanString(value, "token");
    auto id = cleanString(value, "id");
    const auto date = value.find("date");
    if (!token || !id || date == value.end() || !date->is_number())
        return std::nullopt;
    const double seconds = date->get<double>();
    // An infinite date would make the token's age minus infinity, and the token would count as
    // fresh for ever.
    if (!std::isfinite(seconds))
        return std::nullopt;
    return OpenDeviceJSONResponseObject{std::move(*token), seconds, std::move(*id)};
}

struct OpenDeviceManager::State : std::enable_shared_from_this<State> {
    const RestClient& client;
    const platform::DeviceIdentity& identity;
    platform::SecretStore& secrets;
    UserDefaults& defaults;
    const ChecksumKey& checksumKey;
    Clock& clock;
    Executor& home;

    // The references above are good only while the manager lives, and answers arrive on other threads:
    // they are used under this lock, and the manager's destructor clears `alive` under it.
    std::mutex lifeMutex;
    // Guarded by lifeMutex. Once false it stays false, even if a callback still holds the state
    // itself.
    bool alive = true;

    std::atomic<bool> registering{false};
    // Failed registrations since the last success; the retry waits the channel's back-off. The timer, the
    // random source and `registered` belong to `home`.
    std::atomic<int> failures{0};
    TimerPtr retryTimer;
    std::function<double()> unitRandom = makeUnitRandom();
    std::function<void()> registered;
    // Guards tokenData and storedToken. It is apart from lifeMutex, which is held for the whole of
    // a callback, so readers of the token do not wait for one. Where both are needed, lifeMutex is
    // taken first.
    mutable std::mutex mutex;
    std::optional<OpenDeviceJSONResponseObject> tokenData;
    std::optional<QString> storedToken;

    State(const RestClient& c, const platform::DeviceIdentity& i, platform::SecretStore& s, UserDefaults& d,
          const ChecksumKey& k, Clock& cl, Executor& h)
        : client(c), identity(i), secrets(s), defaults(d), checksumKey(k), clock(cl), home(h)
    {
    }

    // Runs `use` on the state while its manager lives.
    template <class Use>
    static void whileAlive(const std::weak_ptr<State>& weak, Use&& use)
    {
        // The strong pointer is declared before the lock and so released after it: the mutex still
        // exists when it is unlocked. `use` runs with lifeMutex held, which makes the destructor
        // wait for it; it must not enter whileAlive() again or destroy the manager, as the mutex
        // is not recursive.
        const auto state = weak.lock();
        if (!state)
            return;
        std::lock_guard lock(state->lifeMutex);
        if (state->alive)
            use(*state);
    }

    void finish() { registering.store(false); }

    // Starts one registration unless one is in flight.
    void start()
    {
        // A failed exchange writes the value it found into `idle`, hence the local variable. Of
        // two threads arriving together, one turns false into true and goes on; the other returns.
        bool idle = false;
        if (!registering.compare_exchange_strong(idle, true))
            return;
        LOG_INFO("Getting access token...");
        const auto url = serverUrl(ServerSettings(defaults), QStringLiteral("devices/register"));
        // Without a usable address the attempt ends here and no retry is scheduled; clearing the
        // flag lets a later call try again.
        if (!url) {
            logSettingErrorOnce(url.error);
            finish();
            return;
        }
        // A missing hardware address is sent as an empty text and a missing serial number as a
        // fixed placeholder, so neither stops the registration.
        const QString mac = identity.macAddress().value_or(QString());
        QString serial = identity.serialNumber();
        if (serial.isEmpty())
            serial = platform::unknownSerialNumber;
        std::weak_ptr<State> weak = shared_from_this();
        client.utilities().getPublicIPAddress([weak, url, mac, serial](std::optional<QString> publicIp) {
            whileAlive(weak, [&](State& state) { state.registerDevice(url, mac, serial, publicIp); });
        });
    }

    // A registration that reached no usable answer is tried again until one succeeds: without it the
    // device has no id and the live channel cannot open.
    void failed()
    {
        // The new count travels with the queued call: after two failures in a row, the third
        // passes 3 to the back-off. The flag is cleared before the retry is queued, since start()
        // would return at once if it were still set.
        const int count = ++failures;
        finish();
        std::weak_ptr<State> weak = shared_from_this();
        home.async([weak, count] { whileAlive(weak, [count](State& state) { state.scheduleRetry(count); }); });
    }

    void scheduleRetry(int count)
    {
        const TimeInterval wait = Backoff{}.delay(count, unitRandom());
        LOG_INFO(QStringLiteral("OpenDevice: registering again in %1 s....").arg(wait, 0, 'f', 1));
        std::weak_ptr<State> weak = shared_from_this();
        retryTimer = clock.schedule(wait, false, [weak] {
            const auto state = weak.lock();
            if (!state)
                return;
            {
                std::lock_guard lock(state->lifeMutex);
                // No failures on the count means a registration has succeeded since this timer was
                // set, so there is nothing left to retry.
                if (!state->alive || state->failures.load() == 0)
                    return;
            }
            // Outside the lock: the public-IP answer may come back on this very thread.
            state->start();
        });
    }

    void replyArrived(const std::optional<QByteArray>& body)
    {
        // No body and a body that does not decode are treated alike: both count as a failure and
        // lead to a retry.
        const auto reply = body ? OpenDeviceJSONResponseObject::decode(*body) : std::nullopt;
        if (!reply) {
            LOG_DEBUG(QStringLiteral("OpenDevice: error message is - ") + redact::redactedText(getErrorMessage(body)));
            failed();
            return;
        }
        redact::rememberSecret(reply->token);
        LOG_INFO("Retrieved open device token....");
        // The setting first: whoever sees the new id through the token data also finds it stored.
        defaults.setValue(kDeviceServerIdKey, reply->id);
        {
            // Both values change under one lock, so a reader that takes the lock sees either the
            // old pair or the new one.
            std::lock_guard lock(mutex);
            tokenData = reply;
            storedToken = reply->token;
        }
        failures.store(0);
        std::weak_ptr<State> weak = shared_from_this();
        // This callback may run on another thread, while the retry timer and the handler belong to
        // `home`. The token is copied into the queued call because `reply` ends with this method.
        home.async([weak, token = reply->token] {
            std::function<void()> announce;
            whileAlive(weak, [&token, &announce](State& state) {
                state.retryTimer.reset();
                state.secrets.write(kOpenDeviceIdKey, token.toUtf8(), [](bool ok, const QString& error) {
                    if (!ok)
                        LOG_WARNING(QStringLiteral("The device token could not be kept in the keychain: ") + error);
                });
                // Only copied here and called after whileAlive() has returned: a handler that led
                // back into whileAlive() with lifeMutex still held would block itself.
                announce = state.registered;
            });
            if (announce)
                announce();
        });
        // Cleared last, so that isRegistering() turns false only once tokenData() already gives
        // the new answer.
        finish();
    }

    void registerDevice(const Checked<QUrl>& url, const QString& mac, const QString& serial,
                        const std::optional<QString>& publicIp)
    {
        LOG_INFO("Registering this device with its hardware ids...");
        const auto key = checksumKey.value();
        if (!key) {
            logSettingErrorOnce(key.error);
            finish();
            return;
        }
        // The checksum is computed from the same two ids that are sent, so a change to one place
        // must be made in the other. An unknown public address goes into it as an empty text; the
        // look-up's failure does not stop the registration.
        const QVariantMap body{{QStringLiteral("device_token1"), mac},
                               {QStringLiteral("device_token2"), serial},
                               {QStringLiteral("checksum"), requestChecksum(mac, serial, publicIp.value_or(QString()), *key)},
                               {QStringLiteral("device_type"), QStringLiteral("Linux")}};
        std::weak_ptr<State> weak = shared_from_this();
        client.postRequestTo(
            url, Origin::background, body,
            [weak](std::optional<QByteArray> reply, std::optional<RestError>) {
                whileAlive(weak, [&reply](State& state) { state.replyArrived(reply); });
            },
            Delivery::MayRepeat, StoredToken::IfSignedIn);
    }
};

OpenDeviceManager::OpenDeviceManager(const RestClient& client, const platform::DeviceIdentity& identity,
                                     platform::SecretStore& secrets, UserDefaults& defaults,
                                     const ChecksumKey& checksumKey, Clock& clock, Executor& home)
    : m_state(std::make_shared<State>(client, identity, secrets, defaults, checksumKey, clock, home))
{
}

OpenDeviceManager::~OpenDeviceManager()
{
    // Taking the lock waits for a callback that is using the references; those that come later
    // find `alive` false and leave them alone.
    std::lock_guard lock(m_state->lifeMutex);
    m_state->alive = false;
    m_state->retryTimer.reset();
}

QString OpenDeviceManager::getOpenDeviceAccessToken()
{
    if (const auto current = tokenData()) {
        // The age is in minutes, from seconds. With a scale of 1 the limit is 1740 s: at 1739 s
        // the token is still handed out, at 1740 s it is not, because the comparison is strict.
        const double ageMinutes = (m_state->clock.now() - current->date) / 60.0;
        const double lifetime = kTokenLifetimeMinutes * ServerSettings(m_state->defaults).networkTimerScale();
        if (ageMinutes < lifetime)
            return current->token;
        LOG_INFO("Open device token expired, refreshing it...");
    } else {
        LOG_INFO("Getting open device access token...");
    }
    getOpenAccessToken();
    return QString();
}

void OpenDeviceManager::getOpenAccessToken() { m_state->start(); }

void OpenDeviceManager::setRegisteredHandler(std::function<void()> handler)
{
    m_state->registered = std::move(handler);
}

std::optional<OpenDeviceJSONResponseObject> OpenDeviceManager::tokenData() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->tokenData;
}

// The id has no age limit, unlike the token: one stored by an earlier run serves until this run
// has an answer of its own.
std::optional<QString> OpenDeviceManager::deviceId() const
{
    if (const auto current = tokenData())
        return current->id;
    const QString stored = m_state->defaults.string(kDeviceServerIdKey);
    return stored.isEmpty() ? std::nullopt : std::optional<QString>(stored);
}

std::optional<QString> OpenDeviceManager::storedDeviceToken() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->storedToken;
}

void OpenDeviceManager::loadStoredToken()
{
    std::weak_ptr<State> weak = m_state;
    // Takes `mutex` but not lifeMutex, as it touches the state's own values and none of the
    // borrowed references.
    m_state->secrets.read(kOpenDeviceIdKey, [weak](std::optional<QByteArray> secret, const QString& error) {
        const auto state = weak.lock();
        if (!state)
            return;
        if (!error.isEmpty()) {
            LOG_WARNING(QStringLiteral("The device token could not be read from the keychain: ") + error);
            return;
        }
        std::lock_guard lock(state->mutex);
        // A registration may have finished before this read does; its token is newer and must not
        // be replaced by the one from the keychain.
        if (!state->storedToken && secret && !secret->isEmpty()) {
            state->storedToken = QString::fromUtf8(*secret);
            redact::rememberSecret(*state->storedToken);
        }
    });
}

bool OpenDeviceManager::isRegistering() const { return m_state->registering.load(); }

}  // namespace velmora::server
