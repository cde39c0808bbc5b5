// The developer command velmora-server-query against the double: the real GraphQL client with its cache file
// in the product folder, and the best-times request, with the program's settings and the token from the
// environment.
#include "support/productserverdouble.h"
#include "support/programhome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora::testsupport;
using nlohmann::json;

namespace {

// Runs the query command as a separate process and checks its exit status, its JSON output lines
// and the requests that reached the server double. SetUp() prepares a home with settings that
// point at the double, run() starts the command there and collects a CommandRun, and the tests
// compare that with the double's journal. One double serves the whole suite and is reset before
// each test, while each test has its own home. Within a test the home stays, so files written by
// one run are there for the next.
struct CommandRun {
    // Stays -1 when the command timed out or crashed, so such a run matches neither expected
    // status, 0 or 1.
    int exitCode = -1;
    std::vector<json> lines;
};

const std::string ada = fixture::adaId;
const std::string alpha = "65f1b0000000000000000001";
const std::string beta = "65f1b0000000000000000002";

class QueryCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!s_server)
            s_server = std::make_unique<ProductServerDouble>();
    }

    void SetUp() override
    {
        s_server->reset();
        ASSERT_TRUE(home.isValid());
        prepareProgramHome(home.path());
        const auto& urls = s_server->urls();
        QFile file(home.filePath(".config/Velmora/Velmora.conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when SetUp() returns, which puts the settings on disk before a test
        // can start the command.
        file.write("[General]\nSERVER_BASE_URL=" + QByteArray::fromStdString(urls.base) +
                   "\nPUBLIC_IP_SERVICE_URL=" + QByteArray::fromStdString(urls.echo) + "\n");
    }

    // An empty token stands for no sign-in: the variable is then left out of the environment
    // altogether.
    CommandRun run(const QStringList& arguments, const QString& token = QString::fromLatin1(fixture::adaJwt))
    {
        QProcess command;
        QProcessEnvironment environment = programEnvironment(home.path());
        // Removed first, so that a token set in the shell that runs the tests cannot reach a case
        // meant to have none.
        environment.remove("VELMORA_ACCESS_TOKEN");
        if (!token.isEmpty())
            environment.insert("VELMORA_ACCESS_TOKEN", token);
        command.setProcessEnvironment(environment);
        command.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        command.start(QStringLiteral(VELMORA_SERVER_QUERY), arguments);
        CommandRun result;
        if (!command.waitForFinished(60'000)) {
            ADD_FAILURE() << "the command did not finish";
            command.kill();
            command.waitForFinished(5'000);
            return result;
        }
        result.exitCode = command.exitStatus() == QProcess::NormalExit ? command.exitCode() : -1;
        for (const QByteArray& line : command.readAllStandardOutput().split('\n')) {
            // The newline that ends the output leaves an empty last piece, which is skipped. Text
            // that is not JSON does not throw here: it becomes a discarded value and still counts
            // as a line, so the size checks notice stray output.
            if (!line.isEmpty())
                result.lines.push_back(json::parse(line.toStdString(), nullptr, false));
        }
        return result;
    }

    json graphqlRequests() { return s_server->requests({"graphql"}); }

    QTemporaryDir home;
    static inline std::unique_ptr<ProductServerDouble> s_server;
};

QString text(const std::string& value) { return QString::fromStdString(value); }

TEST_F(QueryCommand, RunsEachTeamQueryAndServesTheCacheUntilItIsCleared)
{
    // GetTeams has to stay first, because the cache check further down compares with the data of
    // the first answer.
    const struct {
        const char* operation;
        std::string variables;
    } queries[] = {
        {"GetTeams", json{{"userID", ada}}.dump()},
        {"TeamMembersByID", json{{"teamID", alpha}, {"limit", 5}}.dump()},
        {"GetAllOtherTeamsToJoin", json{{"userID", ada}}.dump()},
        {"GetPendingRequestTo", json{{"userID", ada}, {"teamID", alpha}, {"type", "request"}}.dump()},
        {"GetAlreadyRequestedTeams", json{{"userID", ada}}.dump()},
    };
    json teamsFromServer;
    for (const auto& query : queries) {
        SCOPED_TRACE(query.operation);
        const CommandRun result = run({"graphql", query.operation, text(query.variables)});
        EXPECT_EQ(result.exitCode, 0);
        ASSERT_EQ(result.lines.size(), 1u);
        EXPECT_EQ(result.lines[0].value("source", ""), "server");
        ASSERT_TRUE(result.lines[0].contains("data"));
        // Later queries find the value already set, so it keeps the GetTeams data.
        if (teamsFromServer.is_null())
            teamsFromServer = result.lines[0].at("data");
    }
    const json sent = graphqlRequests();
    // Five different queries and five requests: none was answered from the cache or sent twice.
    ASSERT_EQ(sent.size(), 5u);
    for (const json& entry : sent)
        EXPECT_TRUE(entry.at("graphql").at("documentMatches").get<bool>()) << entry.at("graphql").at("operationName");
    EXPECT_TRUE(QFile::exists(home.filePath(".local/share/Velmora/graphql-cache.sqlite")));

    const QString getTeams = text(json{{"userID", ada}}.dump());
    // This is a new process, so an answer from the cache has to come from the file in the home,
    // not from memory. The request count staying at five confirms that the server was not asked.
    const CommandRun cached = run({"graphql", "GetTeams", getTeams});
    EXPECT_EQ(cached.exitCode, 0);
    ASSERT_EQ(cached.lines.size(), 1u);
    EXPECT_EQ(cached.lines[0].value("source", ""), "cache");
    EXPECT_EQ(cached.lines[0].at("data"), teamsFromServer);
    EXPECT_EQ(graphqlRequests().size(), 5u);

    // With the cache cleared, the same query goes to the server again and raises the count from
    // five to six.
    const CommandRun cleared = run({"graphql", "GetTeams", getTeams, "--clear-cache"});
    EXPECT_EQ(cleared.exitCode, 0);
    ASSERT_EQ(cleared.lines.size(), 1u);
    EXPECT_EQ(cleared.lines[0].value("source", ""), "server");
    EXPECT_EQ(graphqlRequests().size(), 6u);
}

TEST_F(QueryCommand, AsksForATeamsBestTimes)
{
    const CommandRun result = run({"best-times", text(beta)});
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_EQ(result.lines.size(), 1u);
    const json& data = result.lines[0].at("data");
    EXPECT_EQ(data.at("success"), true);
    EXPECT_EQ(data.at("data").at("individual").size(), 3u);
    const json sent = s_server->requests({"base", "POST", "^/best-time-team$"});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("body").at("json"), json({{"teamId", beta}}));
}

TEST_F(QueryCommand, ReportsFailuresWithExitStatusOne)
{
    const struct {
        const char* name;
        QStringList arguments;
        QString token;
        std::string error;
    } cases[] = {
        {"a query without a sign-in", {"graphql", "GetTeams", text(json{{"userID", ada}}.dump()), "--policy", "server-only"},
         QString(), "Your sign-in has ended. Please sign in again."},
        {"best times without a token", {"best-times", text(beta)}, QString(), "Sign in to see best times."},
        {"own best times without a user", {"best-times"}, QString::fromLatin1(fixture::adaJwt),
         "Sign in to see best times."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun result = run(c.arguments, c.token);
        EXPECT_EQ(result.exitCode, 1);
        ASSERT_EQ(result.lines.size(), 1u);
        EXPECT_EQ(result.lines[0].value("error", ""), c.error);
    }
    // The pattern is open at its end, so it also catches paths other than the team one.
    EXPECT_EQ(s_server->requests({"base", "", "^/best-time"}).size(), 0u);
    EXPECT_EQ(s_server->requests({"graphql"}).size(), 0u);
}

}  // namespace
