// ada signs in to the real program from the keyboard and opens the Teams tab, against the product-server
// double: the team list, the top members, Alpha's first ranked page and its live statistics request go out;
// every calculation records ada's points for each of her teams; once she has left Beta from another client
// and the server has pushed the team change, the program fetches her teams again and records for Alpha only.
#include "keyboardendtoend.h"

#include <QDate>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <sqlite3.h>

#include <map>

using namespace velmora::testsupport;
using nlohmann::json;

namespace {

const std::string alpha = "65f1b0000000000000000001";
const std::string beta = "65f1b0000000000000000002";
const std::string adaInAlpha = "65f1c0000000000000000001";
const std::string adaInBeta = "65f1c0000000000000000062";
// Beta's button among the team buttons of the Teams tab.
const QString betaButton = QStringLiteral("teamsButtonScrollView/Beta");

// The day's team points rows: member id -> last update time, per team id.
struct PointsRow {
    std::string member;
    std::string updated;
};

class TeamStatsEndToEnd : public KeyboardEndToEnd {
protected:
    TeamStatsEndToEnd() : KeyboardEndToEnd(QStringLiteral("velmora-teamstats-test-bus")) {}

    std::map<std::string, PointsRow> todaysPointsRows() const
    {
        std::map<std::string, PointsRow> rows;
        sqlite3* db = nullptr;
        const QByteArray path = home.filePath(".local/share/Velmora/velmora.db").toUtf8();
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return rows;
        }
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* statement = nullptr;
        const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toUtf8();
        if (sqlite3_prepare_v2(db, "select teamID, memberID, lastUpdatedTime from team_points_info where date = ?", -1,
                               &statement, nullptr)
            == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, today.constData(), int(today.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                auto text = [&](int column) {
                    const auto* value = sqlite3_column_text(statement, column);
                    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
                };
                rows[text(0)] = {text(1), text(2)};
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }

    json graphQLCalls(const std::string& operation) { return server.requests({"", "", "", operation}); }

    // ada leaves a team from another client, as a REST call with her token.
    int leave(const std::string& team)
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(QString::fromStdString(server.urls().base + "/left-team/" + fixture::adaId + "/" + team)));
        request.setRawHeader("Authorization", QByteArray("Bearer ") + fixture::adaJwt);
        QNetworkReply* reply = network.deleteResource(request);
        pumpUntil([reply] { return reply->isFinished(); }, 30);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const json answer = json::parse(reply->readAll().toStdString(), nullptr, false);
        reply->deleteLater();
        return status == 200 && answer.is_object() && answer.value("success", false) ? 1 : 0;
    }
};

TEST_F(TeamStatsEndToEnd, theTeamsTabAsksForTheTeamsAndEveryCalculationRecordsPointsForTheCurrentTeams)
{
    signInAsAdaFromTheKeyboard();
    // The Teams tab is one to the left of the Week tab.
    ASSERT_TRUE(pressThenWait({"Left"}, "PersonalStatsTabID", "TeamsTabID")) << "the Teams tab did not open";
    ASSERT_TRUE(probe.waitShown(betaButton)) << "Beta's button did not show";

    ASSERT_TRUE(pumpUntil([&] { return !graphQLCalls("GetTeams").empty(); }));
    ASSERT_TRUE(pumpUntil([&] { return !graphQLCalls("TeamMembersByID").empty(); }));
    EXPECT_EQ(graphQLCalls("TeamMembersByID")[0].at("graphql").at("variables").at("limit"), 5);
    ASSERT_TRUE(pumpUntil([&] { return !journal("base", "^/get-ranked-public-team-members-new$").empty(); }));
    const json page = journal("base", "^/get-ranked-public-team-members-new$")[0];
    EXPECT_EQ(page.at("body").at("json").at("teamId"), alpha);
    EXPECT_EQ(page.at("body").at("json").at("pageIndex"), 0);

    // The live statistics request names Alpha, ada, her Alpha membership, today and this device.
    const json statsRequests = server.socketReceived("GetTeamStatsRequest", 1, std::chrono::seconds(30));
    ASSERT_FALSE(statsRequests.at("received").empty());
    const json payload = statsRequests.at("received")[0].at("payload");
    const json devices = server.state().at("devices");
    ASSERT_EQ(devices.size(), 1u) << devices.dump();
    EXPECT_EQ(payload, json({{"team_id", alpha},
                             {"user_id", fixture::adaId},
                             {"member_id", adaInAlpha},
                             {"reporting_date", QDate::currentDate().toString(Qt::ISODate).toStdString()},
                             {"device_id", devices[0].at("id")}}));

    // The next calculation (once a minute) records a row for each of ada's teams, with her membership there.
    ASSERT_TRUE(pumpUntil([this] { return todaysPointsRows().size() >= 2; }, 150)) << "no team points recorded";
    auto rows = todaysPointsRows();
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[alpha].member, adaInAlpha);
    EXPECT_EQ(rows[beta].member, adaInBeta);

    // ada leaves Beta elsewhere; the server's push makes the program ask for her teams again.
    const std::size_t teamLists = graphQLCalls("GetTeams").size();
    ASSERT_EQ(leave(beta), 1);
    ASSERT_GE(server.socketEmit({{"to", fixture::adaEmail}, {"event", "UPDATE_TEAM"}, {"data", {{"message", "Beta was updated."}}}}), 1);
    ASSERT_TRUE(pumpUntil([&] { return graphQLCalls("GetTeams").size() > teamLists; }, 30)) << "no fresh team list";
    ASSERT_TRUE(pumpUntil([&] { return !probe.shows(betaButton); }, 60)) << "the program still shows Beta";

    // Later calculations update Alpha's row and leave Beta's as it was.
    const auto before = todaysPointsRows();
    ASSERT_TRUE(pumpUntil([&] { return todaysPointsRows()[alpha].updated != before.at(alpha).updated; }, 150))
        << "Alpha's row was not updated";
    rows = todaysPointsRows();
    EXPECT_EQ(rows[beta].updated, before.at(beta).updated);
    EXPECT_EQ(rows.size(), 2u);
    terminate();
}

}  // namespace
