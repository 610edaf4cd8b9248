#include "fix2d/simulation/DispatchPairSequencer.h"

#include "engine/entities/Jobs.h"
#include "fix2d/simulation/GrowTo.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace Rook::Fix2D {
namespace {

/// A crowd's pairs spread over at least this many phases.
constexpr size_t kFullPhases = 4;

/// Of a packed crowd's pairs, the share that its last phase may hold.
constexpr size_t kPackedLastPhase = 2;

/// A region's moving bodies, at least.
constexpr int32_t kBodiesPerRegion = 1024;

/// Calls `visit(pair)` for the pairs from `first` to `end` of all the lists, taken one after another.
template <class Visit>
void ForEachPairIn(std::span<const BodyPairList> lists, size_t first, size_t end, const Visit& visit)
{
    size_t offset = 0;
    for (const BodyPairList& list : lists) {
        const size_t size = list.pairs.size();
        const size_t from = std::clamp(first, offset, offset + size) - offset;
        const size_t to = std::clamp(end, offset, offset + size) - offset;
        for (const IndexPair pair : std::span(list.pairs).subspan(from, to - from)) {
            visit(pair);
        }
        offset += size;
    }
}

/// By body A, then by body B.
bool IsBefore(DispatchPair pair, DispatchPair other)
{
    return pair.PhysicsBodyIndexA() != other.PhysicsBodyIndexA() ? pair.PhysicsBodyIndexA() < other.PhysicsBodyIndexA()
                                                                 : pair.PhysicsBodyIndexB() < other.PhysicsBodyIndexB();
}

/// Of the same two bodies, a contact survives only behind a joint that allows it. The pairs are sorted.
class SameBodies {
public:
    bool Skips(DispatchPair pair)
    {
        if (pair.HasSameBodies(m_previous) && pair.IsContact() && !m_contactAllowed) [[unlikely]] {
            return true;
        }
        m_previous = pair;
        m_contactAllowed = pair.IsJoint() && pair.JointAllowsCollision();
        return false;
    }

private:
    DispatchPair m_previous;
    bool m_contactAllowed = false;
};

} // namespace

void DispatchPairSequencer::SortPairs(const PhysicsWorld& world, std::span<const BodyPairList> lists)
{
    CollectJoints(world);
    m_dynamicBodyCount = world.DynamicBodyCount();
    m_regionCount = RegionCount(m_dynamicBodyCount);
    // The sorted pairs do not depend on the slices; with regions, a slice is a region.
    const std::span<SortSlice> slices =
        GrowTo(m_slices, m_regionCount > 1 ? static_cast<size_t>(m_regionCount) : lists.size());
    const std::span<Outbox> outboxes = GrowTo(m_outboxes, lists.size());
    m_sliceCount = slices.size();
    m_listCount = lists.size();
    const size_t room = RoomForPairs(m_dynamicBodyCount);

    // Slice i sorts the pairs whose body A lies from boundary i on, below boundary i + 1.
    m_boundaries.resize(slices.size() + 1);
    // Each worker hands its pairs to the slices that sort them, so that a slice reads only its own.
    if (m_regionCount > 1) {
        for (size_t block = 0; block <= kBlocks; ++block) {
            m_blockStarts[block] =
                static_cast<uint32_t>(int64_t{m_dynamicBodyCount} * static_cast<int64_t>(block) / int64_t{kBlocks});
        }
        // With regions, each worker takes an even run of all the lists' pairs one after another, which spares the
        // lists' sizes, and counts them by block for the regions' cuts.
        size_t total = 0;
        for (const BodyPairList& list : lists) {
            total += list.pairs.size();
        }
        // Each worker's run is grouped by block, which does not wait for the cuts: a region is a run of blocks.
        Jobs::Run(static_cast<int32_t>(lists.size()), [&, workers = lists.size()](size_t worker) {
            ScatterByBlock(lists, total * worker / workers, total * (worker + 1) / workers, outboxes[worker], room);
        });
        CutRegions(outboxes);
    } else {
        for (size_t slice = 0; slice <= slices.size(); ++slice) {
            m_boundaries[slice] = static_cast<uint32_t>(int64_t{m_dynamicBodyCount} * slice / slices.size());
        }
        Jobs::Run(static_cast<int32_t>(lists.size()),
                  [&](size_t list) { Scatter(lists[list], outboxes[list], m_boundaries, room); });
    }
    Jobs::Run(static_cast<int32_t>(slices.size()), [&](size_t slice) {
        Sort(slices[slice], slice, m_boundaries, world);
        if (m_regionCount > 1) {
            Split(slices[slice], slice, room);
        }
    });
}

void DispatchPairSequencer::MakeRoomFor(int32_t dynamicBodyCount, int32_t bodyCount, int32_t listCount,
                                        size_t morePairs)
{
    const int32_t regions = RegionCount(dynamicBodyCount);
    const auto lists = static_cast<size_t>(std::max(listCount, 1));
    const size_t slices = regions > 1 ? static_cast<size_t>(regions) : lists;
    const size_t room = RoomForPairs(dynamicBodyCount, morePairs);
    const size_t movingRoom = std::bit_ceil(static_cast<size_t>(std::max(dynamicBodyCount, 1)));
    const size_t bodyRoom = std::bit_ceil(static_cast<size_t>(std::max(bodyCount, 1)));
    // What `SortPairs`, `Split` and `DealPairs` take at their first step of that size.
    for (Outbox& outbox : GrowTo(m_outboxes, lists)) {
        outbox.pairs.reserve(room);
        outbox.starts.reserve(std::max(slices, kBlocks) + 1);
    }
    for (SortSlice& slice : GrowTo(m_slices, slices)) {
        slice.buffer.reserve(room);
        slice.scratch.reserve(room);
        slice.startsByA.reserve(bodyRoom);
        slice.startsByB.reserve(bodyRoom);
        if (regions > 1) {
            for (std::vector<DispatchPair>* list : {&slice.own, &slice.dealt, &slice.ownSorted}) {
                list->reserve(room);
            }
            slice.ownPhases.reserve(room);
            slice.masks.reserve(movingRoom);
        }
    }
    m_boundaries.reserve(slices + 1);
    m_phaseMasks.reserve(movingRoom);
    m_staticPairs.reserve(room);
    // On several workers the pairs are dealt to a listener, and each phase then has room for every pair. On one, the
    // last phase of a crowd that packs in as it comes takes what fits in no other, more than a phase's share; of a
    // crowd packed tighter than eight a body, most of its pairs, since the batches of any other phase share no body.
    for (std::vector<DispatchPair>& phase : m_phases) {
        phase.reserve(lists > 1 ? room : room / kFullPhases);
    }
    m_phases[kLastPhase].reserve(lists > 1 || morePairs > 0 ? room : room / kPackedLastPhase);
}

/// Region r begins at the first boundary between blocks that has r regions' shares of the pairs before it.
void DispatchPairSequencer::CutRegions(std::span<const Outbox> outboxes)
{
    std::array<uint64_t, kBlocks + 1> before{};
    for (size_t block = 0; block < kBlocks; ++block) {
        uint64_t pairs = 0;
        for (const Outbox& outbox : outboxes) {
            pairs += outbox.blockPairs[block];
        }
        before[block + 1] = before[block] + pairs;
    }
    const auto regions = static_cast<uint64_t>(m_regionCount);
    m_boundaries[0] = 0;
    m_regionBlocks[0] = 0;
    size_t block = 0;
    for (uint64_t region = 1; region < regions; ++region) {
        while (block < kBlocks && before[block] * regions < before[kBlocks] * region) {
            ++block;
        }
        m_boundaries[region] = m_blockStarts[block];
        m_regionBlocks[region] = static_cast<uint32_t>(block);
    }
    m_boundaries[regions] = static_cast<uint32_t>(m_dynamicBodyCount);
    m_regionBlocks[regions] = kBlocks;
}

/// The block that counts a pair of the body as its body A when the regions are cut: by its number's share of all.
size_t DispatchPairSequencer::BlockOf(int32_t body) const
{
    return static_cast<size_t>(int64_t{body} * kBlocks / m_dynamicBodyCount);
}

/// The last block whose first body is not beyond this one: a region cut at a block's first body has the body when it
/// has that block. The block of the body's number, or the next when the next begins at the body itself.
size_t DispatchPairSequencer::CutBlockOf(int32_t body) const
{
    const size_t block = BlockOf(body);
    return block + 1 < kBlocks && static_cast<uint32_t>(body) >= m_blockStarts[block + 1] ? block + 1 : block;
}

/// Counts the run's pairs by block, then sorts them stably by the block that tells their region, as `Scatter` does by
/// the slices: the second pass reads what the first has just brought into this worker's cache.
void DispatchPairSequencer::ScatterByBlock(std::span<const BodyPairList> lists, size_t first, size_t end,
                                           Outbox& outbox, size_t room) const
{
    outbox.blockPairs.fill(0);
    outbox.cutBlockPairs.fill(0);
    ForEachPairIn(lists, first, end, [&](IndexPair pair) {
        const int32_t a = std::min(pair.PhysicsBodyIndexA, pair.PhysicsBodyIndexB);
        ++outbox.blockPairs[BlockOf(a)];
        ++outbox.cutBlockPairs[CutBlockOf(a)];
    });
    outbox.starts.resize(kBlocks + 1);
    outbox.starts[0] = 0;
    std::inclusive_scan(outbox.cutBlockPairs.begin(), outbox.cutBlockPairs.end(), outbox.starts.begin() + 1);
    std::array<uint32_t, kBlocks> next;
    std::copy_n(outbox.starts.begin(), kBlocks, next.begin());
    const std::span<DispatchPair> pairs = GrowTo(outbox.pairs, end - first, room);
    ForEachPairIn(lists, first, end, [&](IndexPair pair) {
        const DispatchPair packed = DispatchPair::CreateCollisionPair(pair);
        pairs[next[CutBlockOf(packed.PhysicsBodyIndexA())]++] = packed;
    });
}

int32_t DispatchPairSequencer::RegionCount(int32_t dynamicBodyCount)
{
    return std::clamp(dynamicBodyCount / kBodiesPerRegion, 1, kMostRegions);
}

/// The pairs of two of the region's moving bodies, dealt into the region's phases as the others are into theirs, and
/// the others.
void DispatchPairSequencer::Split(SortSlice& slice, size_t index, size_t room) const
{
    constexpr uint32_t kEarlierPhases = (1u << kLastPhase) - 1;
    const uint32_t first = m_boundaries[index];
    const auto end = static_cast<int32_t>(m_boundaries[index + 1]);
    for (std::vector<DispatchPair>* list : {&slice.own, &slice.dealt, &slice.ownSorted}) {
        list->reserve(room);
        list->clear();
    }
    slice.ownPhases.reserve(room);
    slice.ownPhases.clear();
    slice.masks.reserve(std::bit_ceil(static_cast<size_t>(std::max(m_dynamicBodyCount, 1))));
    slice.masks.assign(static_cast<size_t>(end) - first, 0);
    const auto maskOf = [&](int32_t body) -> uint16_t& { return slice.masks[static_cast<uint32_t>(body) - first]; };

    std::array<uint32_t, kNumPhases + 1> counts{};
    std::array<std::array<DispatchPair, kBatchSize>, kNumPhases> batches;
    SameBodies same;
    for (const DispatchPair pair : slice.pairs) {
        if (pair.PhysicsBodyIndexB() >= end) {
            slice.dealt.push_back(pair);
            continue;
        }
        if (same.Skips(pair)) {
            continue;
        }
        const uint32_t taken = maskOf(pair.PhysicsBodyIndexA()) | maskOf(pair.PhysicsBodyIndexB());
        const int32_t phase = std::countr_one(taken & kEarlierPhases);
        slice.ownSorted.push_back(pair);
        slice.ownPhases.push_back(static_cast<uint8_t>(phase));
        if (phase == kLastPhase) {
            ++counts[phase];
            continue;
        }
        batches[phase][counts[phase] % kBatchSize] = pair;
        if (++counts[phase] % kBatchSize == 0) {
            for (const DispatchPair batched : batches[phase]) {
                maskOf(batched.PhysicsBodyIndexA()) |= 1u << phase;
                maskOf(batched.PhysicsBodyIndexB()) |= 1u << phase;
            }
        }
    }
    slice.ownStarts[0] = 0;
    for (int32_t phase = 0; phase < kNumPhases; ++phase) {
        slice.ownStarts[phase + 1] = slice.ownStarts[phase] + counts[phase];
    }
    // The sort left the pairs that leave the region, of each body A, in the order in which they came: now by body B.
    for (size_t i = 1; i < slice.dealt.size(); ++i) {
        const DispatchPair pair = slice.dealt[i];
        size_t place = i;
        for (; place > 0 && IsBefore(pair, slice.dealt[place - 1]); --place) {
            slice.dealt[place] = slice.dealt[place - 1];
        }
        slice.dealt[place] = pair;
    }

    std::array<uint32_t, kNumPhases> next;
    std::copy_n(slice.ownStarts.begin(), kNumPhases, next.begin());
    slice.own.resize(slice.ownSorted.size());
    for (size_t i = 0; i < slice.ownSorted.size(); ++i) {
        slice.own[next[slice.ownPhases[i]]++] = slice.ownSorted[i];
    }
}

size_t DispatchPairSequencer::SortedPairCount() const
{
    size_t count = 0;
    for (const SortSlice& slice : std::span(m_slices).first(m_sliceCount)) {
        count += slice.pairs.size();
    }
    return count;
}

size_t DispatchPairSequencer::DealtPairCount() const
{
    if (m_regionCount <= 1) {
        return SortedPairCount();
    }
    size_t count = 0;
    for (const SortSlice& slice : std::span(m_slices).first(m_sliceCount)) {
        count += slice.dealt.size();
    }
    return count;
}

void DispatchPairSequencer::DealPairs(const RunListener& listener)
{
    m_listener = listener ? &listener : nullptr;
    m_told.fill(0);
    // A listener may read a run while the dealing goes on, so no phase may move then: each has room for every pair.
    const size_t room = m_listener ? std::max(RoomForPairs(m_dynamicBodyCount), std::bit_ceil(SortedPairCount()))
                                   : RoomForPairs(m_dynamicBodyCount) / kFullPhases;
    FillTo(m_phaseMasks, m_dynamicBodyCount, uint16_t{0});
    m_staticPairs.clear();
    // So that a crowd closing in on the walls does not grow it in the middle of a step.
    m_staticPairs.reserve(RoomForPairs(m_dynamicBodyCount));
    for (std::vector<DispatchPair>& phase : m_phases) {
        phase.clear();
        phase.reserve(room);
    }
    for (const SortSlice& slice : std::span(m_slices).first(m_sliceCount)) {
        AssignDynamicPairs(m_regionCount > 1 ? std::span<const DispatchPair>(slice.dealt) : slice.pairs);
    }
    for (int32_t phase = 0; phase < kLastPhase; ++phase) {
        MarkBodies(phase, m_phases[phase].size() % kBatchSize);
    }
    AssignStaticPairs();
    if (m_listener) {
        for (int32_t phase = 0; phase < kNumPhases; ++phase) {
            TellRuns(phase, true);
        }
    }
    m_listener = nullptr;
}

void DispatchPairSequencer::CollectJoints(const PhysicsWorld& world)
{
    const auto isBody = [&](int32_t index) { return index >= 0 && index < world.BodyCount(); };
    m_joints.clear();
    for (int32_t i = 0; i < std::ssize(world.Joints()); ++i) {
        const Joint& joint = world.Joints()[i];
        if (isBody(joint.BodyPair.PhysicsBodyIndexA) && isBody(joint.BodyPair.PhysicsBodyIndexB)) {
            m_joints.push_back(DispatchPair::CreateJoint(joint.BodyPair, i, joint.EnableCollision));
        }
    }
    std::ranges::sort(m_joints);
}

/// A stable counting sort of the list by the slice of each pair's body A. The outbox's starts are then where each
/// slice's pairs begin, and end.
void DispatchPairSequencer::Scatter(const BodyPairList& list, Outbox& outbox, std::span<const uint32_t> boundaries,
                                    size_t room) const
{
    const size_t sliceCount = boundaries.size() - 1;
    const std::span<DispatchPair> pairs = GrowTo(outbox.pairs, list.pairs.size(), room);
    // One slice, as on one worker: the pairs in their order.
    if (sliceCount == 1) {
        std::ranges::transform(list.pairs, pairs.begin(), &DispatchPair::CreateCollisionPair);
        outbox.starts.assign({0, static_cast<uint32_t>(list.pairs.size())});
        return;
    }
    const double slicesPerBody = static_cast<double>(sliceCount) / std::max<uint32_t>(boundaries.back(), 1);
    // A guess from the slices' mean size, put right by the boundaries themselves. Body A of a pair that the broadphase
    // found always moves.
    const auto sliceOf = [&](uint32_t body) {
        auto slice = std::min(static_cast<size_t>(body * slicesPerBody), sliceCount - 1);
        while (body < boundaries[slice]) {
            --slice;
        }
        while (slice + 1 < sliceCount && body >= boundaries[slice + 1]) {
            ++slice;
        }
        return slice;
    };
    outbox.starts.assign(sliceCount + 1, 0);
    for (const IndexPair pair : list.pairs) {
        ++outbox.starts[sliceOf(std::min(pair.PhysicsBodyIndexA, pair.PhysicsBodyIndexB)) + 1];
    }
    std::inclusive_scan(outbox.starts.begin(), outbox.starts.end(), outbox.starts.begin());

    for (const IndexPair pair : list.pairs) {
        const DispatchPair packed = DispatchPair::CreateCollisionPair(pair);
        pairs[outbox.starts[sliceOf(packed.PhysicsBodyIndexA())]++] = packed;
    }
    // Each start has moved on to the next slice's: move them back.
    std::shift_right(outbox.starts.begin(), outbox.starts.end(), 1);
    outbox.starts.front() = 0;
}

/// Two stable counting sorts, by B and then by A. The joints go in first, so they stay ahead of their bodies' contact.
void DispatchPairSequencer::Sort(SortSlice& slice, size_t index, std::span<const uint32_t> boundaries,
                                 const PhysicsWorld& world) const
{
    const uint32_t firstA = boundaries[index];
    const uint32_t endA = boundaries[index + 1];
    const size_t room = RoomForPairs(world.DynamicBodyCount());
    const std::span<const Outbox> outboxes(m_outboxes.data(), m_listCount);
    // With regions, an outbox groups its pairs by block, and the region is a run of blocks.
    const bool isRegion = m_regionCount > 1;
    const size_t from = isRegion ? m_regionBlocks[index] : index;
    const size_t to = isRegion ? m_regionBlocks[index + 1] : index + 1;
    size_t total = m_joints.size();
    for (const Outbox& outbox : outboxes) {
        total += outbox.starts[to] - outbox.starts[from];
    }
    const std::span<DispatchPair> gathered = GrowTo(slice.buffer, total, room);
    size_t count = 0;
    for (const DispatchPair joint : m_joints) {
        gathered[count] = joint;
        count += joint.PhysicsBodyIndexA() - firstA < endA - firstA;
    }
    for (const Outbox& outbox : outboxes) {
        const auto mine = std::span(outbox.pairs).subspan(outbox.starts[from], outbox.starts[to] - outbox.starts[from]);
        std::ranges::copy(mine, gathered.begin() + static_cast<ptrdiff_t>(count));
        count += mine.size();
    }
    slice.pairs = gathered.first(count);

    // A region's bodies move from step to step, but never beyond the world's.
    slice.startsByA.reserve(std::bit_ceil(static_cast<size_t>(world.BodyCount())));
    slice.startsByB.reserve(std::bit_ceil(static_cast<size_t>(world.BodyCount())));
    // A region's pairs that leave it go after its own, by B all alike: `Split` sets them apart, and puts them in
    // order, which spares a count for every body beyond the region.
    const uint32_t endB = isRegion ? endA + 1 : static_cast<uint32_t>(world.BodyCount());
    const auto keyB = [&](DispatchPair pair) {
        return std::min(static_cast<uint32_t>(pair.PhysicsBodyIndexB()), endB - 1) - firstA;
    };
    FillTo(slice.startsByA, endA - firstA, 0u);
    FillTo(slice.startsByB, endB - firstA, 0u);
    for (const DispatchPair pair : slice.pairs) {
        ++slice.startsByA[pair.PhysicsBodyIndexA() - firstA];
        ++slice.startsByB[keyB(pair)];
    }
    std::exclusive_scan(slice.startsByA.begin(), slice.startsByA.end(), slice.startsByA.begin(), 0u);
    std::exclusive_scan(slice.startsByB.begin(), slice.startsByB.end(), slice.startsByB.begin(), 0u);

    const std::span<DispatchPair> byB = GrowTo(slice.scratch, count, room);
    for (const DispatchPair pair : slice.pairs) {
        byB[slice.startsByB[keyB(pair)]++] = pair;
    }
    for (const DispatchPair pair : byB) {
        slice.pairs[slice.startsByA[pair.PhysicsBodyIndexA() - firstA]++] = pair;
    }
}

/// Gives each pair of moving bodies the first phase that holds neither, and sets the pairs with a static body aside.
void DispatchPairSequencer::AssignDynamicPairs(std::span<const DispatchPair> sorted)
{
    constexpr uint32_t kEarlierPhases = (1u << kLastPhase) - 1;
    SameBodies same;
    for (const DispatchPair pair : sorted) {
        if (same.Skips(pair)) {
            continue;
        }

        if (pair.PhysicsBodyIndexB() >= m_dynamicBodyCount) {
            m_staticPairs.push_back(pair);
            continue;
        }
        const uint32_t taken = m_phaseMasks[pair.PhysicsBodyIndexA()] | m_phaseMasks[pair.PhysicsBodyIndexB()];
        const int32_t phase = std::countr_one(taken & kEarlierPhases);
        std::vector<DispatchPair>& pairs = m_phases[phase];
        pairs.push_back(pair);
        if (phase == kLastPhase) {
            m_phaseMasks[pair.PhysicsBodyIndexA()] |= 1u << kLastPhase;
        } else if (pairs.size() % kBatchSize == 0) {
            MarkBodies(phase, kBatchSize);
        } else {
            continue;
        }
        if (m_listener && pairs.size() % kRunSize == kBatchSize) [[unlikely]] {
            TellRuns(phase, false);
        }
    }
}

/// A body meets the static world after all its other pairs, so that it is a wall that has the last word.
void DispatchPairSequencer::AssignStaticPairs()
{
    for (const DispatchPair pair : m_staticPairs) {
        uint16_t& mask = m_phaseMasks[pair.PhysicsBodyIndexA()];
        const int32_t phase = std::min<int32_t>(std::bit_width(mask), kLastPhase);
        mask |= 1u << phase;
        m_phases[phase].push_back(pair);
    }
}

/// The runs of the phase that are full and have a batch after them, and once the dealing is over, the rest. A run's
/// last cache line may hold the next run's first pairs; once they are dealt, the dealing writes no more to the lines
/// that the listener's thread reads.
void DispatchPairSequencer::TellRuns(int32_t phase, bool isFinished)
{
    const std::span<const DispatchPair> pairs = m_phases[phase];
    const size_t after = isFinished ? 0 : kBatchSize;
    size_t& told = m_told[phase];
    while (told + kRunSize + after <= pairs.size() || (isFinished && told < pairs.size())) {
        const size_t size = std::min(kRunSize, pairs.size() - told);
        (*m_listener)(phase, pairs.subspan(told, size));
        told += size;
    }
}

void DispatchPairSequencer::MarkBodies(int32_t phase, size_t newestPairs)
{
    for (const DispatchPair pair : PhasePairs(phase).last(newestPairs)) {
        m_phaseMasks[pair.PhysicsBodyIndexA()] |= 1u << phase;
        m_phaseMasks[pair.PhysicsBodyIndexB()] |= 1u << phase;
    }
}

} // namespace Rook::Fix2D
