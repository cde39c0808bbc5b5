// Input counting: batches of a hundred, the half-second move filter, keys in the program's own windows.
#include "trackingharness.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {
struct Input : ::testing::Test {
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
    void SetUp() override { h.start(); }
    qint64 storedCount()
    {
        qint64 sum = 0;
        for (const Row& r : h.rows(QStringLiteral("select eventCount from event_info")))
            sum += r.integer(u"eventCount");
        return sum;
    }
    int cachedKeys()
    {
        const auto counts = h.tracker().eventCache().countsAt(0);
        return counts ? (*counts)[std::size_t(EventType::KeyDown)] : 0;
    }
};
}  // namespace

TEST_F(Input, everyHundredthEventStoresTheBatchAndExitStoresTheRest)
{
    h.type(99);
    h.flush();
    EXPECT_EQ(storedCount(), 0);
    h.type(1);
    h.flush();
    EXPECT_EQ(storedCount(), 100);
    EXPECT_EQ(h.tracker().pendingEventCount(), 0);
    h.input.simulate(platform::InputEventKind::LeftMouseDown, 37);
    h.tracker().saveStatsOnAppExit();
    EXPECT_EQ(storedCount(), 137);
    const auto rows = h.rows(QStringLiteral("select eventType, hour from event_info"));
    ASSERT_EQ(rows.size(), 1u);  // one row per date and hour
    EXPECT_EQ(rows[0].integer(u"hour"), 10);
}

TEST_F(Input, movesAndScrollsCountOnceAfterAHalfSecondPause)
{
    struct Step { double after; platform::InputEventKind kind; };
    const Step steps[] = {
        {0, platform::InputEventKind::MouseMove},      // first ever: only the stamp
        {0.1, platform::InputEventKind::MouseMove},    // a stream 0.1 s apart counts nothing
        {0.1, platform::InputEventKind::MouseMove},
        {0.1, platform::InputEventKind::ScrollWheel},  // scrolls have their own stamp
        {0.6, platform::InputEventKind::MouseMove},    // after a pause: one move
        {0.1, platform::InputEventKind::ScrollWheel},  // 0.7 s after the first scroll: one scroll
        {0.5, platform::InputEventKind::MouseMove},    // exactly half a second: counts
    };
    for (const Step& s : steps) {
        h.clock.advance(s.after);
        h.input.simulate(s.kind);
    }
    const auto counts = *h.tracker().eventCache().countsAt(0);
    EXPECT_EQ(counts[std::size_t(EventType::MouseMove)], 2);
    EXPECT_EQ(counts[std::size_t(EventType::ScrollMove)], 1);
}

TEST_F(Input, keysInOwnWindowsAreCountedOnceAndPassedOrSwallowed)
{
    struct Case {
        const char* name;
        LocalKey key;
        bool allowsArrows;
        bool profileEditing;
        KeyDecision decision;
        int counted;
        int hides;
        std::vector<bool> tabSwitches;
    };
    const Case cases[] = {
        {"letter", LocalKey::Other, true, false, KeyDecision::Pass, 1, 0, {}},
        {"left arrow switches tab", LocalKey::LeftArrow, true, false, KeyDecision::Swallow, 1, 0, {true}},
        {"right arrow switches tab", LocalKey::RightArrow, true, false, KeyDecision::Swallow, 1, 0, {false}},
        {"arrow on a screen that edits text", LocalKey::RightArrow, false, false, KeyDecision::Pass, 1, 0, {}},
        {"escape hides the popover", LocalKey::Escape, true, false, KeyDecision::Swallow, 1, 1, {}},
        {"escape while the profile edits", LocalKey::Escape, true, true, KeyDecision::Pass, 1, 1, {}},
    };
    for (const Case& c : cases) {
        TrackingHarness fresh{localTime(2026, 3, 2, 10, 0)};
        fresh.start();
        fresh.shell.allowsArrowKeys = c.allowsArrows;
        fresh.shell.profileEditing = c.profileEditing;
        // As the monitor hands it over: counted first, then acted on.
        fresh.tracker().countLocalKeyDown(c.key);
        EXPECT_EQ(fresh.tracker().handleLocalKeyDown(c.key), c.decision) << c.name;
        const auto counts = fresh.tracker().eventCache().countsAt(0);
        EXPECT_EQ(counts ? (*counts)[std::size_t(EventType::KeyDown)] : 0, c.counted) << c.name;
        EXPECT_EQ(fresh.shell.popoverHides, c.hides) << c.name;
        EXPECT_EQ(fresh.shell.tabSwitches, c.tabSwitches) << c.name;
    }
}

TEST_F(Input, onlyTheLocalMonitorCountsInputInOwnWindows)
{
    // The global monitor never sees input sent to the program's own windows; the local monitor sees keys
    // only. A key there is counted once, whatever happens around it.
    h.tracker().countLocalKeyDown(LocalKey::Other);
    h.tracker().handleLocalKeyDown(LocalKey::Other);
    EXPECT_EQ(cachedKeys(), 1);
    const auto counts = *h.tracker().eventCache().countsAt(0);
    EXPECT_EQ(counts[std::size_t(EventType::Left_MouseDown)] + counts[std::size_t(EventType::MouseMove)]
                  + counts[std::size_t(EventType::ScrollMove)],
              0);
}

TEST_F(Input, nothingIsCountedWhileTheSystemSleeps)
{
    h.workspace.simulateSleep();
    h.type(5);
    EXPECT_EQ(cachedKeys(), 0);
    h.workspace.simulateWake();
    h.settle();
    h.type(5);
    EXPECT_EQ(cachedKeys(), 5);
}

TEST_F(Input, idleGapsOfAMinuteAreBookedOnceIntoTaskAndExecution)
{
    h.activate(app(QStringLiteral("org.gnu.emacs"), QStringLiteral("Emacs")));
    h.clock.advance(1);
    h.type(1);  // last input at 10:00:01
    struct Case { double at; double gap; };
    const Case cases[] = {{31, -1}, {91, 90}, {151, 60}, {181, -1}};
    const double base = localTime(2026, 3, 2, 10, 0) + 1;
    double inactive = 0;
    for (const Case& c : cases) {
        h.clock.setNow(base + c.at - 1);
        h.clock.advance(0);
        const auto booking = h.tracker().updateInactiveTimeOfCurrentTask();
        EXPECT_EQ(booking.gap, c.gap) << c.at;
        EXPECT_FALSE(booking.sleeping);
        inactive += std::max(0.0, c.gap);
    }
    const auto task = h.rows(QStringLiteral("select inactiveTime, done from task_info"));
    EXPECT_EQ(task[0].real(u"inactiveTime"), inactive);
    EXPECT_EQ(task[0].integer(u"done"), 0);
    const auto execution = h.rows(QStringLiteral("select inactiveTime, done from wf_execution_info"));
    EXPECT_EQ(execution[0].real(u"inactiveTime"), inactive);
    EXPECT_EQ(execution[0].integer(u"done"), 1);
}

namespace {
// What counting left behind, to compare two ways of handing the same input to the tracker.
struct Outcome {
    std::vector<std::array<int, 8>> minutes;
    qint64 stored = 0;
    int pending = 0;
    double inactive = 0;
    bool operator==(const Outcome&) const = default;
};

Outcome countInput(bool counted)
{
    const double start = localTime(2026, 3, 2, 10, 0);
    TrackingHarness h{start};
    h.start();
    h.activate(app(QStringLiteral("org.gnu.emacs"), QStringLiteral("Emacs")));
    struct Burst { double at; platform::InputEventKind kind; int count; };
    const Burst bursts[] = {
        {30, platform::InputEventKind::KeyDown, 150},         // the first batch of a hundred is full here
        {30, platform::InputEventKind::LeftMouseDown, 30},
        {59.9, platform::InputEventKind::RightMouseDown, 25}, // the second one here
        {70, platform::InputEventKind::KeyDown, 40},          // the next minute; the last input
    };
    if (counted) {
        // All of it arrives faster than the hand-over: one take sees it all, each count in its own minute.
        h.advance(70);
        for (const Burst& b : bursts)
            h.input.arrive(b.kind, qint64((start + b.at) * 1000), b.count);
        h.advance(EventsTracker::kInputTakePeriod);
    } else {
        for (const Burst& b : bursts) {
            h.advance(start + b.at - h.clock.now());
            h.input.simulate(b.kind, b.count);
        }
    }
    h.advance(start + 185 - h.clock.now());  // the tick at 10:03 books the 110 s since the last input
    Outcome outcome;
    for (int minute : {0, 1}) {
        const auto counts = h.tracker().eventCache().countsAt(minute);
        outcome.minutes.push_back(counts ? *counts : std::array<int, 8>{});
    }
    for (const Row& r : h.rows(QStringLiteral("select eventCount from event_info")))
        outcome.stored += r.integer(u"eventCount");
    outcome.pending = h.tracker().pendingEventCount();
    for (const Row& r : h.rows(QStringLiteral("select inactiveTime from task_info")))
        outcome.inactive += r.real(u"inactiveTime");
    return outcome;
}
}  // namespace

TEST(CountedInput, takenInOneBatchItLeavesWhatEventByEventHandlingLeaves)
{
    const Outcome byEvent = countInput(false);
    const Outcome byBatch = countInput(true);
    EXPECT_EQ(byEvent.minutes[0][std::size_t(EventType::KeyDown)], 150);
    EXPECT_EQ(byEvent.minutes[1][std::size_t(EventType::KeyDown)], 40);
    EXPECT_EQ(byEvent.stored, 245);  // each minute's run stores what is counted
    EXPECT_EQ(byEvent.pending, 0);
    EXPECT_DOUBLE_EQ(byEvent.inactive, 110);
    EXPECT_TRUE(byEvent == byBatch) << "stored " << byBatch.stored << ", pending " << byBatch.pending
                                    << ", inactive " << byBatch.inactive;
}

TEST(CountedInput, aCalculationSeesEveryEventBeforeItAndSleepTakesWhatCameBefore)
{
    const double start = localTime(2026, 3, 2, 10, 0);
    TrackingHarness h{start};
    h.start();
    // Arrived a moment before the tick, too late for the hand-over period: the run takes it itself.
    h.advance(59.9);
    h.input.arrive(platform::InputEventKind::KeyDown, qint64((start + 59.9) * 1000), 300);
    h.advance(0.1);
    EXPECT_GT(h.calculator().getLatestStats().at(StatsType::Activity).statsValue, 0);
    EXPECT_EQ(h.tracker().eventCache().countsAt(0).value_or(MinuteCounts{})[std::size_t(EventType::KeyDown)], 300);

    // Counted before the sleep: kept. Counted while asleep: dropped, as the handlers drop it.
    h.input.arrive(platform::InputEventKind::LeftMouseDown, qint64((start + 60) * 1000), 7);
    h.workspace.simulateSleep();
    h.input.arrive(platform::InputEventKind::LeftMouseDown, qint64((start + 61) * 1000), 5);
    h.advance(1);
    h.workspace.simulateWake();
    h.settle();
    EXPECT_EQ(h.tracker().eventCache().countsAt(1).value_or(MinuteCounts{})[std::size_t(EventType::Left_MouseDown)], 7);
}

TEST(CountedInput, aCalculationAndSleepWaitForTheMonitorToReadWhatReachedIt)
{
    const double start = localTime(2026, 3, 2, 10, 0);
    TrackingHarness h{start};
    h.start();
    const auto cached = [&](int minute, EventType type) {
        return h.tracker().eventCache().countsAt(minute).value_or(MinuteCounts{})[std::size_t(type)];
    };
    // On the monitor's socket, not yet in its counts, when the tick comes.
    h.advance(59.9);
    h.input.arriveUnread(platform::InputEventKind::KeyDown, qint64((start + 59.9) * 1000), 40);
    h.advance(0.1);
    EXPECT_EQ(cached(0, EventType::KeyDown), 40);

    h.input.arriveUnread(platform::InputEventKind::LeftMouseDown, qint64((start + 60.5) * 1000), 3);
    h.workspace.simulateSleep();
    h.workspace.simulateWake();
    h.settle();
    EXPECT_EQ(cached(1, EventType::Left_MouseDown), 3);
}
