/*
 * Keeps the received teams whole and shows them through `m_shown`, a list of indexes into
 * `m_teams` that filter() rebuilds whenever the teams or the search change. The teams already
 * asked are a separate set that state() reads for each row, so adding one needs no new filtering.
 */
#include "teams/joinableteams.h"

#include "foundation/countednoun.h"
#include "server/serverfigures.h"

namespace velmora {

void JoinableTeams::setTeams(const GetAllOtherTeamsToJoinQuery::Data& answer)
{
    std::vector<JoinableTeam> teams;
    if (const auto list = answer.records()) {
        teams.reserve(list->size());
        for (const auto& team : *list) {
            if (!team || team->id().isEmpty())
                continue;
            const auto count = team->noOfMembers();
            // Only the exact text "0" drops a team; one with no count at all stays and reads "0
            // members".
            if (count && *count == QLatin1String("0"))
                continue;
            const auto privacy = team->privacy();
            const auto members = count ? figures::readText(figures::Kind::count, count).whole() : qint64(0);
            teams.push_back({team->id(), team->name(), privacy && privacy->rawValue() == QLatin1String("private"),
                             figures::wholeText(members) + QLatin1Char(' ') +
                                 nounFor(members, QStringLiteral("member"), QStringLiteral("members"))});
        }
    }
    setTeams(std::move(teams));
}

void JoinableTeams::setTeams(std::vector<JoinableTeam> teams)
{
    // filter() must follow at once: until then the old indexes may point past the end of the new
    // list.
    m_teams = std::move(teams);
    filter();
}

void JoinableTeams::setRequested(const GetAlreadyRequestedTeamsQuery::Data& answer)
{
    m_requestedKnown = true;
    // The answer replaces the whole set, ids from addRequested() included. An answer without a
    // list leaves it empty, yet counts as known.
    m_requested.clear();
    if (const auto list = answer.records()) {
        for (const auto& request : *list) {
            if (request && request->team())
                m_requested.insert(request->team()->id());
        }
    }
}

void JoinableTeams::addRequested(const QString& teamId) { m_requested.insert(teamId); }

void JoinableTeams::setSearch(const QString& text)
{
    m_search = text;
    filter();
}

JoinableTeams::RowState JoinableTeams::state(const JoinableTeam& team) const
{
    // A sent request outranks privacy, so it shows for public teams too.
    if (m_requested.contains(team.id))
        return RowState::requestSent;
    return team.isPrivate ? RowState::requestAccess : RowState::join;
}

void JoinableTeams::filter()
{
    m_shown.clear();
    m_shown.reserve(m_teams.size());
    for (std::size_t i = 0; i < m_teams.size(); ++i) {
        if (m_search.isEmpty() || m_teams[i].name.contains(m_search, Qt::CaseInsensitive))
            m_shown.push_back(int(i));
    }
}

}  // namespace velmora
