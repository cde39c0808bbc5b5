#pragma once
// The enumerations every part of the program shares, with their raw values. The catch-all case is
// spelled "Unkown" on purpose: stored rows and JSON hold exactly that text.
#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace velmora {

enum class StatsType { Activity, Focus, Productivity, Unkown };
enum class StatsLevel {
    Low, Medium, High, Unkown, High_75, High_50, High_25, High_Red, Level_Up, Level_Down, Inactive
};
enum class EventType {
    KeyDown, Left_MouseDown, Right_MouseDown, MouseMove, TaskChange, MouseExited, ScrollMove, Unkown
};
enum class WorkflowItemLevel { Top, Middle, Bottom, Unkown };
enum class WorkflowType { System, User };
enum class GraphType {
    ActiveTimeGraph, PointsGraph, ProductivityGraph, AnnotationLineGraph, MeetingLineGraph,
    IndividualWorkLineGraph, BeAvailableLineGraph, TimeNowLineGraph, TeamMeetingLineGraph,
    TeamIndividualWorkLineGraph, TeamBeAvailableLineGraph, Unkown
};
enum class TabIdentifier {
    StatsTabID, StoreTabID, SettingsTabID, UserProfileTabID, PersonalStatsTabID, UserRegistrationTabID,
    UserLoginTabID, TeamsTabID, WorkFlowTabID, Unkown
};
enum class MessageType { Info, Warning, Error };
enum class UserState { NoProfile, PendingActivation, Unauthorized, Authorized };

template <typename E>
struct EnumNames;  // raw texts in case order

template <> struct EnumNames<StatsType> {
    static constexpr std::array<std::string_view, 4> names{"Activity", "Focus", "Productivity", "Unkown"};
};
template <> struct EnumNames<EventType> {
    static constexpr std::array<std::string_view, 8> names{
        "KeyDown", "Left_MouseDown", "Right_MouseDown", "MouseMove", "TaskChange", "MouseExited",
        "ScrollMove", "Unkown"};
};
template <> struct EnumNames<WorkflowType> {
    static constexpr std::array<std::string_view, 2> names{"System", "User"};
};
template <> struct EnumNames<GraphType> {
    static constexpr std::array<std::string_view, 12> names{
        "ActiveTimeGraph", "PointsGraph", "ProductivityGraph", "AnnotationLineGraph", "MeetingLineGraph",
        "IndividualWorkLineGraph", "BeAvailableLineGraph", "TimeNowLineGraph", "TeamMeetingLineGraph",
        "TeamIndividualWorkLineGraph", "TeamBeAvailableLineGraph", "Unkown"};
};
template <> struct EnumNames<TabIdentifier> {
    static constexpr std::array<std::string_view, 10> names{
        "StatsTabID", "StoreTabID", "SettingsTabID", "UserProfileTabID", "PersonalStatsTabID",
        "UserRegistrationTabID", "UserLoginTabID", "TeamsTabID", "WorkFlowTabID", "Unkown"};
};
template <> struct EnumNames<MessageType> {
    static constexpr std::array<std::string_view, 3> names{"Info", "Warning", "Error"};
};
template <> struct EnumNames<UserState> {
    static constexpr std::array<std::string_view, 4> names{
        "NoProfile", "PendingActivation", "Unauthorized", "Authorized"};
};

// The raw text of a text enumeration.
template <typename E>
QString rawValue(E value)
{
    const auto& names = EnumNames<E>::names;
    const auto index = static_cast<std::size_t>(value);
    return index < names.size() ? QString::fromLatin1(names[index].data(), qsizetype(names[index].size()))
                                : QString();
}

// The case whose raw text equals `raw` exactly (case-sensitive), or none.
template <typename E>
std::optional<E> fromRawValue(const QString& raw)
{
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (raw == QLatin1String(names[i].data(), qsizetype(names[i].size())))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// Integer enumerations: the case number is the raw value.
inline int rawValue(StatsLevel level) { return static_cast<int>(level); }
inline int rawValue(WorkflowItemLevel level) { return static_cast<int>(level); }
std::optional<StatsLevel> statsLevelFromRaw(long long raw);
std::optional<WorkflowItemLevel> workflowItemLevelFromRaw(long long raw);

// Keyed JSON coding of scores: StatsType as its raw text, StatsLevel as its number. Decoding anything
// else (another text, other letter case, a number out of range) throws the JSON library's error, as every
// failed decode of a JSON model does.
template <typename Json>
void to_json(Json& json, StatsType type)
{
    json = rawValue(type).toStdString();
}
template <typename Json>
void from_json(const Json& json, StatsType& type)
{
    const auto parsed = json.is_string() ? fromRawValue<StatsType>(QString::fromStdString(json.template get<std::string>()))
                                         : std::nullopt;
    if (!parsed)
        throw Json::other_error::create(501, "not a StatsType: " + json.dump(), &json);
    type = *parsed;
}
template <typename Json>
void to_json(Json& json, StatsLevel level)
{
    json = rawValue(level);
}
template <typename Json>
void from_json(const Json& json, StatsLevel& level)
{
    const auto parsed = json.is_number_integer() ? statsLevelFromRaw(json.template get<long long>()) : std::nullopt;
    if (!parsed)
        throw Json::other_error::create(501, "not a StatsLevel: " + json.dump(), &json);
    level = *parsed;
}

// The level rule of every score: below 33 Low, below 66 Medium, else High.
StatsLevel levelForValue(double value);

}  // namespace velmora
