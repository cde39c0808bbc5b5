// Selecting a team on the best-times graph and drawing a reply of three lists of three slots, offscreen.
#include "foundation/manualclock.h"
#include "ui/stats/besttimesviewwrapper.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

BestTimesResponse fullReply()
{
    auto list = [](double start) {
        return std::vector<BestTimes>{{QStringLiteral("2021-03-01"), start, start + 2, {}},
                                      {QStringLiteral("2021-03-03"), start + 1, start + 3, {}},
                                      {QStringLiteral("2021-03-05"), start + 2, start + 4, {}}};
    };
    BestTimesResponse reply;
    reply.success = true;
    reply.data = BTData{list(8), list(10), list(13)};
    return reply;
}

void BM_SelectTeamAndDrawReply(benchmark::State& state)
{
    ManualClock clock(double(QDateTime(QDate(2021, 3, 2), QTime(14, 20)).toSecsSinceEpoch()));
    const BestTimesResponse reply = fullReply();
    BestTimesViewWrapper view(clock, [&reply](const QString&, BestTimesViewWrapper::Completion done) {
        done(reply, std::nullopt);
    });
    view.resize(700, 300);
    view.setupGraphHostingView();
    view.show();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    const UserTeam team(QStringLiteral("b"), QStringLiteral("Beta"));
    for (auto _ : state) {
        view.updateSelectedTeam(team);
        clock.advance(BestTimesViewWrapper::requestDelay);
        QCoreApplication::processEvents();
        QPainter painter(&image);
        view.render(&painter);
        benchmark::DoNotOptimize(view.model().strokes().size());
    }
}
BENCHMARK(BM_SelectTeamAndDrawReply)->Unit(benchmark::kMillisecond);

}  // namespace
