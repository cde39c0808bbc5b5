#pragma once
// The teams a user can join, as the find-and-join screen lists them: teams the server offers without
// those it counts "0" members, the ones the user already asked to join, and the name search, which
// applies to every list received.
#include "server/teamoperations.h"

#include <QSet>
#include <QString>

#include <vector>

namespace velmora {

struct JoinableTeam {
    QString id;
    QString name;
    bool isPrivate = false;
    QString memberCount;  // "7 members"; a team without a count reads "0 members"
};

class JoinableTeams {
public:
    enum class RowState { join, requestAccess, requestSent };

    void setTeams(const GetAllOtherTeamsToJoinQuery::Data& answer);
    void setTeams(std::vector<JoinableTeam> teams);
    void setRequested(const GetAlreadyRequestedTeamsQuery::Data& answer);
    void addRequested(const QString& teamId);
    // A new list of the teams already asked is on its way, or could not be had: until setRequested(), whether a
    // private team was asked is unknown, and asking it may ask it twice.
    void setRequestedUnknown() { m_requestedKnown = false; }
    bool requestedKnown() const { return m_requestedKnown; }
    void setSearch(const QString& text);

    int shownCount() const { return int(m_shown.size()); }
    const JoinableTeam& shown(int row) const { return m_teams[std::size_t(m_shown[std::size_t(row)])]; }
    RowState state(const JoinableTeam& team) const;
    const QString& search() const { return m_search; }

private:
    void filter();

    std::vector<JoinableTeam> m_teams;
    std::vector<int> m_shown;
    QSet<QString> m_requested;
    bool m_requestedKnown = false;
    QString m_search;
};

}  // namespace velmora
