// velmora-server-query: runs one team query or the best-times request against the configured product server,
// with the program's settings and cache file, for deployers checking a server. The access token comes from
// the environment variable VELMORA_ACCESS_TOKEN, never from an argument.
//
//   velmora-server-query graphql <OperationName> '<variables JSON>' [--policy cache-else-server|cache-and-server|server-only] [--clear-cache]
//   velmora-server-query best-times [<teamId>] [--user <id>]
//
// Prints one JSON line per answer: {"source": "cache"|"server", "data": …} or {"error": "…"}; exit status 0
// when the last answer succeeded, 1 when it failed, 2 for a usage error. A best-times reply whose `success`
// is false is printed as data and counts as a failure.
#include "foundation/paths.h"
#include "foundation/signedinstate.h"
#include "foundation/userdefaults.h"
#include "server/accesstokensource.h"
#include "server/besttimeshelper.h"
#include "server/graphqlclient.h"
#include "server/networkthread.h"
#include "server/restclient.h"
#include "server/serverutilities.h"
#include "server/teamoperations.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <map>

using namespace velmora;

namespace {

int usage(const QString& why)
{
    std::fprintf(stderr,
                 "velmora-server-query: %s\n"
                 "usage: velmora-server-query graphql <OperationName> '<variables JSON>' "
                 "[--policy cache-else-server|cache-and-server|server-only] [--clear-cache]\n"
                 "       velmora-server-query best-times [<teamId>] [--user <id>]\n",
                 qPrintable(why));
    return 2;
}

void printLine(const Json& line)
{
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}

// The record as JSON with an enumeration text that names no case written as {"__unknown": text}.
Json presentable(const Json& value, const GraphQLSelection& selection)
{
    if (!value.is_object())
        return value;
    Json out = value;
    for (const GraphQLField& field : selection.fields) {
        const auto found = out.find(std::string(field.name));
        if (found == out.end() || found->is_null())
            continue;
        if (field.kind == GraphQLField::Kind::Enum && found->is_string()) {
            bool known = false;
            for (std::string_view raw : field.enumValues)
                known = known || raw == found->get_ref<const std::string&>();
            if (!known)
                *found = Json{{"__unknown", *found}};
        } else if (field.kind == GraphQLField::Kind::Object) {
            *found = presentable(*found, *field.nested);
        } else if (field.kind == GraphQLField::Kind::ObjectList && found->is_array()) {
            for (Json& element : *found)
                element = presentable(element, *field.nested);
        }
    }
    return out;
}

struct Variables {
    const Json& json;
    QStringList* problems;

    QString text(const char* name) const
    {
        const auto found = json.find(name);
        if (found == json.end() || !found->is_string()) {
            problems->append(QStringLiteral("variable %1 must be a string").arg(QLatin1String(name)));
            return {};
        }
        return QString::fromStdString(found->get<std::string>());
    }
    std::optional<QString> optionalText(const char* name) const
    {
        const auto found = json.find(name);
        if (found == json.end() || found->is_null())
            return std::nullopt;
        return text(name);
    }
    std::optional<int> optionalInt(const char* name) const
    {
        const auto found = json.find(name);
        if (found == json.end() || found->is_null())
            return std::nullopt;
        if (!found->is_number_integer()) {
            problems->append(QStringLiteral("variable %1 must be an integer").arg(QLatin1String(name)));
            return std::nullopt;
        }
        return found->get<int>();
    }
};

struct Operation {
    CachePolicy defaultPolicy;
    std::function<GraphQLRequest(const Variables&)> request;
};

const std::map<QString, Operation>& operations()
{
    static const std::map<QString, Operation> table{
        {QStringLiteral("GetTeams"),
         {CachePolicy::CacheElseServer,
          [](const Variables& v) { return GraphQLClient::requestFor(GetTeamsQuery(v.text("userID"))); }}},
        {QStringLiteral("TeamMembersByID"),
         {CachePolicy::CacheAndServer,
          [](const Variables& v) {
              return GraphQLClient::requestFor(TeamMembersByIdQuery(v.text("teamID"), v.optionalInt("limit"),
                                                                    v.optionalInt("start"),
                                                                    v.optionalText("orderByFieldName")));
          }}},
        {QStringLiteral("GetAllOtherTeamsToJoin"),
         {CachePolicy::CacheAndServer,
          [](const Variables& v) { return GraphQLClient::requestFor(GetAllOtherTeamsToJoinQuery(v.text("userID"))); }}},
        {QStringLiteral("GetPendingRequestTo"),
         {CachePolicy::ServerOnly,
          [](const Variables& v) {
              return GraphQLClient::requestFor(GetPendingRequestToQuery(v.text("userID"), v.text("teamID"), v.text("type")));
          }}},
        {QStringLiteral("GetAlreadyRequestedTeams"),
         {CachePolicy::CacheAndServer,
          [](const Variables& v) { return GraphQLClient::requestFor(GetAlreadyRequestedTeamsQuery(v.text("userID"))); }}},
    };
    return table;
}

std::optional<CachePolicy> policyNamed(const QString& name)
{
    if (name == QLatin1String("cache-else-server"))
        return CachePolicy::CacheElseServer;
    if (name == QLatin1String("cache-and-server"))
        return CachePolicy::CacheAndServer;
    if (name == QLatin1String("server-only"))
        return CachePolicy::ServerOnly;
    return std::nullopt;
}

// The token of the environment, for every request of this run.
class EnvironmentToken final : public server::AccessTokenSource {
public:
    explicit EnvironmentToken(QString token) : m_token(std::move(token)) {}
    server::SignIn currentSignIn() const override { return server::SignIn{m_token, 0}; }

private:
    QString m_token;
};

int runTeamQuery(QCoreApplication& app, QStringList args, const QString& token)
{
    bool clearCache = false;
    std::optional<CachePolicy> policy;
    QStringList positional;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--clear-cache")) {
            clearCache = true;
        } else if (arg == QLatin1String("--policy")) {
            policy = args.isEmpty() ? std::nullopt : policyNamed(args.takeFirst());
            if (!policy)
                return usage(QStringLiteral("--policy takes cache-else-server, cache-and-server or server-only"));
        } else {
            positional.append(arg);
        }
    }
    if (positional.size() != 2)
        return usage(QStringLiteral("graphql takes an operation name and its variables"));
    const auto operation = operations().find(positional[0]);
    if (operation == operations().end())
        return usage(QStringLiteral("unknown operation ") + positional[0]);
    const QByteArray variablesText = positional[1].toUtf8();
    const Json variables = Json::parse(variablesText.constBegin(), variablesText.constEnd(), nullptr, false);
    if (variables.is_discarded() || !variables.is_object())
        return usage(QStringLiteral("the variables must be a JSON object"));
    QStringList problems;
    const GraphQLRequest request = operation->second.request(Variables{variables, &problems});
    if (!problems.isEmpty())
        return usage(problems.join(QStringLiteral("; ")));

    GraphQLClient::Services services;
    services.endpoint = &GraphQLClient::settingsEndpoint;
    EnvironmentToken tokens(token);
    services.tokens = &tokens;
    services.cache = GraphQLCache::open(paths::productDir());
    GraphQLClient client(std::move(services));
    if (clearCache)
        client.clearCache();
    const CachePolicy chosen = policy.value_or(operation->second.defaultPolicy);
    int status = 1;
    client.fetchData(request, chosen, [&](std::optional<Json> data, const QString& error, ResultSource source) {
        if (data) {
            printLine(Json{{"source", source == ResultSource::Cache ? "cache" : "server"},
                           {"data", presentable(*data, *request.dataSelection)}});
            status = 0;
        } else {
            printLine(Json{{"error", error.toStdString()}});
            status = 1;
        }
        const bool more = source == ResultSource::Cache && chosen == CachePolicy::CacheAndServer;
        if (!more)
            app.exit(status);
    });
    return app.exec();
}

// The user named on the command line, for the user's own best times.
class CommandLineUser final : public SignedInState {
public:
    explicit CommandLineUser(std::optional<QString> userId) : m_userId(std::move(userId)) {}
    UserState userState() const override { return m_userId ? UserState::Authorized : UserState::NoProfile; }
    std::optional<QString> loggedInUserId() const override { return m_userId; }
    std::optional<QString> userId() const override { return m_userId; }
    std::optional<QString> enterpriseId() const override { return std::nullopt; }
    std::uint64_t signInGeneration() const override { return 0; }

private:
    std::optional<QString> m_userId;
};

int runBestTimes(QCoreApplication& app, QStringList args, const QString& token)
{
    std::optional<QString> userId;
    QStringList positional;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--user")) {
            if (args.isEmpty())
                return usage(QStringLiteral("--user takes a user id"));
            userId = args.takeFirst();
        } else {
            positional.append(arg);
        }
    }
    if (positional.size() > 1)
        return usage(QStringLiteral("best-times takes at most one team id"));
    const QString teamId = positional.value(0);

    server::NetworkThread network;
    const UserDefaults& defaults = UserDefaults::standard();
    EnvironmentToken tokens(token);
    const CommandLineUser user(userId);
    const server::ServerUtilities utilities(network, defaults);
    const server::RestClient client(network, defaults, tokens, utilities);
    const server::BestTimesHelper helper(client, tokens, user);
    // The completion may run on the network thread or before the call returns: the exit is queued either way.
    helper.getBestTimesFor(teamId, [&app](std::optional<BestTimesResponse> reply, std::optional<QString> message) {
        int status = 1;
        if (reply) {
            const QByteArray encoded = reply->encode();
            printLine(Json{{"source", "server"}, {"data", Json::parse(encoded.constBegin(), encoded.constEnd())}});
            status = reply->success ? 0 : 1;
        } else {
            printLine(Json{{"error", message.value_or(QStringLiteral("The answer is not a best-times reply.")).toStdString()}});
        }
        QMetaObject::invokeMethod(&app, [&app, status] { app.exit(status); }, Qt::QueuedConnection);
    });
    return app.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-server-query"));
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage(QStringLiteral("a command is required"));
    const QString command = args.takeFirst();
    const QString token = qEnvironmentVariable("VELMORA_ACCESS_TOKEN");
    if (command == QLatin1String("graphql"))
        return runTeamQuery(app, args, token);
    if (command == QLatin1String("best-times"))
        return runBestTimes(app, args, token);
    return usage(QStringLiteral("unknown command ") + command);
}
