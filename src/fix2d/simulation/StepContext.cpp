#include "fix2d/simulation/StepContext.h"

#include "engine/core/Processor.h"
#include "engine/entities/Jobs.h"
#include "fix2d/simulation/GrowTo.h"

#include <atomic>

namespace Rook::Fix2D {
namespace {

/// A phase of fewer work items is solved by one worker: shared out, it would save less than the wait for all the
/// workers that its own stage of the solver adds.
constexpr size_t kSmallestParallelPhase = 6;

/// The share of a step's region pairs by which their lists are made longer ahead, for the pairs that a crowd gains as
/// it packs tighter: some tens a step in a crowd of 10,000.
constexpr size_t kRegionRoomAhead = 16;

/// Work items that the dealer counts in at once, so that it takes the line of the count from those who wait for it
/// less often.
constexpr size_t kItemsShownTogether = 4;

} // namespace

void StepContext::MakeRoomFor(size_t room)
{
    const size_t items = room / WorkItem::kMaxPairs + DispatchPairSequencer::kNumPhases;
    m_dealtItems.reserve(items);
    m_workItems.reserve(2 * items);
    m_dealtPhases.reserve(items);
    m_regionStarts.reserve(DispatchPairSequencer::kMostRegions + 1);
    m_regionPairStarts.reserve(DispatchPairSequencer::kMostRegions + 1);
    for (std::vector<Contact>* list : {&m_regionContacts, &m_contacts}) {
        list->reserve(room);
    }
    for (std::vector<Jacobian>* list : {&m_regionJacobians, &m_jacobians}) {
        list->reserve(room);
    }
    for (std::vector<JacobianModifiers>* list : {&m_regionModifiers, &m_modifiers}) {
        list->reserve(room);
    }
}

StepContext::RegionRoom StepContext::PlanRegions(const DispatchPairSequencer& sequencer, size_t room)
{
    m_regionCount = sequencer.RegionCount() > 1 ? sequencer.RegionCount() : 0;
    m_regionStarts.reserve(DispatchPairSequencer::kMostRegions + 1);
    m_regionPairStarts.reserve(DispatchPairSequencer::kMostRegions + 1);
    m_regionStarts.assign(1, 0);
    m_regionPairStarts.assign(1, 0);
    for (int32_t region = 0; region < m_regionCount; ++region) {
        size_t items = 0;
        size_t pairs = 0;
        for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
            const size_t size = sequencer.RegionPairs(region, phase).size();
            items += (size + WorkItem::kMaxPairs - 1) / WorkItem::kMaxPairs;
            pairs += size;
        }
        m_regionStarts.push_back(m_regionStarts.back() + items);
        m_regionPairStarts.push_back(m_regionPairStarts.back() + pairs);
    }
    m_regionPairCount = m_regionPairStarts.back();
    // The regions' items come first in the order of solving; the phases' follow once they are cut.
    m_workItems.reserve(2 * (room / WorkItem::kMaxPairs + DispatchPairSequencer::kNumPhases));
    m_workItems.resize(m_regionStarts.back());
    return {GrowTo(m_regionContacts, m_regionPairCount, room), GrowTo(m_regionJacobians, m_regionPairCount, room),
            GrowTo(m_regionModifiers, m_regionPairCount, room)};
}

void StepContext::CutRegion(const DispatchPairSequencer& sequencer, int32_t region, const RegionRoom& lists)
{
    size_t item = m_regionStarts[region];
    size_t offset = m_regionPairStarts[region];
    for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
        for (std::span<const DispatchPair> pairs = sequencer.RegionPairs(region, phase); !pairs.empty();) {
            const size_t size = std::min(pairs.size(), WorkItem::kMaxPairs);
            m_workItems[item++] = {pairs.first(size), lists.contacts.subspan(offset, size),
                                   lists.jacobians.subspan(offset, size), lists.modifiers.subspan(offset, size),
                                   phase != DispatchPairSequencer::kLastPhase};
            pairs = pairs.subspan(size);
            offset += size;
        }
    }
}

/// A list grown here takes its new memory from the system at its first touch, page by page: grown on a worker while
/// the others work, that does not hold up the thread that cuts the next step's regions before their job.
void StepContext::GrowRegionListsAhead(size_t needed)
{
    const size_t wanted = needed + needed / kRegionRoomAhead;
    const auto grow = [wanted](auto& list) {
        if (list.size() < wanted) {
            list.resize(std::min(wanted, list.capacity()));
        }
    };
    grow(m_regionContacts);
    grow(m_regionJacobians);
    grow(m_regionModifiers);
}

std::span<WorkItem> StepContext::RegionWorkItems(int32_t region)
{
    return WorkItems().subspan(m_regionStarts.at(region), m_regionStarts.at(region + 1) - m_regionStarts.at(region));
}

void StepContext::Reset(const DispatchPairSequencer& sequencer, size_t room)
{
    const RegionRoom lists = PlanRegions(sequencer, room);
    for (int32_t region = 0; region < m_regionCount; ++region) {
        CutRegion(sequencer, region, lists);
    }
    size_t total = 0;
    for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
        total += sequencer.PhasePairs(phase).size();
    }
    const std::span<Contact> contacts = GrowTo(m_contacts, total, room);
    const std::span<Jacobian> jacobians = GrowTo(m_jacobians, total, room);
    const std::span<JacobianModifiers> modifiers = GrowTo(m_modifiers, total, room);

    const size_t base = m_workItems.size();
    size_t offset = 0;
    for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
        for (std::span<const DispatchPair> pairs = sequencer.PhasePairs(phase); !pairs.empty();) {
            const size_t size = std::min(pairs.size(), WorkItem::kMaxPairs);
            m_workItems.push_back({pairs.first(size), contacts.subspan(offset, size), jacobians.subspan(offset, size),
                                   modifiers.subspan(offset, size), phase != DispatchPairSequencer::kLastPhase});
            pairs = pairs.subspan(size);
            offset += size;
        }
        m_phaseStarts[phase + 1] = m_workItems.size() - base;
    }
}

void StepContext::DealAndRun(DispatchPairSequencer& sequencer, int32_t workers, size_t room,
                             const std::function<void(WorkItem&)>& job)
{
    constexpr int32_t kPhases = DispatchPairSequencer::kNumPhases;
    // Every phase but the last may end in a run that is not full. Only the dealt pairs take room here, the regions' own
    // have theirs: room for all the pairs sorted would be several times what they need, and what a list is made longer
    // by as a crowd packs tighter is fresh memory, which the system hands over page by page at its first touch.
    const size_t most = sequencer.DealtPairCount() / WorkItem::kMaxPairs + kPhases;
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
            Engine::PauseInSpin();
        }
    };
    const RegionRoom lists = PlanRegions(sequencer, room);
    // Each worker makes its regions' own items first, as the same worker sorted their pairs and will solve them, then
    // takes dealt ones, and last what is left of the others' regions. A region's items are cut by whoever comes to it
    // first, mostly its own worker, into lines that stay in that worker's cache; the others wait for the cut.
    enum : uint8_t { kUncut, kCutting, kCut };
    struct alignas(64) RegionTaken {
        std::atomic<size_t> count = 0;
        std::atomic<uint8_t> cut = kUncut;
    };
    std::array<RegionTaken, DispatchPairSequencer::kMostRegions> regionTaken;
    const auto regions = static_cast<size_t>(m_regionCount);
    const auto takeRegion = [&](size_t region) {
        std::atomic<uint8_t>& cut = regionTaken[region].cut;
        if (uint8_t uncut = kUncut; cut.compare_exchange_strong(uncut, kCutting, std::memory_order_acquire)) {
            CutRegion(sequencer, static_cast<int32_t>(region), lists);
            cut.store(kCut, std::memory_order_release);
        } else {
            Jobs::SpinUntil([&] { return cut.load(std::memory_order_acquire) == kCut; });
        }
        const size_t first = m_regionStarts[region];
        const size_t size = m_regionStarts[region + 1] - first;
        for (size_t item; (item = regionTaken[region].count.fetch_add(1, std::memory_order_relaxed)) < size;) {
            job(m_workItems[first + item]);
        }
    };
    Jobs::Run(workers, [&](int32_t slice) {
        if (slice == 0) {
            deal();
        }
        // Only the lists' lengths change: no item's place in them moves. Before its regions, so that the others take
        // over their items should the new pages hold this worker up.
        if (slice == workers - 1) {
            GrowRegionListsAhead(m_regionPairCount);
        }
        const size_t first = regions * static_cast<size_t>(slice) / static_cast<size_t>(workers);
        const size_t end = regions * static_cast<size_t>(slice + 1) / static_cast<size_t>(workers);
        for (size_t region = first; region < end; ++region) {
            takeRegion(region);
        }
        takeItems();
        for (size_t other = 1; other < regions; ++other) {
            takeRegion((first + other) % regions);
        }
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
    const size_t base = m_workItems.size();
    m_workItems.resize(base + count);
    for (size_t index = 0; index < count; ++index) {
        m_workItems[base + next[phases[index]]++] = dealt[index];
    }
}

std::span<WorkItem> StepContext::PhaseWorkItems(int32_t phase)
{
    const size_t base = m_regionStarts.back();
    return WorkItems().subspan(base + m_phaseStarts.at(phase), m_phaseStarts.at(phase + 1) - m_phaseStarts.at(phase));
}

// A worker takes the same share of each phase as it will when solving, so the Jacobians are in its own cache by then.
void StepContext::ForEachWorkItem(int32_t slices, const std::function<void(WorkItem&)>& job)
{
    Jobs::Run(slices, [&](size_t slice) {
        const auto regions = static_cast<size_t>(m_regionCount);
        for (size_t item = m_regionStarts[regions * slice / slices];
             item < m_regionStarts[regions * (slice + 1) / slices]; ++item) {
            job(m_workItems[item]);
        }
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
