#include "server/teamoperations.h"

namespace velmora {

namespace {

using Kind = GraphQLField::Kind;
constexpr GraphQLField typeNameField{"__typename", Kind::Text, true};

Json optionalInt(std::optional<int> value) { return value ? Json(*value) : Json(nullptr); }

QString keyFor(std::string_view rootField, const Json& arguments)
{
    return QString::fromUtf8(rootField.data(), qsizetype(rootField.size())) + QLatin1Char('(') +
           QString::fromStdString(arguments.dump()) + QLatin1Char(')');
}

}  // namespace

// ---- records shared by several queries ----

const GraphQLSelection& SelectedUploadFile::selection()
{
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
    static const GraphQLSelection s{"UsersPermissionsUser",
                                    {typeNameField,
                                     {"id", Kind::Text, true},
                                     {"fullname", Kind::Text},
                                     {"profileimage", Kind::Object, false, &SelectedUploadFile::selection()}}};
    return s;
}

const GraphQLSelection& SelectedTeamId::selection()
{
    static const GraphQLSelection s{"Team", {typeNameField, {"id", Kind::Text, true}}};
    return s;
}

// ---- GetTeams ----

Json GetTeamsQuery::variables() const { return Json{{"userID", userID.toStdString()}}; }

QString GetTeamsQuery::cacheKey() const
{
    return keyFor("teams", Json{{"where", {{"members", {{"user", userID.toStdString()}}}}}});
}

GetTeamsQuery::Data::Data(const RecordList<Team>& teams) : GraphQLRecord("Query", {{"teams", toJson(teams)}}) {}

const GraphQLSelection& GetTeamsQuery::Data::selection()
{
    static const GraphQLSelection s{"Query", {{"teams", Kind::ObjectList, false, &Team::selection()}}};
    return s;
}

RecordList<GetTeamsQuery::Data::Team> GetTeamsQuery::Data::teams() const { return list<Team>("teams"); }
void GetTeamsQuery::Data::setTeams(const RecordList<Team>& teams) { set("teams", toJson(teams)); }

GetTeamsQuery::Data::Team::Team(const QString& id, const QString& name, const std::optional<ENUM_TEAM_PRIVACY>& privacy,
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

const GraphQLSelection& GetTeamsQuery::Data::Team::selection()
{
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

RecordList<GetTeamsQuery::Data::Team::Goal> GetTeamsQuery::Data::Team::goals() const { return list<Goal>("goals"); }
void GetTeamsQuery::Data::Team::setGoals(const RecordList<Goal>& value) { set("goals", toJson(value)); }
RecordList<GetTeamsQuery::Data::Team::Member> GetTeamsQuery::Data::Team::members() const
{
    return list<Member>("members");
}
void GetTeamsQuery::Data::Team::setMembers(const RecordList<Member>& value) { set("members", toJson(value)); }

GetTeamsQuery::Data::Team::Goal::Goal(const std::optional<ENUM_COMPONENTSTATSGOALS_TIMEFRAME>& timeframe,
                                      const std::optional<QString>& target)
    : GraphQLRecord("ComponentStatsGoals", {{"timeframe", toJson(timeframe)}, {"target", toJson(target)}})
{
}

const GraphQLSelection& GetTeamsQuery::Data::Team::Goal::selection()
{
    static const GraphQLSelection s{"ComponentStatsGoals",
                                    {typeNameField, {"timeframe", Kind::Enum, false, nullptr, GoalTimeframeCases::rawValues}, {"target", Kind::Text}}};
    return s;
}

GetTeamsQuery::Data::Team::Member::Member(const QString& id, const std::optional<ENUM_MEMBER_TYPE>& type)
    : GraphQLRecord("Member", {{"id", toJson(id)}, {"type", toJson(type)}})
{
}

const GraphQLSelection& GetTeamsQuery::Data::Team::Member::selection()
{
    static const GraphQLSelection s{"Member", {typeNameField, {"id", Kind::Text, true}, {"type", Kind::Enum, false, nullptr, MemberTypeCases::rawValues}}};
    return s;
}

// ---- TeamMembersByID ----

Json TeamMembersByIdQuery::variables() const
{
    return Json{{"teamID", teamID.toStdString()},
                {"limit", optionalInt(limit)},
                {"start", optionalInt(start)},
                {"orderByFieldName", toJson(orderByFieldName)}};
}

QString TeamMembersByIdQuery::cacheKey() const
{
    return keyFor("team", Json{{"id", teamID.toStdString()}}) +
           keyFor(".members", Json{{"limit", optionalInt(limit)},
                                   {"start", optionalInt(start)},
                                   {"sort", toJson(orderByFieldName)}});
}

TeamMembersByIdQuery::Data::Data() : Data(std::optional<Team>()) {}
TeamMembersByIdQuery::Data::Data(const std::optional<Team>& team) : GraphQLRecord("Query", {{"team", toJson(team)}}) {}

const GraphQLSelection& TeamMembersByIdQuery::Data::selection()
{
    static const GraphQLSelection s{"Query", {{"team", Kind::Object, false, &Team::selection()}}};
    return s;
}

std::optional<TeamMembersByIdQuery::Data::Team> TeamMembersByIdQuery::Data::team() const { return object<Team>("team"); }
void TeamMembersByIdQuery::Data::setTeam(const std::optional<Team>& team) { set("team", toJson(team)); }

TeamMembersByIdQuery::Data::Team::Team(const QString& id, const RecordList<Member>& members)
    : GraphQLRecord("Team", {{"id", toJson(id)}, {"members", toJson(members)}})
{
}

const GraphQLSelection& TeamMembersByIdQuery::Data::Team::selection()
{
    static const GraphQLSelection s{
        "Team", {typeNameField, {"id", Kind::Text, true}, {"members", Kind::ObjectList, false, &Member::selection()}}};
    return s;
}

RecordList<TeamMembersByIdQuery::Data::Team::Member> TeamMembersByIdQuery::Data::Team::members() const
{
    return list<Member>("members");
}
void TeamMembersByIdQuery::Data::Team::setMembers(const RecordList<Member>& value) { set("members", toJson(value)); }

TeamMembersByIdQuery::Data::Team::Member::Member(const QString& id, const std::optional<ENUM_MEMBER_TYPE>& type,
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

const GraphQLSelection& TeamMembersByIdQuery::Data::Team::Member::selection()
{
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

std::optional<TeamMembersByIdQuery::Data::Team::Member::User> TeamMembersByIdQuery::Data::Team::Member::user() const
{
    return object<User>("user");
}
void TeamMembersByIdQuery::Data::Team::Member::setUser(const std::optional<User>& value) { set("user", toJson(value)); }

// ---- GetAllOtherTeamsToJoin ----

Json GetAllOtherTeamsToJoinQuery::variables() const { return Json{{"userID", userID.toStdString()}}; }

QString GetAllOtherTeamsToJoinQuery::cacheKey() const
{
    return keyFor("teams", Json{{"where", {{"members", {{"user_nin", userID.toStdString()}}}}}});
}

GetAllOtherTeamsToJoinQuery::Data::Data(const RecordList<Team>& teams) : GraphQLRecord("Query", {{"teams", toJson(teams)}})
{
}

const GraphQLSelection& GetAllOtherTeamsToJoinQuery::Data::selection()
{
    static const GraphQLSelection s{"Query", {{"teams", Kind::ObjectList, false, &Team::selection()}}};
    return s;
}

RecordList<GetAllOtherTeamsToJoinQuery::Data::Team> GetAllOtherTeamsToJoinQuery::Data::teams() const
{
    return list<Team>("teams");
}
void GetAllOtherTeamsToJoinQuery::Data::setTeams(const RecordList<Team>& teams) { set("teams", toJson(teams)); }

GetAllOtherTeamsToJoinQuery::Data::Team::Team(const QString& id, const QString& name,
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

const GraphQLSelection& GetAllOtherTeamsToJoinQuery::Data::Team::selection()
{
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

// ---- GetPendingRequestTo ----

Json GetPendingRequestToQuery::variables() const
{
    return Json{{"userID", userID.toStdString()}, {"teamID", teamID.toStdString()}, {"type", type.toStdString()}};
}

QString GetPendingRequestToQuery::cacheKey() const
{
    return keyFor("memberreqs", Json{{"where",
                                      {{"team", teamID.toStdString()},
                                       {"type", type.toStdString()},
                                       {"requestedTo", userID.toStdString()}}}});
}

GetPendingRequestToQuery::Data::Data(const RecordList<Memberreq>& memberreqs)
    : GraphQLRecord("Query", {{"memberreqs", toJson(memberreqs)}})
{
}

const GraphQLSelection& GetPendingRequestToQuery::Data::selection()
{
    static const GraphQLSelection s{"Query", {{"memberreqs", Kind::ObjectList, false, &Memberreq::selection()}}};
    return s;
}

RecordList<GetPendingRequestToQuery::Data::Memberreq> GetPendingRequestToQuery::Data::memberreqs() const
{
    return list<Memberreq>("memberreqs");
}
void GetPendingRequestToQuery::Data::setMemberreqs(const RecordList<Memberreq>& memberreqs)
{
    set("memberreqs", toJson(memberreqs));
}

GetPendingRequestToQuery::Data::Memberreq::Memberreq(const QString& id, const std::optional<RequestedBy>& requestedBy,
                                                     const std::optional<Team>& team)
    : GraphQLRecord("Memberreqs", {{"id", toJson(id)}, {"requestedBy", toJson(requestedBy)}, {"team", toJson(team)}})
{
}

const GraphQLSelection& GetPendingRequestToQuery::Data::Memberreq::selection()
{
    static const GraphQLSelection s{"Memberreqs",
                                    {typeNameField,
                                     {"id", Kind::Text, true},
                                     {"requestedBy", Kind::Object, false, &SelectedUser::selection()},
                                     {"team", Kind::Object, false, &SelectedTeamId::selection()}}};
    return s;
}

// ---- GetAlreadyRequestedTeams ----

Json GetAlreadyRequestedTeamsQuery::variables() const { return Json{{"userID", userID.toStdString()}}; }

QString GetAlreadyRequestedTeamsQuery::cacheKey() const
{
    return keyFor("memberreqs", Json{{"where", {{"requestedBy", userID.toStdString()}}}});
}

GetAlreadyRequestedTeamsQuery::Data::Data(const RecordList<Memberreq>& memberreqs)
    : GraphQLRecord("Query", {{"memberreqs", toJson(memberreqs)}})
{
}

const GraphQLSelection& GetAlreadyRequestedTeamsQuery::Data::selection()
{
    static const GraphQLSelection s{"Query", {{"memberreqs", Kind::ObjectList, false, &Memberreq::selection()}}};
    return s;
}

RecordList<GetAlreadyRequestedTeamsQuery::Data::Memberreq> GetAlreadyRequestedTeamsQuery::Data::memberreqs() const
{
    return list<Memberreq>("memberreqs");
}
void GetAlreadyRequestedTeamsQuery::Data::setMemberreqs(const RecordList<Memberreq>& memberreqs)
{
    set("memberreqs", toJson(memberreqs));
}

GetAlreadyRequestedTeamsQuery::Data::Memberreq::Memberreq(const QString& id, const std::optional<Team>& team)
    : GraphQLRecord("Memberreqs", {{"id", toJson(id)}, {"team", toJson(team)}})
{
}

const GraphQLSelection& GetAlreadyRequestedTeamsQuery::Data::Memberreq::selection()
{
    static const GraphQLSelection s{"Memberreqs",
                                    {typeNameField,
                                     {"id", Kind::Text, true},
                                     {"team", Kind::Object, false, &SelectedTeamId::selection()}}};
    return s;
}

// ---- owner-or-admin test ----

bool VelmoraUtils::isUserOwnerOrAdmin(const GetTeamsQuery::Data::Team& team)
{
    const auto members = team.members();
    if (!members || members->empty() || !members->front())
        return false;
    const auto type = members->front()->type();
    if (!type)
        return false;
    const QString raw = type->rawValue();
    return raw == QLatin1String("owner") || raw == QLatin1String("admin");
}

}  // namespace velmora
