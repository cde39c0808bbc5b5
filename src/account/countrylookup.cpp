#include "account/countrylookup.h"

#include "account/accountports.h"
#include "account/sessionkeys.h"
#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "foundation/redact.h"
#include "foundation/userdefaults.h"
#include "foundation/velmorautils.h"
#include "server/requestertimezone.h"

#include <QTimeZone>

#include <algorithm>

namespace velmora {

namespace {
constexpr TimeInterval lookUpDelay = 2.0;
constexpr TimeInterval retryStep = 120.0;

// The text under `key` when the value is text; nothing otherwise.
std::optional<QString> textValue(const QVariantMap& map, const QString& key)
{
    const auto it = map.constFind(key);
    if (it == map.cend() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}
}  // namespace

CountryLookup::CountryLookup(Services services) : m_services(services) {}

CountryLookup::~CountryLookup()
{
    *m_alive = false;
    for (auto& timer : m_timers)
        timer->invalidate();
}

void CountryLookup::later(TimeInterval seconds, std::function<void()> work)
{
    std::erase_if(m_timers, [](const TimerPtr& timer) { return !timer->isValid(); });
    m_timers.push_back(m_services.clock.schedule(seconds, false, std::move(work)));
}

void CountryLookup::setupCountry()
{
    // Calls are not merged: each one looks the country up once.
    later(lookUpDelay, [this] { lookUp(); });
}

void CountryLookup::lookUp()
{
    std::weak_ptr<bool> alive = m_alive;
    m_services.server.getCountry([this, alive](std::optional<QVariantMap> answer) {
        m_services.mainQueue.async([this, alive, answer = std::move(answer)] {
            if (const auto still = alive.lock(); still && *still)
                handleAnswer(answer);
        });
    });
}

void CountryLookup::handleAnswer(const std::optional<QVariantMap>& answer)
{
    if (!answer) {
        LOG_ERROR("No data returned for the Country of the user....");
        return;
    }
    const QString previousCode =
        m_geoLocationData ? textValue(*m_geoLocationData, QStringLiteral("country_code")).value_or(QString()) : QString();
    m_geoLocationData = answer;

    // The code goes into a request path and the settings: anything but two letters counts as no code.
    const QString code = textValue(*answer, QStringLiteral("country_code")).value_or(QString());
    if (!VelmoraUtils::isCountryCode(code)) {
        scheduleRetry();
        return;
    }
    const QVariant zone = answer->value(QStringLiteral("timezone"));
    const QString zoneName = zone.typeId() == QMetaType::QVariantMap
                                 ? textValue(zone.toMap(), QStringLiteral("name")).value_or(QString())
                                 : QString();
    m_services.defaults.setValue(sessionkeys::countryCode, code);
    LOG_DEBUG(QStringLiteral("************************ CountryCode: %1 ************************").arg(code));
    m_services.notifications.post(notifications::DidLoadCountry);
    if (code == previousCode)
        return;
    sendUpdate(Place{code, zoneName});
}

void CountryLookup::signInBegan()
{
    if (!m_owedUpdate)
        return;
    LOG_INFO("The country and time zone the server has not taken yet go again with the new sign-in...");
    sendUpdate(*m_owedUpdate);
}

void CountryLookup::sendUpdate(const Place& place)
{
    // The offset is taken now, so a clock or zone change since the start is sent as it is.
    const QString offset = server::requesterTimeZone(m_services.clock.nowDateTime(), QTimeZone::systemTimeZone());
    LOG_INFO(QStringLiteral("User's country code changed, updating details at server. Country: %1 and offset: %2 and "
                            "timeZoneName is: %3...")
                 .arg(place.code, offset, place.zoneName));
    m_owedUpdate = place;
    const std::uint64_t update = ++m_lastUpdate;
    std::weak_ptr<bool> alive = m_alive;
    Executor* mainQueue = &m_services.mainQueue;
    m_services.server.updateUserDetails(
        QVariantMap{{QStringLiteral("country"), place.code},
                    {QStringLiteral("timezone"), offset},
                    {QStringLiteral("timezonename"), place.zoneName}},
        [this, alive, mainQueue, update](bool updated, QString message) {
            LOG_INFO(QStringLiteral("Country update response is - ") + redact::redactedText(message));
            mainQueue->async([this, alive, update, updated] {
                const auto still = alive.lock();
                if (still && *still && update == m_lastUpdate && updated)
                    m_owedUpdate.reset();
            });
        });
}

void CountryLookup::scheduleRetry()
{
    if (m_countryRetryCount >= maximumRetries) {
        LOG_ERROR(QStringLiteral("Still can't determine the country of the user after %1 tries, no more tries ")
                      .arg(m_countryRetryCount));
        return;
    }
    ++m_countryRetryCount;
    const TimeInterval delay = m_countryRetryCount * retryStep * m_services.timerScale;
    LOG_ERROR(QStringLiteral("Unable to determine the country of the user, it will be reloaded after %1 seconds....")
                  .arg(delay));
    later(delay, [this] {
        LOG_ERROR("##### Reloading country....#####");
        setupCountry();
    });
}

}  // namespace velmora
