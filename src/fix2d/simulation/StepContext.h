#pragma once

#include "fix2d/simulation/DispatchPairSequencer.h"
#include "fix2d/simulation/Jacobian.h"

#include <functional>
#include <span>
#include <vector>

namespace Rook::Fix2D {

/// A run of whole batches of one phase: what a worker takes at a time. It has room for a contact for each of its
/// pairs. Those that come about are packed at the front, and the three spans are cut to them.
struct WorkItem {
    static constexpr size_t kMaxPairs = DispatchPairSequencer::kRunSize;

    std::span<const DispatchPair> pairs;
    std::span<Contact> contacts;
    std::span<Jacobian> jacobians;
    std::span<JacobianModifiers> modifiers;
    bool batchesAreIndependent = false;
    bool hasEvents = false;

    /// Bit i for the Jacobians from i to i + 3 when they come from four of its batches, and so share no moving body:
    /// the solver may take them side by side. None where the batches are not independent.
    uint64_t fourWide = 0;
};

/// The contacts and Jacobians of one step, in storage that later steps reuse.
class StepContext {
public:
    /// Takes the room for that many pairs in every list that a step fills, as `Reset` and `DealAndRun` do with it.
    void MakeRoomFor(size_t room);

    /// Cuts the sequencer's phases into work items, which refer to its pairs. Reserves room for that many.
    void Reset(const DispatchPairSequencer& sequencer, size_t room);

    /// Deals the sorted pairs into phases on one worker while the others run `job` for their regions' work items and
    /// then for each dealt item as soon as its pairs are dealt, then runs it for the rest on all. The work items are
    /// those that `Reset` cuts, and each has had `job` once.
    void DealAndRun(DispatchPairSequencer& sequencer, int32_t workers, size_t room,
                    const std::function<void(WorkItem&)>& job);

    /// In the order of solving: the regions' own, region by region and in each by its phases, then the phases'.
    std::span<WorkItem> WorkItems() { return m_workItems; }
    std::span<WorkItem> RegionWorkItems(int32_t region);
    std::span<WorkItem> PhaseWorkItems(int32_t phase);

    /// The sequencer's regions, none where it has only one.
    int32_t RegionCount() const { return m_regionCount; }

    /// Calls `job` for every work item, on that many workers.
    void ForEachWorkItem(int32_t slices, const std::function<void(WorkItem&)>& job);

    /// The shares that a phase's work items are cut into, for up to `slices` workers: one for the last phase, whose
    /// items share bodies, and for a phase too small to be worth sharing.
    int32_t PhaseShares(int32_t phase, int32_t slices);

    /// The work items of one of those shares.
    std::span<WorkItem> PhaseShare(int32_t phase, int32_t shares, int32_t share);

private:
    /// The lists that the regions' own work items have their room in.
    struct RegionRoom {
        std::span<Contact> contacts;
        std::span<Jacobian> jacobians;
        std::span<JacobianModifiers> modifiers;
    };

    /// Counts the regions' own work items and pairs, and gives them their room.
    RegionRoom PlanRegions(const DispatchPairSequencer& sequencer, size_t room);
    /// Cuts one region's own pairs into its work items, each with its room.
    void CutRegion(const DispatchPairSequencer& sequencer, int32_t region, const RegionRoom& lists);
    /// Makes the regions' lists longer than `needed` by a share of it, within their room, for a crowd that packs
    /// tighter at the next step.
    void GrowRegionListsAhead(size_t needed);
    /// The regions' own work items first, then the phases'.
    std::vector<WorkItem> m_workItems;

    /// Where each region's own items begin, then where the phases' begin; and where each region's pairs' room begins.
    std::vector<size_t> m_regionStarts;
    std::vector<size_t> m_regionPairStarts;
    int32_t m_regionCount = 0;
    size_t m_regionPairCount = 0;
    std::vector<Contact> m_regionContacts;
    std::vector<Jacobian> m_regionJacobians;
    std::vector<JacobianModifiers> m_regionModifiers;

    /// While the pairs are dealt: the work items in the order in which they were dealt, each with its phase.
    std::vector<WorkItem> m_dealtItems;
    std::vector<int32_t> m_dealtPhases;

    std::array<size_t, DispatchPairSequencer::kNumPhases + 1> m_phaseStarts{};
    std::vector<Contact> m_contacts;
    std::vector<Jacobian> m_jacobians;
    std::vector<JacobianModifiers> m_modifiers;
};

} // namespace Rook::Fix2D
