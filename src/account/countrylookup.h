#pragma once
// The user's country and time zone: looked up from the public IP address 2 s after each call, stored as
// Country_Code, announced, and sent to the user's record on the server when the code changed. An update the
// server did not take (nobody was signed in, the sign-in ended or changed, the server said no) goes again, once,
// at the next sign-in; nothing of it is ever shown. An answer without a code is retried after 120 s times the
// retry number, at most five times in a run; a look-up that fails outright is not retried.
#include "foundation/clock.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {

class Executor;
class NotificationCenter;
class UserDefaults;
class UserServer;

class CountryLookup {
public:
    struct Services {
        Clock& clock;
        Executor& mainQueue;
        UserDefaults& defaults;
        NotificationCenter& notifications;
        UserServer& server;
        TimeInterval timerScale = 1.0;
    };
    static constexpr int maximumRetries = 5;

    explicit CountryLookup(Services services);
    ~CountryLookup();

    // Main thread.
    void setupCountry();
    // Main thread: a sign-in has just been stored.
    void signInBegan();
    const std::optional<QVariantMap>& geoLocationData() const { return m_geoLocationData; }
    int countryRetryCount() const { return m_countryRetryCount; }

private:
    void lookUp();
    void handleAnswer(const std::optional<QVariantMap>& answer);
    void scheduleRetry();
    struct Place {
        QString code;
        QString zoneName;
    };
    // Sent with the offset of now; owed until the server takes it.
    void sendUpdate(const Place& place);
    void later(TimeInterval seconds, std::function<void()> work);

    Services m_services;
    std::optional<QVariantMap> m_geoLocationData;
    int m_countryRetryCount = 0;
    std::optional<Place> m_owedUpdate;
    // The update last sent: only its outcome settles what is owed.
    std::uint64_t m_lastUpdate = 0;
    std::vector<TimerPtr> m_timers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace velmora
