#pragma once
#include <QString>
#include <QVariantMap>
#include <optional>

namespace velmora {

// One usage event of the measurement protocol.
struct AnalyticsEvent {
    std::optional<QString> category;
    std::optional<QString> action;
    std::optional<QString> label;
    std::optional<qint64> value;

    // The stored form, under "eventCategory", "eventAction", "eventLabel" and "eventValue".
    QVariantMap dictionaryRepresenation() const;
    static AnalyticsEvent analyticsEventWithDictionary(const QVariantMap& dictionary);
};

}  // namespace velmora
