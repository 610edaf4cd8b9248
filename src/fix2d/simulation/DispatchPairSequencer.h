#pragma once

#include "fix2d/simulation/DispatchPair.h"
#include "fix2d/world/PhysicsWorld.h"

#include <array>
#include <functional>
#include <span>
#include <vector>

namespace Rook::Fix2D {

/// Puts a step's pairs into the order in which they are solved and their events raised.
///
/// The pairs are sorted and dealt into phases, each of which is a run of batches of eight. Two batches of a phase never
/// share a moving body, so they may be solved side by side and the result is that of solving them in order. Only the
/// last phase, which takes whatever fits no other, lacks that promise.
///
/// A world of many moving bodies is first cut into regions, runs of bodies by their numbers, which are numbered by
/// place: a region is a part of the crowd. The pairs of two bodies of one region are the region's own, dealt into
/// phases of its own by the worker that sorts them, and solved by one worker, side by side with the other regions and
/// before the pairs between regions and with static bodies, which are dealt as above. The regions depend on the pairs
/// alone, not on the workers.
class DispatchPairSequencer {
public:
    static constexpr int32_t kNumPhases = 16;
    static constexpr int32_t kLastPhase = kNumPhases - 1;
    static constexpr size_t kBatchSize = 8;

    /// The regions are cut between blocks of the moving bodies, so that each has about as many pairs.
    static constexpr size_t kBlocks = 256;

    /// What `DealPairs` hands on at a time: a run of whole batches from the start of a phase, or what is left at its
    /// end.
    static constexpr size_t kRunSize = 8 * kBatchSize;

    /// Told of each run of a phase's pairs that will change no more, in the order of the runs within each phase.
    using RunListener = std::function<void(int32_t phase, std::span<const DispatchPair> run)>;

    /// From the broadphase's lists and the world's joints. The lists' number is the number of workers to use.
    void CreateDispatchPairs(const PhysicsWorld& world, std::span<const BodyPairList> lists)
    {
        SortPairs(world, lists);
        DealPairs({});
    }

    /// Takes the room that the steps of a world of that many moving bodies, of that many bodies in all and with that
    /// many of the broadphase's lists take in each worker's lists, so that a crowd that grows to it takes no more:
    /// for eight pairs a body, and `morePairs` more.
    void MakeRoomFor(int32_t dynamicBodyCount, int32_t bodyCount, int32_t listCount, size_t morePairs = 0);

    /// The first half of `CreateDispatchPairs`, on the workers: the pairs, sorted.
    void SortPairs(const PhysicsWorld& world, std::span<const BodyPairList> lists);

    /// The second half, on the calling thread: the sorted pairs dealt into phases. Each run is told to `listener` as
    /// soon as the dealing has filled it, so that another thread may work on it while the dealing goes on; the pairs
    /// it refers to stay where they are until the next sort.
    void DealPairs(const RunListener& listener);

    /// The pairs sorted, joints among them: more than any phase can come to hold.
    size_t SortedPairCount() const;

    /// Of those, the pairs that `DealPairs` deals, no fewer than its phases come to hold: with regions, those between
    /// regions and with static bodies.
    size_t DealtPairCount() const;

    /// One for a world of fewer than two regions' worth of moving bodies, whose pairs are all dealt as one.
    static int32_t RegionCount(int32_t dynamicBodyCount);
    static constexpr int32_t kMostRegions = 8;
    int32_t RegionCount() const { return m_regionCount; }

    /// The region's first moving body; the region ends where the next begins. Once the pairs are sorted.
    int32_t RegionStart(int32_t region) const { return static_cast<int32_t>(m_boundaries[region]); }

    /// The region's own pairs of one of its phases, of which no two batches share a body but in the last. Empty with
    /// one region.
    std::span<const DispatchPair> RegionPairs(int32_t region, int32_t phase) const
    {
        if (m_regionCount <= 1) {
            return {};
        }
        const SortSlice& slice = m_slices[region];
        return std::span(slice.own).subspan(slice.ownStarts[phase],
                                            slice.ownStarts[phase + 1] - slice.ownStarts[phase]);
    }

    /// In a phase, the pairs of two moving bodies come first.
    std::span<const DispatchPair> PhasePairs(int32_t phase) const { return m_phases.at(phase); }

private:
    /// One worker's pairs, grouped by the share of the sort that takes them; with several regions, by the block that
    /// tells their region.
    struct alignas(64) Outbox {
        std::vector<DispatchPair> pairs;
        std::vector<uint32_t> starts;

        /// With several regions, the pairs of each block of bodies by body A, which the regions are cut by; and by
        /// the last block whose first body is not beyond body A, which tells a pair's region once the cuts are known,
        /// since they fall at the blocks' first bodies.
        std::array<uint32_t, kBlocks> blockPairs{};
        std::array<uint32_t, kBlocks> cutBlockPairs{};
    };

    /// One worker's share of the sort: the pairs whose body A lies in a range.
    struct alignas(64) SortSlice {
        std::span<DispatchPair> pairs;
        std::vector<DispatchPair> buffer;
        std::vector<DispatchPair> scratch;
        std::vector<uint32_t> startsByA;
        std::vector<uint32_t> startsByB;

        /// With several regions, the slice is one: its own pairs by its phases, and the others, which are dealt
        /// with the rest of the world's. Then what its dealing works with: its own pairs in their order, each one's
        /// phase, and for each of its bodies a bit for each phase in which a finished batch holds it.
        std::vector<DispatchPair> own;
        std::array<uint32_t, kNumPhases + 1> ownStarts{};
        std::vector<DispatchPair> dealt;
        std::vector<DispatchPair> ownSorted;
        std::vector<uint8_t> ownPhases;
        std::vector<uint16_t> masks;
    };

    void CollectJoints(const PhysicsWorld& world);
    void Split(SortSlice& slice, size_t index, size_t room) const;
    void CutRegions(std::span<const Outbox> outboxes);
    size_t BlockOf(int32_t body) const;
    size_t CutBlockOf(int32_t body) const;
    void ScatterByBlock(std::span<const BodyPairList> lists, size_t first, size_t end, Outbox& outbox,
                        size_t room) const;
    void Scatter(const BodyPairList& list, Outbox& outbox, std::span<const uint32_t> boundaries, size_t room) const;
    void Sort(SortSlice& slice, size_t index, std::span<const uint32_t> boundaries, const PhysicsWorld& world) const;
    void AssignDynamicPairs(std::span<const DispatchPair> sorted);
    void AssignStaticPairs();
    void MarkBodies(int32_t phase, size_t newestPairs);
    void TellRuns(int32_t phase, bool isFinished);

    std::vector<DispatchPair> m_joints;
    std::vector<uint32_t> m_boundaries;
    /// With several regions: each block's first body, then the end of the last, and each region's first block, then
    /// the end of the last.
    std::array<uint32_t, kBlocks + 1> m_blockStarts{};
    std::array<uint32_t, kMostRegions + 1> m_regionBlocks{};
    std::vector<Outbox> m_outboxes;
    std::vector<SortSlice> m_slices;
    std::vector<DispatchPair> m_staticPairs;
    int32_t m_dynamicBodyCount = 0;
    size_t m_sliceCount = 0;
    size_t m_listCount = 0;
    int32_t m_regionCount = 1;

    /// Who hears of the runs while the pairs are dealt, and how much of each phase it has heard of.
    const RunListener* m_listener = nullptr;
    std::array<size_t, kNumPhases> m_told{};

    /// For each moving body, a bit for each phase in which a finished batch holds it.
    std::vector<uint16_t> m_phaseMasks;
    std::array<std::vector<DispatchPair>, kNumPhases> m_phases;
};

} // namespace Rook::Fix2D
