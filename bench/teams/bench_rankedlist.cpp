// The ranked members list grown to 2,000 members (40 pages of 50): merging and showing one page, and
// painting the list scrolled by one screen, offscreen (targets: a page under 5 ms, a screen under 16 ms).
#include "teams/memberthumbnails.h"
#include "teams/rankedmemberpages.h"
#include "ui/teams/rankedmembersmodel.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <memory>

namespace velmora {
namespace {

constexpr int pages = 40;

// Ranks run on from page to page: with 50 members a page, index 1 starts at rank 51 and index 39
// ends at rank 2000. Points fall as the rank grows, so the rows arrive already in ranked order.
QVariantMap page(const QString& team, int index)
{
    QVariantList members;
    for (int i = 0; i < RankedMemberPages::pageSize; ++i) {
        const int rank = index * RankedMemberPages::pageSize + i + 1;
        members.append(QVariantMap{{"rank", rank},
                                   {"weekPoints", 5000 - rank},
                                   {"weekActiveTime", 3000 - rank},
                                   {"weekProductivity", 99.5 - rank % 90},
                                   {"type", "member"},
                                   {"user", QVariantMap{{"id", QStringLiteral("u-%1").arg(rank)},
                                                        {"fullname", QStringLiteral("Member %1").arg(rank)}}}});
    }
    return {{"teamId", team}, {"members", members}};
}

struct RankedList {
    // The model is built on the thumbnails, so they come first; members are destroyed in reverse,
    // so the view goes before the model it shows.
    MemberThumbnails thumbnails;
    RankedMembersModel model{thumbnails, {}};
    RankedMemberPages pages;
    QListView view;

    RankedList()
    {
        view.setModel(&model);
        view.setItemDelegate(new RankedMemberDelegate(model, &view));
        view.setUniformItemSizes(true);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.resize(680, 170);
        view.show();
        pages.select("alpha", "m-1", QString::number(velmora::pages * RankedMemberPages::pageSize));
    }
    // One page asked, arrived, merged and shown.
    void loadPage(int index)
    {
        // A request must still be due here: callers pass 0, 1, 2 and so on, and stop after the
        // last page.
        const auto request = pages.nextRequest();
        // The row count before the merge marks where the new rows begin: with two full pages held
        // it is 100, and mid(100) hands the model only the third page.
        const int before = int(pages.rows().size());
        pages.pageArrived(*request, page("alpha", index));
        model.appendMembers(pages.rows().mid(before), "u-1");
        // Work the view has posted for later runs here, so it counts towards the page's time.
        QCoreApplication::processEvents();
    }
};

// One iteration is one page; the list starts again once it holds every member.
void mergeRankedPage(benchmark::State& state)
{
    auto list = std::make_unique<RankedList>();
    int index = 0;
    for (auto _ : state) {
        if (index == pages) {
            state.PauseTiming();
            list = std::make_unique<RankedList>();
            index = 0;
            state.ResumeTiming();
        }
        list->loadPage(index++);
    }
}
BENCHMARK(mergeRankedPage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void paintScrolledScreen(benchmark::State& state)
{
    RankedList list;
    for (int index = 0; index < pages; ++index)
        list.loadPage(index);
    QImage target(list.view.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = list.view.verticalScrollBar();
    int y = 0;
    for (auto _ : state) {
        // With a height of 170 and a maximum of 1000, y goes 170, 340 up to 850, then wraps to 20,
        // so the next pass stops at other offsets. The lower bound of 1 avoids a remainder by zero
        // when nothing scrolls.
        y = (y + list.view.viewport()->height()) % std::max(1, bar->maximum());
        bar->setValue(y);
        list.view.viewport()->render(&target);
    }
}
BENCHMARK(paintScrolledScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
}  // namespace velmora

int main(int argc, char** argv)
{
    // The platform has to be chosen before QApplication is built, which reads it; a value already
    // set is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
