#include "fix2d/simulation/StepContext.h"

#include "engine/entities/Jobs.h"
#include "fix2d/simulation/GrowTo.h"

#include <atomic>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Rook::Fix2D {
namespace {

/// A phase of fewer work items is solved before the workers could be told of it.
constexpr size_t kSmallestParallelPhase = 6;

/// Work items that the dealer counts in at once, so that it takes the line of the count from those who wait for it
/// less often.
constexpr size_t kItemsShownTogether = 4;

} // namespace

void StepContext::Reset(const DispatchPairSequencer& sequencer, size_t room)
{
    size_t total = 0;
    for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
        total += sequencer.PhasePairs(phase).size();
    }
    const std::span<Contact> contacts = GrowTo(m_contacts, total, room);
    const std::span<Jacobian> jacobians = GrowTo(m_jacobians, total, room);
    const std::span<JacobianModifiers> modifiers = GrowTo(m_modifiers, total, room);

    m_workItems.clear();
    m_workItems.reserve(room / WorkItem::kMaxPairs + DispatchPairSequencer::kNumPhases);
    size_t offset = 0;
    for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
        for (std::span<const DispatchPair> pairs = sequencer.PhasePairs(phase); !pairs.empty();) {
            const size_t size = std::min(pairs.size(), WorkItem::kMaxPairs);
            m_workItems.push_back({pairs.first(size), contacts.subspan(offset, size), jacobians.subspan(offset, size),
                                   modifiers.subspan(offset, size), phase != DispatchPairSequencer::kLastPhase});
            pairs = pairs.subspan(size);
            offset += size;
        }
        m_phaseStarts[phase + 1] = m_workItems.size();
    }
}

void StepContext::DealAndRun(DispatchPairSequencer& sequencer, int32_t workers, size_t room,
                             const std::function<void(WorkItem&)>& job)
{
    constexpr int32_t kPhases = DispatchPairSequencer::kNumPhases;
    // Every phase but the last may end in a run that is not full.
    const size_t most = sequencer.SortedPairCount() / WorkItem::kMaxPairs + kPhases;
    const std::span<WorkItem> dealt = GrowTo(m_dealtItems, most, room / WorkItem::kMaxPairs + kPhases);
    const std::span<int32_t> phases = GrowTo(m_dealtPhases, most, room / WorkItem::kMaxPairs + kPhases);
    const std::span<Contact> contacts = GrowTo(m_contacts, most * WorkItem::kMaxPairs, room);
    const std::span<Jacobian> jacobians = GrowTo(m_jacobians, most * WorkItem::kMaxPairs, room);
    const std::span<JacobianModifiers> modifiers = GrowTo(m_modifiers, most * WorkItem::kMaxPairs, room);

    // The dealer writes items and then counts them in, a few at a time, on a line of its own; the others take items
    // by their count, in the order dealt, and count what they take on another.
    struct alignas(64) Dealt {
        std::atomic<size_t> ready = 0;
        std::atomic<bool> isOver = false;
    } shown;
    struct alignas(64) Taken {
        std::atomic<size_t> count = 0;
    } taken;
    const auto deal = [&] {
        size_t count = 0;
        // Should the dealing fail, the others stop waiting for it all the same.
        struct Finish {
            Dealt& shown;
            const size_t& count;
            ~Finish()
            {
                shown.ready.store(count, std::memory_order_release);
                shown.isOver.store(true, std::memory_order_release);
            }
        } const finish{shown, count};
        const auto show = [&](int32_t phase, std::span<const DispatchPair> pairs) {
            const size_t offset = count * WorkItem::kMaxPairs;
            dealt[count] = {pairs, contacts.subspan(offset, pairs.size()), jacobians.subspan(offset, pairs.size()),
                            modifiers.subspan(offset, pairs.size()), phase != DispatchPairSequencer::kLastPhase};
            phases[count] = phase;
            // All but the newest item, whose last cache line the next one may share.
            if (++count % kItemsShownTogether == 0) {
                shown.ready.store(count - 1, std::memory_order_release);
            }
        };
        // By reference, which the listener holds without taking memory.
        sequencer.DealPairs(std::cref(show));
    };
    // Until every item is dealt and taken. The wait is for the dealer alone, and no longer than its dealing.
    const auto takeItems = [&] {
        for (;;) {
            size_t next = taken.count.load(std::memory_order_relaxed);
            if (next < shown.ready.load(std::memory_order_acquire)) {
                if (taken.count.compare_exchange_weak(next, next + 1, std::memory_order_relaxed)) {
                    job(dealt[next]);
                }
                continue;
            }
            if (shown.isOver.load(std::memory_order_acquire) && next >= shown.ready.load(std::memory_order_acquire)) {
                return;
            }
#ifdef __SSE2__
            _mm_pause();
#endif
        }
    };
    Jobs::Run(workers, [&](int32_t slice) {
        if (slice == 0) {
            deal();
        }
        takeItems();
    });

    // Into the order of solving: by phase, and within a phase in the order dealt, which is the order of its pairs.
    const size_t count = shown.ready.load(std::memory_order_relaxed);
    m_phaseStarts.fill(0);
    for (const int32_t phase : phases.first(count)) {
        ++m_phaseStarts[phase + 1];
    }
    std::array<size_t, kPhases> next{};
    for (int32_t phase = 0; phase < kPhases; ++phase) {
        m_phaseStarts[phase + 1] += m_phaseStarts[phase];
        next[phase] = m_phaseStarts[phase];
    }
    m_workItems.reserve(room / WorkItem::kMaxPairs + kPhases);
    m_workItems.resize(count);
    for (size_t index = 0; index < count; ++index) {
        m_workItems[next[phases[index]]++] = dealt[index];
    }
}

std::span<WorkItem> StepContext::PhaseWorkItems(int32_t phase)
{
    return WorkItems().subspan(m_phaseStarts.at(phase), m_phaseStarts.at(phase + 1) - m_phaseStarts.at(phase));
}

// A worker takes the same share of each phase as it will when solving, so the Jacobians are in its own cache by then.
void StepContext::ForEachWorkItem(int32_t slices, const std::function<void(WorkItem&)>& job)
{
    Jobs::Run(slices, [&](size_t slice) {
        for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
            const std::span<WorkItem> items = PhaseWorkItems(phase);
            for (size_t i = items.size() * slice / slices; i < items.size() * (slice + 1) / slices; ++i) {
                job(items[i]);
            }
        }
    });
}

int32_t StepContext::PhaseShares(int32_t phase, int32_t slices)
{
    const size_t items = PhaseWorkItems(phase).size();
    const bool isParallel = phase != DispatchPairSequencer::kLastPhase && items >= kSmallestParallelPhase;
    return static_cast<int32_t>(std::min(items, static_cast<size_t>(isParallel ? std::max(slices, 1) : 1)));
}

std::span<WorkItem> StepContext::PhaseShare(int32_t phase, int32_t shares, int32_t share)
{
    const std::span<WorkItem> items = PhaseWorkItems(phase);
    const size_t first = items.size() * static_cast<size_t>(share) / static_cast<size_t>(shares);
    const size_t end = items.size() * static_cast<size_t>(share + 1) / static_cast<size_t>(shares);
    return items.subspan(first, end - first);
}

} // namespace Rook::Fix2D
