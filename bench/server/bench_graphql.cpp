// Reading a team's member page, and a cache-else-server fetch served from a cache file of 500 answers.
#include "server/graphqlclient.h"
#include "server/teamoperations.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

QByteArray membersAnswer(int members)
{
    Json list = Json::array();
    for (int n = 1; n <= members; ++n) {
        const std::string id = "65f1c" + std::string(14, '0') + std::to_string(10000 + n).substr(1);
        list.push_back({{"__typename", "Member"},
                        {"id", id},
                        {"type", n == 1 ? "owner" : "member"},
                        {"weekPoints", std::to_string(10 * n)},
                        {"weekActiveTime", std::to_string(600 - 5 * n)},
                        {"weekProductivity", (n * 7) % 100},
                        {"isAdminPendingRequest", false},
                        {"isOwnerPendingRequest", false},
                        {"user", {{"__typename", "UsersPermissionsUser"},
                                  {"id", "65f1a" + id.substr(5)},
                                  {"fullname", "Member " + std::to_string(n)},
                                  {"profileimage", {{"__typename", "UploadFile"},
                                                    {"url", "https://example.test/uploads/m" + std::to_string(n) + ".png"}}}}}});
    }
    Json answer{{"data", {{"team", {{"__typename", "Team"}, {"id", "65f1b0000000000000000001"}, {"members", list}}}}}};
    return QByteArray::fromStdString(answer.dump());
}

void BM_ReadTeamMembersAnswer(benchmark::State& state)
{
    const QByteArray body = membersAnswer(int(state.range(0)));
    for (auto _ : state) {
        QString error;
        auto data = readGraphQLAnswer(body, TeamMembersByIdQuery::Data::selection(), &error);
        if (!data) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        const TeamMembersByIdQuery::Data record(std::move(*data));
        const auto members = record.record() ? record.record()->members() : std::nullopt;
        if (!members || members->size() != std::size_t(state.range(0))) {
            state.SkipWithError("the answer was not read whole");
            break;
        }
        double sum = 0;
        for (const auto& member : *members)
            sum += member->weekProductivity().value_or(0) + member->user()->fullname().value_or(QString()).size();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadTeamMembersAnswer)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_CacheElseServerHit(benchmark::State& state)
{
    QTemporaryDir folder;
    GraphQLClient::Services services;
    services.endpoint = [](QString* error) {
        *error = QStringLiteral("not used");
        return std::optional<QUrl>();
    };
    services.cache = GraphQLCache::open(folder.path());
    GraphQLClient client(std::move(services));
    const QByteArray answer = membersAnswer(15);
    const Json team = Json::parse(answer.toStdString())["data"]["team"];
    for (int n = 0; n < 500; ++n)
        client.cache().store(TeamMembersByIdQuery(QString::number(n), 15).cacheKey(), team);
    const TeamMembersByIdQuery query(QStringLiteral("250"), 15);
    for (auto _ : state) {
        bool handled = false;
        client.fetch(query, CachePolicy::CacheElseServer, [&](const GraphQLResult<TeamMembersByIdQuery::Data>& result) {
            handled = true;
            if (!result.succeeded() || result.source != ResultSource::Cache || !result.data->record())
                state.SkipWithError("not served from the cache");
        });
        while (!handled)
            QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_CacheElseServerHit)->Unit(benchmark::kMicrosecond);

}  // namespace
