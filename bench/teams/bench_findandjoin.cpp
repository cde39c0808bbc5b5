// Find and join with 5,000 teams, offscreen: the list shown after the server's answer (read, filtered and
// painted; target under 100 ms) and one keystroke of the search (filtered and repainted; target a median
// under 16 ms). Rows are painted by one delegate: no widget per team.
#include "teams/joinableteams.h"
#include "ui/teams/findteamsscreen.h"
#include "widgets/rowbuttonkeys.h"

#include <QCoreApplication>
#include <QImage>
#include <QListView>
#include <benchmark/benchmark.h>

namespace velmora {
namespace {

constexpr int teamCount = 5000;

GetAllOtherTeamsToJoinQuery::Data answer()
{
    using Team = TeamToJoin;
    RecordList<Team> teams{std::in_place};
    for (int i = 0; i < teamCount; ++i) {
        const ENUM_TEAM_PRIVACY privacy = i % 3 == 0 ? ENUM_TEAM_PRIVACY::private_ : ENUM_TEAM_PRIVACY::public_;
        teams->emplace_back(Team(QStringLiteral("65f1b%1").arg(i, 19, 10, QLatin1Char('0')),
                                 QStringLiteral("Team %1 %2").arg(i).arg(i % 7 == 0 ? "Runners" : "Makers"), privacy,
                                 {}, QString::number(i % 50)));
    }
    return GetAllOtherTeamsToJoinQuery::Data(teams);
}

struct TeamList {
    JoinableTeams teams;
    JoinableTeamsModel model{teams};
    QListView view;
    widgets::RowButtonKeys* keys = nullptr;
    QImage target;

    TeamList()
    {
        view.setModel(&model);
        keys = new widgets::RowButtonKeys(view, [](int) { return 1; });
        view.setItemDelegate(new JoinableTeamDelegate(teams, *keys, &view));
        view.setUniformItemSizes(true);
        view.resize(680, 420);
        view.show();
        target = QImage(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    void paint()
    {
        QCoreApplication::processEvents();
        view.viewport()->render(&target);
    }
};

void showAnsweredList(benchmark::State& state)
{
    const auto data = answer();
    TeamList list;
    for (auto _ : state) {
        list.teams.setTeams(data);
        list.model.refresh();
        list.paint();
    }
    state.counters["rows"] = list.teams.shownCount();
}
BENCHMARK(showAnsweredList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// Typing "Runners" one letter at a time, then clearing it: each iteration is one keystroke.
void searchKeystroke(benchmark::State& state)
{
    TeamList list;
    list.teams.setTeams(answer());
    list.model.refresh();
    const QString word = QStringLiteral("Runners");
    int typed = 0;
    for (auto _ : state) {
        typed = (typed + 1) % (word.size() + 1);
        list.teams.setSearch(word.left(typed));
        list.model.refresh();
        list.paint();
    }
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
}  // namespace velmora
