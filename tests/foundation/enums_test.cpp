#include "foundation/enums.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace velmora;

TEST(Enums, catchAllCaseIsSpelledAsStored)
{
    EXPECT_EQ(fromRawValue<StatsType>("Unkown"), StatsType::Unkown);
    EXPECT_EQ(fromRawValue<EventType>("Unkown"), EventType::Unkown);
    EXPECT_EQ(fromRawValue<GraphType>("Unkown"), GraphType::Unkown);
    EXPECT_EQ(fromRawValue<TabIdentifier>("Unkown"), TabIdentifier::Unkown);
    for (const char* bad : {"Unknown", "", "keydown", "workFlowTabID"}) {
        EXPECT_EQ(fromRawValue<StatsType>(bad), std::nullopt) << bad;
        EXPECT_EQ(fromRawValue<EventType>(bad), std::nullopt) << bad;
        EXPECT_EQ(fromRawValue<TabIdentifier>(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(fromRawValue<TabIdentifier>("WorkFlowTabID"), TabIdentifier::WorkFlowTabID);
    EXPECT_EQ(fromRawValue<EventType>("ScrollMove"), EventType::ScrollMove);
    EXPECT_EQ(rawValue(WorkflowType::System), "System");
    EXPECT_EQ(rawValue(UserState::PendingActivation), "PendingActivation");
}

TEST(Enums, integerEnumerationsAcceptOnlyTheirRange)
{
    EXPECT_EQ(statsLevelFromRaw(10), StatsLevel::Inactive);
    EXPECT_EQ(statsLevelFromRaw(11), std::nullopt);
    EXPECT_EQ(statsLevelFromRaw(-1), std::nullopt);
    EXPECT_EQ(workflowItemLevelFromRaw(3), WorkflowItemLevel::Unkown);
    EXPECT_EQ(workflowItemLevelFromRaw(4), std::nullopt);
    EXPECT_EQ(rawValue(StatsLevel::High), 2);
}

TEST(Enums, levelEdges)
{
    EXPECT_EQ(levelForValue(32.99), StatsLevel::Low);
    EXPECT_EQ(levelForValue(33), StatsLevel::Medium);
    EXPECT_EQ(levelForValue(65.99), StatsLevel::Medium);
    EXPECT_EQ(levelForValue(66), StatsLevel::High);
}

TEST(Enums, scoresCodeAsTheirRawValuesInJson)
{
    EXPECT_EQ(nlohmann::json(StatsType::Focus), "Focus");
    EXPECT_EQ(nlohmann::ordered_json(StatsType::Unkown), "Unkown");
    EXPECT_EQ(nlohmann::json(StatsLevel::High), 2);
    EXPECT_EQ(nlohmann::json("Productivity").get<StatsType>(), StatsType::Productivity);
    EXPECT_EQ(nlohmann::json(10).get<StatsLevel>(), StatsLevel::Inactive);
    for (const auto& bad : {nlohmann::json("focus"), nlohmann::json("Unknown"), nlohmann::json(1)})
        EXPECT_THROW(bad.get<StatsType>(), nlohmann::json::exception) << bad.dump();
    for (const auto& bad : {nlohmann::json(11), nlohmann::json(-1), nlohmann::json("2"), nlohmann::json(2.5)})
        EXPECT_THROW(bad.get<StatsLevel>(), nlohmann::json::exception) << bad.dump();
}

TEST(Enums, scoreKindsAndLevelsKeyHashes)
{
    QHash<StatsType, int> latest{{StatsType::Focus, 1}};
    QSet<StatsLevel> seen{StatsLevel::High, StatsLevel::High};
    EXPECT_EQ(latest.value(StatsType::Focus), 1);
    EXPECT_EQ(seen.size(), 1);
}
