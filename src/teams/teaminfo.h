#pragma once
// The signed-in user's memberships, team id -> membership id, kept in the user defaults under "TeamInfo"
// as a JSON object of strings. The team list writes it; statistics, ranked pages and team points read it.
#include <QString>

#include <map>
#include <optional>

namespace velmora {

class UserDefaults;

using TeamMemberships = std::map<QString, QString>;

class TeamInfo {
public:
    // Absent: an empty map. Anything but a JSON object whose values are all strings: nothing (and a warning).
    static std::optional<TeamMemberships> load(const UserDefaults& defaults);
    // Replaces whatever was stored.
    static void save(UserDefaults& defaults, const TeamMemberships& memberships);
    static void remove(UserDefaults& defaults);
};

}  // namespace velmora
