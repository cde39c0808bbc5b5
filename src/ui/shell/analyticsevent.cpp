#include "ui/shell/analyticsevent.h"

namespace velmora {

QVariantMap AnalyticsEvent::dictionaryRepresenation() const
{
    QVariantMap dictionary;
    if (category)
        dictionary.insert(QStringLiteral("eventCategory"), *category);
    if (action)
        dictionary.insert(QStringLiteral("eventAction"), *action);
    if (label)
        dictionary.insert(QStringLiteral("eventLabel"), *label);
    if (value)
        dictionary.insert(QStringLiteral("eventValue"), *value);
    return dictionary;
}

AnalyticsEvent AnalyticsEvent::analyticsEventWithDictionary(const QVariantMap& dictionary)
{
    auto text = [&](const char* key) -> std::optional<QString> {
        const QVariant value = dictionary.value(QLatin1String(key));
        return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
    };
    AnalyticsEvent event{text("eventCategory"), text("eventAction"), text("eventLabel"), std::nullopt};
    const QVariant value = dictionary.value(QStringLiteral("eventValue"));
    if (value.isValid())
        event.value = value.toLongLong();
    return event;
}

}  // namespace velmora
