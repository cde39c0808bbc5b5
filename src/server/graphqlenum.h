#pragma once
// GraphQL enumerations: named cases with fixed, case-sensitive raw texts, plus an unknown case that carries
// any other text, so that a value the server adds later is read instead of failing the answer.
#include <QHash>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

// `Cases` gives an unscoped enum `Case` and `rawValues`, the texts of the cases in declared order.
template <typename Cases>
class GraphQLEnum : public Cases {
public:
    using Case = typename Cases::Case;

    GraphQLEnum(Case known) : m_case(known) {}  // NOLINT: a named case is an enumeration value
    // Exact comparison with the raw texts; any other text gives the unknown case carrying it.
    static GraphQLEnum fromRawValue(const QString& raw)
    {
        for (std::size_t i = 0; i < Cases::rawValues.size(); ++i) {
            if (raw == QLatin1String(Cases::rawValues[i].data(), qsizetype(Cases::rawValues[i].size())))
                return GraphQLEnum(static_cast<Case>(i));
        }
        GraphQLEnum unknown(static_cast<Case>(0));
        unknown.m_case.reset();
        unknown.m_unknownText = raw;
        return unknown;
    }
    // The named cases in declared order, without the unknown case.
    static std::vector<GraphQLEnum> allCases()
    {
        std::vector<GraphQLEnum> cases;
        for (std::size_t i = 0; i < Cases::rawValues.size(); ++i)
            cases.emplace_back(static_cast<Case>(i));
        return cases;
    }

    bool isUnknown() const { return !m_case.has_value(); }
    std::optional<Case> knownCase() const { return m_case; }
    QString rawValue() const
    {
        if (!m_case)
            return m_unknownText;
        const std::string_view raw = Cases::rawValues[static_cast<std::size_t>(*m_case)];
        return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
    }

    // An unknown value never equals a named case, even when it carries the same text.
    friend bool operator==(const GraphQLEnum& a, const GraphQLEnum& b)
    {
        return a.m_case == b.m_case && (a.m_case || a.m_unknownText == b.m_unknownText);
    }

private:
    std::optional<Case> m_case;
    QString m_unknownText;
};

template <typename Cases>
size_t qHash(const GraphQLEnum<Cases>& value, size_t seed = 0)
{
    return qHash(value.rawValue(), seed);
}

struct TeamPrivacyCases {
    enum Case { public_, private_ };
    static constexpr std::array<std::string_view, 2> rawValues{"public", "private"};
};
struct GoalTimeframeCases {
    enum Case { hour, day, week, month, year };
    static constexpr std::array<std::string_view, 5> rawValues{"Hour", "Day", "Week", "Month", "Year"};
};
struct MemberTypeCases {
    enum Case { admin, member, invited, owner };
    static constexpr std::array<std::string_view, 4> rawValues{"admin", "member", "invited", "owner"};
};

// The schema's names, kept as the server spells them.
using ENUM_TEAM_PRIVACY = GraphQLEnum<TeamPrivacyCases>;
using ENUM_COMPONENTSTATSGOALS_TIMEFRAME = GraphQLEnum<GoalTimeframeCases>;
using ENUM_MEMBER_TYPE = GraphQLEnum<MemberTypeCases>;

}  // namespace velmora

template <typename Cases>
struct std::hash<velmora::GraphQLEnum<Cases>> {
    size_t operator()(const velmora::GraphQLEnum<Cases>& value) const { return qHash(value.rawValue()); }
};
