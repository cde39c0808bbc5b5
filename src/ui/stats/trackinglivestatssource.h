#pragma once
#include "ui/stats/livestatssource.h"

#include <functional>

namespace velmora {

class ActivityTracking;
class Clock;
class DBManager;
class TeamPointsSaver;

// The program's live statistics: the tracker and calculator (absent until the start sequence made them)
// and today's rows of the database.
class TrackingLiveStatsSource final : public LiveStatsSource {
public:
    struct Services {
        std::function<ActivityTracking*()> tracking;
        std::function<DBManager&()> database;
        std::function<UserState()> userState;
        std::function<TeamPointsSaver*()> teamPoints;
        const Clock& clock;
    };
    explicit TrackingLiveStatsSource(Services services) : m_services(std::move(services)) {}

    StatsMap latestStats() override;
    std::optional<ActiveWorkflow> activeWorkflow() override;
    bool hasUserWorkflow() override;
    TodaysPoints todaysPoints() override;
    double todaysActiveMinutes() override;
    std::optional<double> lastCalculationTime() override;
    void completeTask(int bonusPoints) override;
    UserState userState() override { return m_services.userState ? m_services.userState() : UserState::NoProfile; }
    double now() override;

private:
    Services m_services;
};

}  // namespace velmora
