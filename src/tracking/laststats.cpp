#include "tracking/laststats.h"

#include "foundation/log.h"
#include "foundation/userdefaults.h"

namespace velmora {

bool addLastCalculatedStatsTo(QVariantMap& values, const ProductivityData& data, const QString& key)
{
    const auto json = data.toJson();
    if (!json) {
        LOG_ERROR(QStringLiteral("Unable to save productivity details to defaults for key ") + key);
        return false;
    }
    values.insert(key, *json);
    return true;
}

void setLastCalculatedStatsFor(UserDefaults& defaults, const ProductivityData& data, const QString& key)
{
    QVariantMap values;
    if (addLastCalculatedStatsTo(values, data, key))
        defaults.setValues(values);
}

std::optional<ProductivityData> getLastCalculatedStatsFor(const UserDefaults& defaults, const QString& key)
{
    const QVariant stored = defaults.value(key);
    if (!stored.isValid() || stored.typeId() != QMetaType::QByteArray) {
        LOG_DEBUG("No productivity details found...");
        return std::nullopt;
    }
    auto data = ProductivityData::fromJson(stored.toByteArray());
    if (data)
        LOG_INFO(QStringLiteral("Loaded %1 from defaults - %2").arg(key).arg(data->statsValue));
    return data;
}

void clearLastCalculatedStatsFromDefaults(UserDefaults& defaults)
{
    defaults.setValues({{laststats::ProductivityKey, QVariant()},
                        {laststats::ActivityKey, QVariant()},
                        {laststats::FocusKey, QVariant()},
                        {laststats::TimeIntervalKey, QVariant()}});
}

}  // namespace velmora
