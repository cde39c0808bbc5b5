#pragma once
// Puts the statistics screens in the master window's tabs: the live statistics popover and the personal
// weekly statistics screen.
#include "foundation/enums.h"

#include <functional>

class QWidget;

namespace velmora {

class ActivityTracking;
class Clock;
class DBManager;
class MasterViewController;
class ScreenFactories;
class TeamPointsSaver;
class UserDefaults;

struct StatsScreenServices {
    // Each is asked when needed: the screens are made before the start sequence opens the database and
    // starts tracking, and the tracking is absent until then.
    std::function<ActivityTracking*()> tracking;
    std::function<DBManager&()> database;
    std::function<UserState()> userState;
    std::function<MasterViewController*()> master;
    std::function<void(StatsLevel)> showStatusLevel;
    std::function<TeamPointsSaver*()> teamPoints = [] { return nullptr; };
    UserDefaults& defaults;
    Clock& clock;
    // Opens the feedback window (the popover offers it after some completed workflows).
    std::function<void(QWidget* sender)> sendDebugLog = [](QWidget*) {};
};

void registerStatsScreens(ScreenFactories& factories, StatsScreenServices services);

}  // namespace velmora
