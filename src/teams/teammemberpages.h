#pragma once
// A team's members for the members screen: read page after page (15 at a time, ordered by the week's active
// time) until a short page, each membership once, then sorted by full name; and the search over them.
#include "server/teamoperations.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace velmora {

using TeamMember = TeamWithMembers::Member;

inline constexpr int kMemberPageSize = 15;

class TeamMemberPages {
public:
    // Starts a new load of the team's members; earlier loads' pages are ignored from now on.
    TeamMembersByIdQuery begin(const QString& teamId);
    // The load a page belongs to: pass it back with the page.
    int generation() const { return m_generation; }
    bool isLoading() const { return m_loading; }

    // Merges the page asked with `query`; answers the next query while the pages are full. Nothing when the
    // load is complete or the page belongs to an earlier load (see isCurrent).
    std::optional<TeamMembersByIdQuery> pageArrived(int generation, const TeamMembersByIdQuery& query,
                                                    const TeamMembersByIdQuery::Data& page);
    // A failed page ends the load.
    void pageFailed(int generation);
    bool isCurrent(int generation) const { return generation == m_generation; }

    // The members gathered by the current load, sorted by full name.
    const std::vector<TeamMember>& members() const { return m_members; }

private:
    QString m_teamId;
    int m_generation = 0;
    bool m_loading = false;
    std::vector<TeamMember> m_members;
    QSet<QString> m_ids;
};

// Stable: members with equal names keep their order. Localized and without regard to case.
void sortByFullName(std::vector<TeamMember>& members);
// The members whose full name contains `text`, without regard to case, in their order; all for an empty text.
std::vector<TeamMember> filterMembers(const std::vector<TeamMember>& members, const QString& text);
// "12 members", "1 member"; "— members" while the count is unknown.
QString memberCountText(std::optional<std::size_t> count);

}  // namespace velmora
