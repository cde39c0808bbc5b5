/*
 * Gathers a team's members page by page, and sorts, searches and counts them for display. begin
 * gives the first query and a new generation. The caller hands that number back with each page to
 * pageArrived, which merges the page and returns the next query until a page comes back short.
 */
#include "teams/teammemberpages.h"

#include "foundation/countednoun.h"
#include "server/serverfigures.h"

#include <QCollator>

#include <algorithm>

namespace velmora {

namespace {
const QString activeTimeOrder = QStringLiteral("weekActiveTime");

QString fullNameOf(const TeamMember& member)
{
    const auto user = member.user();
    return user ? user->fullname().value_or(QString()) : QString();
}
}  // namespace

TeamMembersByIdQuery TeamMemberPages::begin(const QString& teamId)
{
    // Raising the number makes pages still under way for the earlier load fail isCurrent, so they
    // cannot mix into the lists cleared below.
    ++m_generation;
    m_teamId = teamId;
    m_loading = true;
    m_members.clear();
    m_ids.clear();
    return TeamMembersByIdQuery(teamId, kMemberPageSize, std::nullopt, activeTimeOrder);
}

std::optional<TeamMembersByIdQuery> TeamMemberPages::pageArrived(int generation, const TeamMembersByIdQuery& query,
                                                                 const TeamMembersByIdQuery::Data& page)
{
    // A page that comes after pageFailed is dropped too, although its generation still matches.
    if (!isCurrent(generation) || !m_loading)
        return std::nullopt;
    const auto team = page.record();
    const auto entries = team ? team->members() : std::nullopt;
    std::size_t received = 0;
    if (entries) {
        // Null entries and repeats count as well, because the raw size tells whether more may
        // follow: 15 entries with one repeat add 14 members and still ask for the next page.
        received = entries->size();
        for (const auto& entry : *entries) {
            if (!entry)
                continue;
            if (!m_ids.contains(entry->id())) {
                m_ids.insert(entry->id());
                m_members.push_back(*entry);
            }
        }
    }
    sortByFullName(m_members);
    // A missing team or member list leaves `received` at 0 and so ends the load like a short page.
    if (received < std::size_t(kMemberPageSize)) {
        m_loading = false;
        return std::nullopt;
    }
    // The first query has no start, which reads as 0, so the next ones start at 15, 30 and so on.
    // A team of exactly 30 needs a third, empty page to finish.
    return TeamMembersByIdQuery(m_teamId, kMemberPageSize, query.start.value_or(0) + kMemberPageSize, activeTimeOrder);
}

void TeamMemberPages::pageFailed(int generation)
{
    if (isCurrent(generation))
        m_loading = false;
}

void sortByFullName(std::vector<TeamMember>& members)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(members.begin(), members.end(), [&](const TeamMember& a, const TeamMember& b) {
        return collator.compare(fullNameOf(a), fullNameOf(b)) < 0;
    });
}

std::vector<TeamMember> filterMembers(const std::vector<TeamMember>& members, const QString& text)
{
    if (text.isEmpty())
        return members;
    const QString needle = text.toLower();
    std::vector<TeamMember> matches;
    for (const auto& member : members) {
        if (fullNameOf(member).toLower().contains(needle))
            matches.push_back(member);
    }
    return matches;
}

QString memberCountText(std::optional<std::size_t> count)
{
    const auto known = count ? std::optional<qint64>(qint64(*count)) : std::nullopt;
    return figures::wholeText(known) + QLatin1Char(' ') + nounFor(known, QStringLiteral("member"), QStringLiteral("members"));
}

}  // namespace velmora
