/*
 * Declares typed records over GraphQLRecord, the variables of the queries, and the aliases that
 * bind both to a document. Reading goes from a typed getter through a field name to the base
 * class, and setters convert with toJson before storing under the same name. For a query, a
 * variables struct supplies the JSON to send, a cache key function turns the same struct into a
 * key, and the last argument of the GraphQLQuery alias gives the result type. Field names are
 * plain strings that must match the selection() tables and the documents, and a misspelt one still
 * compiles.
 */
#pragma once
// The five read-only team queries: the variables each sends, the records its answer is read into (exactly
// the fields it selects), and the query itself as a GraphQLQuery of its document.
#include "server/graphqlquery.h"
#include "server/graphqlrecord.h"
#include "server/teamdocuments.h"

#include <QString>

#include <optional>
#include <vector>

namespace velmora {

// A team of the user's (GetTeams), with its goals and the user's own membership in it.
class UserTeam : public GraphQLRecord {
public:
    // Declared ahead because the constructor and the list accessors below name these classes,
    // while their definitions, which follow this class, need UserTeam to exist first.
    class Goal;
    class Member;
    using GraphQLRecord::GraphQLRecord;
    // Required values come first; the rest may be left out from the right. To pass goals, for
    // example, the four optional values before it must be given too, with std::nullopt for those
    // not known.
    UserTeam(const QString& id, const QString& name, const std::optional<ENUM_TEAM_PRIVACY>& privacy = std::nullopt,
             const std::optional<QString>& bio = std::nullopt, const std::optional<QString>& noOfMembers = std::nullopt,
             std::optional<bool> usersCanInvite = std::nullopt, const RecordList<Goal>& goals = std::nullopt,
             const RecordList<Member>& members = std::nullopt);
    // Static, so an enclosing table can link to it without having a record.
    static const GraphQLSelection& selection();

    // A missing id comes back as a null QString, for which isEmpty() is true, and not as an error.
    // Code that uses the id as a key should expect that value.
    QString id() const { return text("id").value_or(QString()); }
    void setId(const QString& value) { set("id", toJson(value)); }
    QString name() const { return text("name").value_or(QString()); }
    void setName(const QString& value) { set("name", toJson(value)); }
    // The enum type named here has to belong to the case list given for the field in selection(),
    // TeamPrivacyCases in this case.
    std::optional<ENUM_TEAM_PRIVACY> privacy() const { return enumeration<ENUM_TEAM_PRIVACY>("privacy"); }
    void setPrivacy(const std::optional<ENUM_TEAM_PRIVACY>& value) { set("privacy", toJson(value)); }
    std::optional<QString> bio() const { return text("bio"); }
    void setBio(const std::optional<QString>& value) { set("bio", toJson(value)); }
    // The count is text, as the table declares it, so it must be converted before any arithmetic
    // or numeric comparison.
    std::optional<QString> noOfMembers() const { return text("noOfMembers"); }
    void setNoOfMembers(const std::optional<QString>& value) { set("noOfMembers", toJson(value)); }
    // Has three states: true, false and absent. Using the returned optional directly as a
    // condition tests whether a value is present, so an explicit false would count as true;
    // compare with true or use value_or(false).
    std::optional<bool> usersCanInvite() const { return boolean("usersCanInvite"); }
    void setUsersCanInvite(std::optional<bool> value) { set("usersCanInvite", toJson(value)); }
    RecordList<Goal> goals() const;
    void setGoals(const RecordList<Goal>& value);
    // For a team from GetTeams this holds the user's own entry and not the whole team, so its size
    // is no head count; noOfMembers is the field for that.
    RecordList<Member> members() const;
    void setMembers(const RecordList<Member>& value);
};

// Defined outside UserTeam, which lets it derive from GraphQLRecord after the outer class is
// complete.
class UserTeam::Goal : public GraphQLRecord {
public:
    using GraphQLRecord::GraphQLRecord;
    // With both values defaulted this also serves as the default constructor. explicit stops a
    // bare timeframe from turning into a Goal unnoticed.
    explicit Goal(const std::optional<ENUM_COMPONENTSTATSGOALS_TIMEFRAME>& timeframe = std::nullopt,
                  const std::optional<QString>& target = std::nullopt);
    static const GraphQLSelection& selection();
    std::optional<ENUM_COMPONENTSTATSGOALS_TIMEFRAME> timeframe() const
    {
        return enumeration<ENUM_COMPONENTSTATSGOALS_TIMEFRAME>("timeframe");
    }
    void setTimeframe(const std::optional<ENUM_COMPONENTSTATSGOALS_TIMEFRAME>& value) { set("timeframe", toJson(value)); }
    std::optional<QString> target() const { return text("target"); }
    void setTarget(const std::optional<QString>& value) { set("target", toJson(value)); }
};

// Not interchangeable with TeamWithMembers::Member. Both stand for the GraphQL type "Member", but
// they are unrelated C++ classes with different fields, and this one has no week figures or user.
class UserTeam::Member : public GraphQLRecord {
public:
    using GraphQLRecord::GraphQLRecord;
    explicit Member(const QString& id, const std::optional<ENUM_MEMBER_TYPE>& type = std::nullopt);
    static const GraphQLSelection& selection();
    QString id() const { return text("id").value_or(QString()); }
    void setId(const QString& value) { set("id", toJson(value)); }
    // isUserOwnerOrAdmin reads this value and takes an absent type as neither owner nor admin.
    std::optional<ENUM_MEMBER_TYPE> type() const { return enumeration<ENUM_MEMBER_TYPE>("type"); }
    void setType(const std::optional<ENUM_MEMBER_TYPE>& value) { set("type", toJson(value)); }
};

// An uploaded file as selected: its address only.
class SelectedUploadFile : public GraphQLRecord {
public:
    using GraphQLRecord::GraphQLRecord;
    // The address is required here, unlike the picture that holds it, which is optional in
    // SelectedUser.
    explicit SelectedUploadFile(const QString& url) : GraphQLRecord("UploadFile", {{"url", toJson(url)}}) {}
    static const GraphQLSelection& selection();
    QString url() const { return text("url").value_or(QString()); }
    void setUrl(const QString& value) { set("url", toJson(value)); }
};

// A user as the member and request queries select it: id, name and picture.
class SelectedUser : public GraphQLRecord {
public:
    using Profileimage = SelectedUploadFile;
    using GraphQLRecord::GraphQLRecord;
    // explicit matters because the later parameters have defaults: without it a plain QString
    // could be converted to a user implicitly.
    explicit SelectedUser(const QString& id, const std::optional<QString>& fullname = std::nullopt,
                          const std::optional<Profileimage>& profileimage = std::nullopt);
    static const GraphQLSelection& selection();
    QString id() const { return text("id").value_or(QString()); }
    void setId(const QString& value) { set("id", toJson(value)); }
    std::optional<QString> fullname() const { return text("fullname"); }
    void setFullname(const std::optional<QString>& value) { set("fullname", toJson(value)); }
    // Two things can be missing, the picture record and, inside it, the address. The first shows
    // as an empty optional, the second as a null QString from url().
    std::optional<Profileimage> profileimage() const { return object<Profileimage>("profileimage"); }
    void setProfileimage(const std::optional<Profileimage>& value) { set("profileimage", toJson(value)); }
};

// A team selected by its identifier alone.
class SelectedTeamId : public GraphQLRecord {
public:
    using GraphQLRecord::GraphQLRecord;
    explicit SelectedTeamId(const QString& id) : GraphQLRecord("Team", {{"id", toJson(id)}}) {}
    static const GraphQLSelection& selection();
    QString id() const { return text("id").value_or(QString()); }
    void setId(const QString& value) { set("id", toJson(value)); }
};

// A team with one page of its members and their week figures (TeamMembersByID).
class TeamWithMembers : public GraphQLRecord {
public:
    // Declared ahead for the same reason as in UserTeam: the page of members is named before the
    // entry class is defined.
    class Member;
    using GraphQLRecord::GraphQLRecord;
    explicit TeamWithMembers(const QString& id, const RecordList<Member>& members = std::nullopt);
    static const GraphQLSelection& selection();
    QString id() const { return text("id").value_or(QString()); }
    void setId(const QString& value) { set("id", toJson(value)); }
    // How many entries come back depends on the limit and start sent with the query, so a short
    // list doesn't mean a small team.
    RecordList<Member> members() const;
    void setMembers(const RecordList<Member>& value);
};

class TeamWithMembers::Member : public GraphQLRecord {
public:
    using User = SelectedUser;
    using GraphQLRecord::GraphQLRecord;
    // Follows the order of the fields in the document. weekPoints and weekActiveTime are both text
    // and next to each other, as are the two pending flags, so swapped arguments compile without
    // complaint.
    explicit Member(const QString& id, const std::optional<ENUM_MEMBER_TYPE>& type = std::nullopt,
                    const std::optional<QString>& weekPoints = std::nullopt,
                    const std::optional<QString>& weekActiveTime = std::nullopt,
                    std::optional<double> weekProductivity = std::nullopt,
                    std::optional<bool> isAdminPendingRequest = std::nullopt,
                    std::optional<bool> isOwnerPendingRequest = std::nullopt,
                    const std::optional<User>& user = std::nullopt);
    static const GraphQLSelection& selection();
    QString id() const { return text("id").value_or(QString()); }
    void setId(const QString& value) { set("id", toJson(value)); }
    std::optional<ENUM_MEMBER_TYPE> type() const { return enumeration<ENUM_MEMBER_TYPE>("type"); }
    void setType(const std::optional<ENUM_MEMBER_TYPE>& value) { set("type", toJson(value)); }
    // Text, not a number. Sorting on it as it stands would put "10" before "9".
    std::optional<QString> weekPoints() const { return text("weekPoints"); }
    void setWeekPoints(const std::optional<QString>& value) { set("weekPoints", toJson(value)); }
    std::optional<QString> weekActiveTime() const { return text("weekActiveTime"); }
    void setWeekActiveTime(const std::optional<QString>& value) { set("weekActiveTime", toJson(value)); }
    // An absent figure and a figure of 0 are different results; value_or(0) would merge them.
    std::optional<double> weekProductivity() const { return number("weekProductivity"); }
    void setWeekProductivity(std::optional<double> value) { set("weekProductivity", toJson(value)); }
    std::optional<bool> isAdminPendingRequest() const { return boolean("isAdminPendingRequest"); }
    void setIsAdminPendingRequest(std::optional<bool> value) { set("isAdminPendingRequest", toJson(value)); }
    std::optional<bool> isOwnerPendingRequest() const { return boolean("isOwnerPendingRequest"); }
    void setIsOwnerPendingRequest(std::optional<bool> value) { set("isOwnerPendingRequest", toJson(value)); }
    // Defined in teamoperations.cpp beside the member's constructor and table. The result is empty
    // when there is no user to show, so check it before reading the name or picture.
    std::optional<User> user() const;
    void setUser(const std::optional<User>& value);
};

// A team the user is not in, offered for joining (GetAllOtherTeamsToJoin).
class TeamToJoin : public GraphQLRecord {
public:
    using GraphQLRecord::GraphQLRecord;
    // Matches UserTeam's constructor up to noOfMembers, then takes invited, a text, before
    // usersCanInvite.
    TeamToJoin(const QString& id, const QString& name, const std::optional<ENUM_TEAM_PRIVACY>& privacy = std::nullopt,
               const std::optional<QString>& bio = std::nullopt, const std::optional<QString>& noOfMembers = std::nullopt,
               const std::optional<QString>& invited = std::nullopt, std::optional<bool> usersCanInvite = std::nullopt);
    static const GraphQLSelection& selection();
    QString id() const { return text("id").value_or(QString()); }
    void setId(const QString& value) { set("id", toJson(value)); }
    QString name() const { return text("name").value_or(QString()); }
    void setName(const QString& value) { set("name", toJson(value)); }
    std::optional<ENUM_TEAM_PRIVACY> privacy() const { return enumeration<ENUM_TEAM_PRIVACY>("privacy"); }
    void setPrivacy(const std::optional<ENUM_TEAM_PRIVACY>& value) { set("privacy", toJson(value)); }
    std::optional<QString> bio() const { return text("bio"); }
    void setBio(const std::optional<QString>& value) { set("bio", toJson(value)); }
    std::optional<QString> noOfMembers() const { return text("noOfMembers"); }
    void setNoOfMembers(const std::optional<QString>& value) { set("noOfMembers", toJson(value)); }
    // Text as well, even though the name reads like a flag: a present value says nothing about yes
    // or no by itself.
    std::optional<QString> invited() const { return text("invited"); }
    void setInvited(const std::optional<QString>& value) { set("invited", toJson(value)); }
    std::optional<bool> usersCanInvite() const { return boolean("usersCanInvite"); }
    void setUsersCanInvite(std::optional<bool> value) { set("usersCanInvite", toJson(value)); }
};

// A request of one kind in one team addressed to the user (GetPendingRequestTo).
class ReceivedMemberRequest : public GraphQLRecord {
public:
    // A separate type with SelectedUser's fields. The using line passes on SelectedUser's
    // constructors, and with them those it takes over from GraphQLRecord, so nothing has to be
    // repeated here.
    class RequestedBy : public SelectedUser {
    public:
        using SelectedUser::SelectedUser;
    };
    using Team = SelectedTeamId;
    using GraphQLRecord::GraphQLRecord;
    // Takes a RequestedBy and not any SelectedUser, since a base object doesn't convert to the
    // derived class by itself.
    explicit ReceivedMemberRequest(const QString& id, const std::optional<RequestedBy>& requestedBy = std::nullopt,
                                   const std::optional<Team>& team = std::nullopt);
    static const GraphQLSelection& selection();
    QString id() const { return text("id").value_or(QString()); }
    void setId(const QString& value) { set("id", toJson(value)); }
    std::optional<RequestedBy> requestedBy() const { return object<RequestedBy>("requestedBy"); }
    void setRequestedBy(const std::optional<RequestedBy>& value) { set("requestedBy", toJson(value)); }
    // Carries the id alone; a team's name or privacy has to come from one of the team queries.
    std::optional<Team> team() const { return object<Team>("team"); }
    void setTeam(const std::optional<Team>& value) { set("team", toJson(value)); }
};

// A request the user has made (GetAlreadyRequestedTeams).
class SentMemberRequest : public GraphQLRecord {
public:
    using Team = SelectedTeamId;
    using GraphQLRecord::GraphQLRecord;
    explicit SentMemberRequest(const QString& id, const std::optional<Team>& team = std::nullopt);
    static const GraphQLSelection& selection();
    QString id() const { return text("id").value_or(QString()); }
    void setId(const QString& value) { set("id", toJson(value)); }
    // Compare this id with TeamToJoin::id() to find out whether a listed team has already been
    // asked.
    std::optional<Team> team() const { return object<Team>("team"); }
    void setTeam(const std::optional<Team>& value) { set("team", toJson(value)); }
};

// The variables of the queries about one user.
struct UserVariables {
    // The parameter has the member's name. Inside the parentheses it means the parameter, which is
    // moved from, so a constructor body should not read it afterwards.
    explicit UserVariables(QString userID) : userID(std::move(userID)) {}
    QString userID;
    Json variables() const;
};

// Selects a team and one page of its members. Both variables() and the cache key are computed from
// the current field values, so a change to a field alters both.
struct TeamMembersVariables {
    explicit TeamMembersVariables(QString teamID, std::optional<int> limit = std::nullopt,
                                  std::optional<int> start = std::nullopt,
                                  std::optional<QString> orderByFieldName = std::nullopt)
        : teamID(std::move(teamID)), limit(limit), start(start), orderByFieldName(std::move(orderByFieldName))
    {
    }
    QString teamID;
    // Unset and 0 are distinct: unset is sent as null, 0 as the number 0. Nothing here checks for
    // negative values.
    std::optional<int> limit;
    std::optional<int> start;
    // Sent under this name but used by the document as the argument sort, which is also the name
    // in the cache key.
    std::optional<QString> orderByFieldName;
    Json variables() const;
};

struct PendingRequestVariables {
    // Three QString parameters in a row: swapped arguments compile and simply ask for something
    // else. The order is user, team, type, as in the document's header.
    PendingRequestVariables(QString userID, QString teamID, QString type)
        : userID(std::move(userID)), teamID(std::move(teamID)), type(std::move(type))
    {
    }
    QString userID;
    QString teamID;
    QString type;
    Json variables() const;
};

namespace teamqueries {

// These functions are declared before the constants because the constants store their addresses.
QString getTeamsCacheKey(const UserVariables& variables);
QString teamMembersByIdCacheKey(const TeamMembersVariables& variables);
QString getAllOtherTeamsToJoinCacheKey(const UserVariables& variables);
QString getPendingRequestToCacheKey(const PendingRequestVariables& variables);
QString getAlreadyRequestedTeamsCacheKey(const UserVariables& variables);

// The four parts are the document, the name after "query" in it, its root field and the key
// function, and they must describe the same query. The teamdocuments:: prefix is needed, as plain
// getTeams would mean the constant being declared. constexpr lets the constant serve as a template
// argument of GraphQLQuery below.
inline constexpr GraphQLDocument<UserVariables> getTeams{teamdocuments::getTeams, "GetTeams", "teams",
                                                         &getTeamsCacheKey};
// The root field team yields one object, which is why the alias below uses std::optional where the
// other four use RecordList.
inline constexpr GraphQLDocument<TeamMembersVariables> teamMembersByID{
    teamdocuments::teamMembersByID, "TeamMembersByID", "team", &teamMembersByIdCacheKey};
// Shares the root field teams and the variables type with getTeams. Document and key function must
// be exchanged together, or the answer of one query could be filed under the key of the other.
inline constexpr GraphQLDocument<UserVariables> getAllOtherTeamsToJoin{
    teamdocuments::getAllOtherTeamsToJoin, "GetAllOtherTeamsToJoin", "teams", &getAllOtherTeamsToJoinCacheKey};
inline constexpr GraphQLDocument<PendingRequestVariables> getPendingRequestTo{
    teamdocuments::getPendingRequestTo, "GetPendingRequestTo", "memberreqs", &getPendingRequestToCacheKey};
// Takes UserVariables, whose user is the sender here, whereas the user in PendingRequestVariables
// is the receiver.
inline constexpr GraphQLDocument<UserVariables> getAlreadyRequestedTeams{
    teamdocuments::getAlreadyRequestedTeams, "GetAlreadyRequestedTeams", "memberreqs", &getAlreadyRequestedTeamsCacheKey};

}  // namespace teamqueries

// The user's teams, their goals and the user's own membership in each.
using GetTeamsQuery = GraphQLQuery<UserVariables, teamqueries::getTeams, RecordList<UserTeam>>;
// One page of a team's members with their week figures.
using TeamMembersByIdQuery = GraphQLQuery<TeamMembersVariables, teamqueries::teamMembersByID, std::optional<TeamWithMembers>>;
// Teams the user is not in, offered for joining.
using GetAllOtherTeamsToJoinQuery = GraphQLQuery<UserVariables, teamqueries::getAllOtherTeamsToJoin, RecordList<TeamToJoin>>;
// Requests of one kind in one team addressed to the user.
using GetPendingRequestToQuery =
    GraphQLQuery<PendingRequestVariables, teamqueries::getPendingRequestTo, RecordList<ReceivedMemberRequest>>;
// The requests the user has made.
using GetAlreadyRequestedTeamsQuery =
    GraphQLQuery<UserVariables, teamqueries::getAlreadyRequestedTeams, RecordList<SentMemberRequest>>;

namespace VelmoraUtils {
// True when the team's first membership entry (the signed-in user's own) is of type "owner" or "admin".
bool isUserOwnerOrAdmin(const UserTeam& team);
}  // namespace VelmoraUtils

}  // namespace velmora
