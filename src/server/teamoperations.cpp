/*
 * Gives the records their GraphQL type names, field values and field tables, and turns query
 * variables into the JSON to send and into cache keys. A selection() table lists the same fields
 * in the same order as its document, and constructors and accessors repeat those names as plain
 * strings. A field that is added or renamed therefore has to change in document, table,
 * constructor and accessors together, as the compiler can't match the strings. Variables are keyed
 * by the documents' $ names, cache keys by the argument names used on the server's fields.
 */
#include "server/teamoperations.h"

namespace velmora {

namespace {

using Kind = GraphQLField::Kind;
// Leads each table below, just as __typename leads each record's fields in the documents.
// Constructors don't list it; they hand the type name to GraphQLRecord separately.
constexpr GraphQLField typeNameField{"__typename", Kind::Text, true};

// Tests whether a number is present, not whether it is zero: a start of 0 stays 0, an unset start
// becomes null. Both branches are written as Json because the conditional operator needs a common
// type.
Json optionalInt(std::optional<int> value) { return value ? Json(*value) : Json(nullptr); }

// Builds root field, bracket, arguments as JSON, bracket. For user 7, getTeamsCacheKey gets
// teams({"where":{"members":{"user":"7"}}}) from it.
QString keyFor(std::string_view rootField, const Json& arguments)
{
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(rootField.data(), qsizetype(rootField.size())) + QLatin1Char('(') +
           QString::fromStdString(arguments.dump()) + QLatin1Char(')');
}

}  // namespace

// ---- records shared by several queries ----

const GraphQLSelection& SelectedUploadFile::selection()
{
    // Built on the first call and kept until the program ends, so the tables of enclosing records
    // can hold its address. C++ guarantees that concurrent first calls initialise it once.
    static const GraphQLSelection s{"UploadFile", {typeNameField, {"url", Kind::Text, true}}};
    return s;
}

SelectedUser::SelectedUser(const QString& id, const std::optional<QString>& fullname,
                           const std::optional<Profileimage>& profileimage)
    : GraphQLRecord("UsersPermissionsUser",
                    {{"id", toJson(id)}, {"fullname", toJson(fullname)}, {"profileimage", toJson(profileimage)}})
{
}

const GraphQLSelection& SelectedUser::selection()
{
    // The initialiser calls SelectedUploadFile::selection(), so the nested table exists before its
    // address is stored. Nesting must stay free of cycles: a table that led back to itself would
    // re-enter its own initialisation, which is undefined behaviour.
    static const GraphQLSelection s{"UsersPermissionsUser",
                                    {typeNameField,
                                     {"id", Kind::Text, true},
                                     {"fullname", Kind::Text},
                                     {"profileimage", Kind::Object, false, &SelectedUploadFile::selection()}}};
    return s;
}

const GraphQLSelection& SelectedTeamId::selection()
{
    // The type name is "Team", as for the fuller team records, but the table lists no more than
    // the identifier, which is all the request queries select for a team.
    static const GraphQLSelection s{"Team", {typeNameField, {"id", Kind::Text, true}}};
    return s;
}

// ---- records of GetTeams ----

UserTeam::UserTeam(const QString& id, const QString& name, const std::optional<ENUM_TEAM_PRIVACY>& privacy,
                   const std::optional<QString>& bio, const std::optional<QString>& noOfMembers,
                   std::optional<bool> usersCanInvite, const RecordList<Goal>& goals,
                   const RecordList<Member>& members)
    : GraphQLRecord("Team", {{"id", toJson(id)},
                             {"name", toJson(name)},
                             {"privacy", toJson(privacy)},
                             {"bio", toJson(bio)},
                             {"noOfMembers", toJson(noOfMembers)},
                             {"usersCanInvite", toJson(usersCanInvite)},
                             {"goals", toJson(goals)},
                             {"members", toJson(members)}})
{
}

const GraphQLSelection& UserTeam::selection()
{
    // Besides __typename, the entries flagged true are id and name, the two whose getters return a
    // plain QString instead of an optional. For an enum, nullptr fills the slot for a nested table
    // so that the list of raw values lands in the slot after it.
    static const GraphQLSelection s{"Team",
                                    {typeNameField,
                                     {"id", Kind::Text, true},
                                     {"name", Kind::Text, true},
                                     {"privacy", Kind::Enum, false, nullptr, TeamPrivacyCases::rawValues},
                                     {"bio", Kind::Text},
                                     {"noOfMembers", Kind::Text},
                                     {"usersCanInvite", Kind::Boolean},
                                     {"goals", Kind::ObjectList, false, &Goal::selection()},
                                     {"members", Kind::ObjectList, false, &Member::selection()}}};
    return s;
}

// The list accessors of Goal and Member are defined here because both classes are still incomplete
// inside the body of UserTeam in the header.
RecordList<UserTeam::Goal> UserTeam::goals() const { return list<Goal>("goals"); }
void UserTeam::setGoals(const RecordList<Goal>& value) { set("goals", toJson(value)); }
RecordList<UserTeam::Member> UserTeam::members() const
{
    return list<Member>("members");
}
void UserTeam::setMembers(const RecordList<Member>& value) { set("members", toJson(value)); }

UserTeam::Goal::Goal(const std::optional<ENUM_COMPONENTSTATSGOALS_TIMEFRAME>& timeframe,
                     const std::optional<QString>& target)
    : GraphQLRecord("ComponentStatsGoals", {{"timeframe", toJson(timeframe)}, {"target", toJson(target)}})
{
}

const GraphQLSelection& UserTeam::Goal::selection()
{
    // Goals are selected without an id, so this table has none, and a goal can't be told from
    // another by identifier.
    static const GraphQLSelection s{"ComponentStatsGoals",
                                    {typeNameField, {"timeframe", Kind::Enum, false, nullptr, GoalTimeframeCases::rawValues}, {"target", Kind::Text}}};
    return s;
}

UserTeam::Member::Member(const QString& id, const std::optional<ENUM_MEMBER_TYPE>& type)
    : GraphQLRecord("Member", {{"id", toJson(id)}, {"type", toJson(type)}})
{
}

const GraphQLSelection& UserTeam::Member::selection()
{
    // Describes the member entries of GetTeams with two fields; TeamWithMembers::Member has its
    // own, longer table for the same GraphQL type.
    static const GraphQLSelection s{"Member", {typeNameField, {"id", Kind::Text, true}, {"type", Kind::Enum, false, nullptr, MemberTypeCases::rawValues}}};
    return s;
}

// ---- records of TeamMembersByID ----

TeamWithMembers::TeamWithMembers(const QString& id, const RecordList<Member>& members)
    : GraphQLRecord("Team", {{"id", toJson(id)}, {"members", toJson(members)}})
{
}

const GraphQLSelection& TeamWithMembers::selection()
{
    // Inside this member function, Member means TeamWithMembers::Member, so the table with the
    // week figures is linked and not the short one of UserTeam::Member.
    static const GraphQLSelection s{
        "Team", {typeNameField, {"id", Kind::Text, true}, {"members", Kind::ObjectList, false, &Member::selection()}}};
    return s;
}

RecordList<TeamWithMembers::Member> TeamWithMembers::members() const
{
    return list<Member>("members");
}
void TeamWithMembers::setMembers(const RecordList<Member>& value) { set("members", toJson(value)); }

TeamWithMembers::Member::Member(const QString& id, const std::optional<ENUM_MEMBER_TYPE>& type,
                                const std::optional<QString>& weekPoints,
                                const std::optional<QString>& weekActiveTime,
                                std::optional<double> weekProductivity,
                                std::optional<bool> isAdminPendingRequest,
                                std::optional<bool> isOwnerPendingRequest,
                                const std::optional<User>& user)
    : GraphQLRecord("Member", {{"id", toJson(id)},
                               {"type", toJson(type)},
                               {"weekPoints", toJson(weekPoints)},
                               {"weekActiveTime", toJson(weekActiveTime)},
                               {"weekProductivity", toJson(weekProductivity)},
                               {"isAdminPendingRequest", toJson(isAdminPendingRequest)},
                               {"isOwnerPendingRequest", toJson(isOwnerPendingRequest)},
                               {"user", toJson(user)}})
{
}

const GraphQLSelection& TeamWithMembers::Member::selection()
{
    // The kinds have to agree with the getters in the header: weekPoints and weekActiveTime are
    // read with text(), weekProductivity with number(), the two pending flags with boolean().
    static const GraphQLSelection s{"Member",
                                    {typeNameField,
                                     {"id", Kind::Text, true},
                                     {"type", Kind::Enum, false, nullptr, MemberTypeCases::rawValues},
                                     {"weekPoints", Kind::Text},
                                     {"weekActiveTime", Kind::Text},
                                     {"weekProductivity", Kind::Float},
                                     {"isAdminPendingRequest", Kind::Boolean},
                                     {"isOwnerPendingRequest", Kind::Boolean},
                                     {"user", Kind::Object, false, &SelectedUser::selection()}}};
    return s;
}

std::optional<TeamWithMembers::Member::User> TeamWithMembers::Member::user() const
{
    return object<User>("user");
}
void TeamWithMembers::Member::setUser(const std::optional<User>& value) { set("user", toJson(value)); }

// ---- records of GetAllOtherTeamsToJoin ----

TeamToJoin::TeamToJoin(const QString& id, const QString& name,
                       const std::optional<ENUM_TEAM_PRIVACY>& privacy,
                       const std::optional<QString>& bio,
                       const std::optional<QString>& noOfMembers,
                       const std::optional<QString>& invited, std::optional<bool> usersCanInvite)
    : GraphQLRecord("Team", {{"id", toJson(id)},
                             {"name", toJson(name)},
                             {"privacy", toJson(privacy)},
                             {"bio", toJson(bio)},
                             {"noOfMembers", toJson(noOfMembers)},
                             {"invited", toJson(invited)},
                             {"usersCanInvite", toJson(usersCanInvite)}})
{
}

const GraphQLSelection& TeamToJoin::selection()
{
    // Differs from UserTeam's table by having invited and lacking goals and members, as this query
    // doesn't select them.
    static const GraphQLSelection s{"Team",
                                    {typeNameField,
                                     {"id", Kind::Text, true},
                                     {"name", Kind::Text, true},
                                     {"privacy", Kind::Enum, false, nullptr, TeamPrivacyCases::rawValues},
                                     {"bio", Kind::Text},
                                     {"noOfMembers", Kind::Text},
                                     {"invited", Kind::Text},
                                     {"usersCanInvite", Kind::Boolean}}};
    return s;
}

// ---- records of GetPendingRequestTo ----

ReceivedMemberRequest::ReceivedMemberRequest(const QString& id, const std::optional<RequestedBy>& requestedBy,
                                             const std::optional<Team>& team)
    : GraphQLRecord("Memberreqs", {{"id", toJson(id)}, {"requestedBy", toJson(requestedBy)}, {"team", toJson(team)}})
{
}

const GraphQLSelection& ReceivedMemberRequest::selection()
{
    // requestedBy is linked to SelectedUser's table although its getter returns RequestedBy; that
    // subclass adds no fields, so one table serves both.
    static const GraphQLSelection s{"Memberreqs",
                                    {typeNameField,
                                     {"id", Kind::Text, true},
                                     {"requestedBy", Kind::Object, false, &SelectedUser::selection()},
                                     {"team", Kind::Object, false, &SelectedTeamId::selection()}}};
    return s;
}

// ---- records of GetAlreadyRequestedTeams ----

SentMemberRequest::SentMemberRequest(const QString& id, const std::optional<Team>& team)
    : GraphQLRecord("Memberreqs", {{"id", toJson(id)}, {"team", toJson(team)}})
{
}

const GraphQLSelection& SentMemberRequest::selection()
{
    // Has no requestedBy entry: the document filters by the sender but doesn't ask for it back.
    static const GraphQLSelection s{"Memberreqs",
                                    {typeNameField,
                                     {"id", Kind::Text, true},
                                     {"team", Kind::Object, false, &SelectedTeamId::selection()}}};
    return s;
}

// ---- variables and cache keys ----

Json UserVariables::variables() const { return Json{{"userID", userID.toStdString()}}; }

Json TeamMembersVariables::variables() const
{
    // All four names are present whatever is set; an unset limit or start goes out as null instead
    // of being left out. The names must equal the document's variables without the dollar sign.
    return Json{{"teamID", teamID.toStdString()},
                {"limit", optionalInt(limit)},
                {"start", optionalInt(start)},
                {"orderByFieldName", toJson(orderByFieldName)}};
}

Json PendingRequestVariables::variables() const
{
    // All three are declared non-null in the document, so there is no null case here.
    return Json{{"userID", userID.toStdString()}, {"teamID", teamID.toStdString()}, {"type", type.toStdString()}};
}

QString teamqueries::getTeamsCacheKey(const UserVariables& variables)
{
    // The doubled braces matter: {{"user", id}} makes an object with one entry, while {"user", id}
    // on its own would make a two-item array.
    return keyFor("teams", Json{{"where", {{"members", {{"user", variables.userID.toStdString()}}}}}});
}

QString teamqueries::teamMembersByIdCacheKey(const TeamMembersVariables& variables)
{
    // Two calls are joined so that the key covers the nested field's arguments as well: team 12
    // starts with team({"id":"12"}).members( and goes on with the page. Pages with start 0 and
    // start 20 thus get different keys. The third name is sort, the field's argument, not
    // orderByFieldName, the variable.
    return keyFor("team", Json{{"id", variables.teamID.toStdString()}}) +
           keyFor(".members", Json{{"limit", optionalInt(variables.limit)},
                                   {"start", optionalInt(variables.start)},
                                   {"sort", toJson(variables.orderByFieldName)}});
}

QString teamqueries::getAllOtherTeamsToJoinCacheKey(const UserVariables& variables)
{
    // The root field is the same as in getTeamsCacheKey, so user_nin is all that keeps the two
    // keys apart for one user.
    return keyFor("teams", Json{{"where", {{"members", {{"user_nin", variables.userID.toStdString()}}}}}});
}

QString teamqueries::getPendingRequestToCacheKey(const PendingRequestVariables& variables)
{
    // User, team and type all enter the key, so requests of different types in one team don't
    // share an entry.
    return keyFor("memberreqs", Json{{"where",
                                      {{"team", variables.teamID.toStdString()},
                                       {"type", variables.type.toStdString()},
                                       {"requestedTo", variables.userID.toStdString()}}}});
}

QString teamqueries::getAlreadyRequestedTeamsCacheKey(const UserVariables& variables)
{
    // Shares the root field memberreqs with the key above but filters on requestedBy alone, which
    // keeps sent and received requests apart.
    return keyFor("memberreqs", Json{{"where", {{"requestedBy", variables.userID.toStdString()}}}});
}

// ---- owner-or-admin test ----

bool VelmoraUtils::isUserOwnerOrAdmin(const UserTeam& team)
{
    // Held in a local because members() returns the list by value, and the checks below look into
    // it several times.
    const auto members = team.members();
    // Three cases end here: no list, an empty list, and a null first entry. The order matters, as
    // each test makes the next dereference valid.
    if (!members || members->empty() || !members->front())
        return false;
    // Later entries are ignored, so the answer concerns the user just as long as the team comes
    // from GetTeams, whose document filters members by user.
    const auto type = members->front()->type();
    if (!type)
        return false;
    const QString raw = type->rawValue();
    // The comparison is exact and case-sensitive: "Owner" would give false.
    return raw == QLatin1String("owner") || raw == QLatin1String("admin");
}

}  // namespace velmora
