#pragma once
// The latest scores kept in the standard user defaults, so that a restart within ten minutes goes on
// from them.
#include "tracking/productivitydata.h"

#include <QString>
#include <QVariantMap>

namespace velmora {

class UserDefaults;

namespace laststats {
inline const QString ProductivityKey = QStringLiteral("LAST_CALCULATED_PRODUCTIVITY");
inline const QString ActivityKey = QStringLiteral("LAST_CALCULATED_ACTIVITY");
inline const QString FocusKey = QStringLiteral("LAST_CALCULATED_FOCUS");
inline const QString TimeIntervalKey = QStringLiteral("LAST_CALCULATED_TIME_INTERVAL");
}  // namespace laststats

// Stores the record's JSON as a data value under `key`; a record JSON cannot hold leaves the key as it was.
void setLastCalculatedStatsFor(UserDefaults& defaults, const ProductivityData& data, const QString& key);
// The same into a set of values written together; false (and logged) when the record cannot be encoded.
bool addLastCalculatedStatsTo(QVariantMap& values, const ProductivityData& data, const QString& key);
// The record stored under `key`, or nothing when there is none or it does not decode.
std::optional<ProductivityData> getLastCalculatedStatsFor(const UserDefaults& defaults, const QString& key);
// Removes the three records and the time.
void clearLastCalculatedStatsFromDefaults(UserDefaults& defaults);

}  // namespace velmora
