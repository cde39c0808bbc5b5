#include "platform/inputtally.h"

#include <algorithm>

namespace velmora::platform {

int InputArrivals::total() const
{
    int n = 0;
    for (const Count& c : counts)
        n += c.count;
    return n;
}

bool InputTally::add(InputEventKind kind, qint64 arrivalMs)
{
    const qint64 minute = arrivalMs / 60000;
    Slot& slot = m_slots[std::size_t(minute % qint64(m_slots.size()))];
    if (slot.minute.load(std::memory_order_relaxed) != minute)
        slot.minute.store(minute, std::memory_order_release);
    slot.counts[std::size_t(kind)].fetch_add(1, std::memory_order_release);
    m_lastKind.store(int(kind), std::memory_order_relaxed);
    m_lastEventMs.store(arrivalMs, std::memory_order_release);
    return !m_waiting.exchange(true, std::memory_order_acq_rel);
}

InputArrivals InputTally::take()
{
    // Cleared first: whatever arrives from now on announces itself again.
    m_waiting.store(false, std::memory_order_seq_cst);
    InputArrivals arrivals;
    for (Slot& slot : m_slots) {
        for (int kind = 0; kind < kKinds; ++kind) {
            std::atomic<quint32>& count = slot.counts[std::size_t(kind)];
            if (count.load(std::memory_order_relaxed) == 0)
                continue;
            const quint32 taken = count.exchange(0, std::memory_order_acq_rel);
            if (taken > 0)
                arrivals.counts.push_back({slot.minute.load(std::memory_order_acquire), InputEventKind(kind), int(taken)});
        }
    }
    std::stable_sort(arrivals.counts.begin(), arrivals.counts.end(),
                     [](const InputArrivals::Count& a, const InputArrivals::Count& b) { return a.minute < b.minute; });
    arrivals.lastEventMs = m_lastEventMs.load(std::memory_order_acquire);
    arrivals.lastKind = InputEventKind(m_lastKind.load(std::memory_order_relaxed));
    return arrivals;
}

}  // namespace velmora::platform
