#include "tracking/laststats.h"

#include "foundation/userdefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace velmora;

TEST(ProductivityDataJson, roundTripsEveryLevel)
{
    for (int raw = 0; raw <= 10; ++raw) {
        ProductivityData data;
        data.statsType = StatsType::Focus;
        data.statsValue = 42.5;
        data.statsLevel = *statsLevelFromRaw(raw);
        data.statsMessage = QStringLiteral("hi");
        data.isItPositiveTrend = true;
        const auto json = data.toJson();
        ASSERT_TRUE(json);
        EXPECT_FALSE(json->contains(' '));
        EXPECT_EQ(ProductivityData::fromJson(*json), data) << raw;
    }
}

TEST(ProductivityDataJson, readsAndRejects)
{
    struct Case { const char* json; bool readable; std::optional<StatsType> type; };
    const Case cases[] = {
        {R"({"statsValue":1,"statsLevel":0,"statsMessage":"","isItPositiveTrend":false})", true, std::nullopt},
        {R"({"statsType":null,"statsValue":1,"statsLevel":0,"statsMessage":"","isItPositiveTrend":false})", true,
         std::nullopt},
        {R"({"statsType":"Activity","statsValue":1.5,"statsLevel":2,"statsMessage":"","isItPositiveTrend":true,
             "extra":7})", true, StatsType::Activity},
        {R"({"statsType":"Activity","statsValue":1,"statsLevel":11,"statsMessage":"","isItPositiveTrend":true})",
         false, std::nullopt},
        {R"({"statsType":"Mood","statsValue":1,"statsLevel":1,"statsMessage":"","isItPositiveTrend":true})", false,
         std::nullopt},
        {R"({"statsType":"Focus","statsValue":"1","statsLevel":1,"statsMessage":"","isItPositiveTrend":true})",
         false, std::nullopt},
        {R"({"statsType":"Focus","statsValue":1,"statsLevel":1.5,"statsMessage":"","isItPositiveTrend":true})",
         false, std::nullopt},
        {R"({"statsType":"Focus","statsValue":1,"statsLevel":1,"isItPositiveTrend":true})", false, std::nullopt},
        {R"([1,2])", false, std::nullopt},
        {"not json", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto data = ProductivityData::fromJson(QByteArray(c.json));
        EXPECT_EQ(data.has_value(), c.readable) << c.json;
        if (data) {
            EXPECT_EQ(data->statsType, c.type) << c.json;
        }
    }
}

TEST(LastStats, storedAsDataAndClearedTogether)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("d.conf")));
    const auto focus = ProductivityData::make(StatsType::Focus, 50, true);
    setLastCalculatedStatsFor(defaults, focus, laststats::FocusKey);
    EXPECT_EQ(defaults.value(laststats::FocusKey).typeId(), QMetaType::QByteArray);
    EXPECT_EQ(getLastCalculatedStatsFor(defaults, laststats::FocusKey), focus);

    // A value JSON cannot hold leaves the stored one.
    auto broken = focus;
    broken.statsValue = std::numeric_limits<double>::quiet_NaN();
    setLastCalculatedStatsFor(defaults, broken, laststats::FocusKey);
    EXPECT_EQ(getLastCalculatedStatsFor(defaults, laststats::FocusKey), focus);

    // Text instead of data is not read.
    defaults.setValue(laststats::ActivityKey, QString::fromUtf8(*focus.toJson()));
    EXPECT_FALSE(getLastCalculatedStatsFor(defaults, laststats::ActivityKey));

    defaults.setValue(laststats::TimeIntervalKey, 5.0);
    clearLastCalculatedStatsFromDefaults(defaults);
    for (const QString& key : {laststats::ProductivityKey, laststats::ActivityKey, laststats::FocusKey,
                               laststats::TimeIntervalKey})
        EXPECT_FALSE(defaults.contains(key)) << key.toStdString();
}
