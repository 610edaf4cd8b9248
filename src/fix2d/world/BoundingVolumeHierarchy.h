#pragma once

#include "engine/core/Processor.h"
#include "engine/platform/RoomAllocator.h"
#include "fix2d/shapes/CollisionFilter.h"
#include "fix2d/world/FourAabb.h"

#include <atomic>
#include <bit>
#include <span>
#include <vector>

namespace Rook::Fix2D {

/// Calls `visit` with the number of each set bit, lowest first.
void ForEachBit(uint64_t bits, const auto& visit)
{
    for (; bits != 0; bits &= bits - 1) {
        visit(std::countr_zero(bits));
    }
}

/// A tree of boxes with four children a node, built anew from its items each time. Node 0 is an empty node that no box
/// meets, and node 1 the root; a child always comes after its parent. The items that share a leaf, and the order in
/// which a search finds them, do not depend on the number of workers that built the tree.
class BoundingVolumeHierarchy {
public:
    static constexpr int32_t kRoot = 1;

    /// The child of an inner node's unused slot: the empty node.
    static constexpr int32_t kNoChild = 0;

    /// The item of a leaf's unused slot.
    static constexpr int32_t kNoItem = -1;

    /// An item's box is finite or `Aabb::Empty()`.
    /// Aligned so that it can be written in two halves straight to memory.
    struct alignas(16) Item {
        Aabb box = Aabb::Empty();
        CollisionFilter filter;

        /// A box query finds only items that have one.
        bool hasCollider = false;
    };

    struct Node {
        FourAabb Bounds;

        /// The indexes of items in a leaf, otherwise of nodes.
        std::array<int32_t, 4> Data{kNoChild, kNoChild, kNoChild, kNoChild};

        /// Lets through whatever the filter of any item below lets through.
        CollisionFilter Filter;
        bool IsLeaf = false;

        bool IsChildValid(int32_t slot) const { return Data[slot] != (IsLeaf ? kNoItem : kNoChild); }

        /// A bit for each slot that holds a child. An empty slot's box meets only a box that spans all the floats.
        uint32_t ValidSlots() const
        {
            const int32_t none = IsLeaf ? kNoItem : kNoChild;
#if ENGINE_SSE2
            const __m128i empty =
                _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Data.data())), _mm_set1_epi32(none));
            return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(empty))) ^ 0xFu;
#else
            return static_cast<uint32_t>(Data[0] != none) | static_cast<uint32_t>(Data[1] != none) << 1 |
                   static_cast<uint32_t>(Data[2] != none) << 2 | static_cast<uint32_t>(Data[3] != none) << 3;
#endif
        }
    };

    BoundingVolumeHierarchy() { Reset(0); }

    /// Empties the tree, and makes room for that many items: fill them in, then build.
    void Reset(int32_t itemCount);
    /// Makes room for that many items, by powers of two, without changing the tree; with more than one slice, also
    /// in the lists of a build of that many on that many workers.
    void Reserve(int32_t itemCount, int32_t slices = 1);
    std::span<Item> items() { return m_items; }
    std::span<const Item> items() const { return m_items; }

    /// With more than one slice, the top of the tree is cut into branches that the workers build side by side. The
    /// tree is the same node for node on any number of workers, but for the nodes' indexes.
    void Build(int32_t slices = 1) { BuildFrom(slices, {}); }

    /// The same, with `makeItem(index)` making each item on the workers first, in ranges, each range on the worker that
    /// then takes their places.
    template <class MakeItem>
    void Build(int32_t slices, const MakeItem& makeItem)
    {
        BuildFrom(slices, {&makeItem, [](const void* make, BoundingVolumeHierarchy& tree, size_t first, size_t end,
                                         bool toMemory) {
                               for (size_t i = first; i < end; ++i) {
                                   tree.SetItem(i, (*static_cast<const MakeItem*>(make))(i), toMemory);
                               }
                           }});
    }

    const Node& node(int32_t index) const { return m_nodes[index]; }

    /// Subtrees that share no item and together hold them all: the units of a parallel build or search.
    int32_t branchCount() const { return static_cast<int32_t>(m_branches.size()); }
    int32_t BranchRoot(int32_t branch) const { return m_branches[branch].root; }

    /// The slice of the build that built the branch, whose thread likely still holds its nodes.
    int32_t BranchSlice(int32_t branch) const { return m_branches[branch].slice; }

    /// The branches, those with the most items first, and of equal sizes the earlier first.
    std::span<const int32_t> BranchesBySize() const { return m_order; }

    /// Calls `visit` with the index of each item whose box overlaps or touches `box`. The items of a leaf come in their
    /// slots' order; of an inner node's children, the last slot's is searched first.
    void AabbOverlap(const Aabb& box, const auto& visit) const
    {
        NodeStack stack;
        for (int32_t index = kRoot;;) {
            const Node& current = m_nodes[index];
            uint32_t slots = current.Bounds.Overlap1Vs4(box) & current.ValidSlots();
            if (current.IsLeaf) {
                for (; slots != 0; slots &= slots - 1) {
                    visit(current.Data[std::countr_zero(slots)]);
                }
            } else if (slots != 0) {
                // The last child met would be the next taken off the stack, so it is gone into at once.
                const int32_t last = std::bit_width(slots) - 1;
                slots ^= 1u << last;
                for (; slots != 0; slots &= slots - 1) {
                    stack.Push(current.Data[std::countr_zero(slots)]);
                }
                index = current.Data[last];
                continue;
            }
            if (stack.Empty()) {
                return;
            }
            index = stack.Pop();
        }
    }

private:
    struct PointAndIndex {
        Vector2 Position;
        int32_t Index;
    };

    /// A run of points, the node that stands for it, and the box of the points, which guides its next cut.
    struct Range {
        int32_t start = 0;
        int32_t length = 0;
        int32_t root = kNoChild;
        Aabb domain = Aabb::Empty();
    };

    /// A range at the top of a tree that workers build, with the run of nodes that its descendants take, and how many
    /// cuts lie above it.
    struct TopRange {
        Range range;
        int32_t run = 0;
        int32_t depth = 0;
    };

    /// A top range that a worker is to cut or build, once it is posted for this build: `posted` is then the build's
    /// number, so that no slot has to be cleared.
    struct Task {
        TopRange top;
        bool isCut = false;
        uint32_t posted = 0;
    };

    /// How far the workers of a build have come with its tasks.
    struct alignas(64) TaskCounts {
        alignas(64) std::atomic<uint32_t> taken{0};
        alignas(64) std::atomic<uint32_t> posted{0};
        alignas(64) std::atomic<uint32_t> finished{0};
        alignas(64) std::atomic<uint32_t> branches{0};
    };

    struct ItemsMaker {
        const void* make = nullptr;
        void (*call)(const void*, BoundingVolumeHierarchy&, size_t, size_t, bool) = nullptr;
    };

    /// The item and its place. On several workers the items are read next by other threads than the one that makes
    /// them, so each goes straight to memory rather than fetching the line that it takes the place of from another
    /// core's cache first, where the processor has a store for that.
    void SetItem(size_t index, const Item& item, [[maybe_unused]] bool toMemory)
    {
#if ENGINE_SSE2
        if (toMemory) {
            static_assert(sizeof(Item) == 2 * sizeof(__m128i));
            const auto* from = reinterpret_cast<const __m128i*>(&item);
            auto* to = reinterpret_cast<__m128i*>(&m_items[index]);
            _mm_stream_si128(to, _mm_loadu_si128(from));
            _mm_stream_si128(to + 1, _mm_loadu_si128(from + 1));
        } else {
            m_items[index] = item;
        }
#else
        m_items[index] = item;
#endif
        m_points[index] = {Centre(item), static_cast<int32_t>(index)};
    }

    void SetPlace(size_t index) { m_points[index] = {Centre(m_items[index]), static_cast<int32_t>(index)}; }

    /// Halved first, since the sum of two huge coordinates is infinite.
    static Vector2 Centre(const Item& item) { return item.box.Min * 0.5f + item.box.Max * 0.5f; }

    /// Nodes still to search. A tree of ordinary depth needs no more than the fixed part; a deeper one spills over into
    /// the heap, out of the way of the search's own loop.
    class NodeStack {
    public:
        void Push(int32_t node)
        {
            if (m_count < kFixed) [[likely]] {
                m_fixed[m_count++] = node;
            } else {
                Spill(node);
            }
        }

        int32_t Pop()
        {
            if (m_count <= kFixed) [[likely]] {
                return m_fixed[--m_count];
            }
            return Unspill();
        }

        bool Empty() const { return m_count == 0; }

    private:
        static constexpr int32_t kFixed = 512;

        [[gnu::noinline]] void Spill(int32_t node)
        {
            m_spill.push_back(node);
            ++m_count;
        }

        [[gnu::noinline]] int32_t Unspill()
        {
            const int32_t node = m_spill.back();
            m_spill.pop_back();
            --m_count;
            return node;
        }

        std::array<int32_t, kFixed> m_fixed;
        std::vector<int32_t> m_spill;
        int32_t m_count = 0;
    };

    std::span<PointAndIndex> PointsOf(const Range& range)
    {
        return std::span(m_points).subspan(range.start, range.length);
    }

    void BuildFrom(int32_t slices, ItemsMaker maker);
    void ReservePending(int32_t slices);
    void BuildOnWorkers(const Range& whole, int32_t slices);
    void CutOnWorkers(std::vector<TopRange>& level, int32_t slices, TaskCounts& counts);
    void RunTasks(int32_t slices, int32_t largest, TaskCounts& counts);
    void RunTask(Task& task, int32_t slice, int32_t largest, TaskCounts& counts);
    void Post(std::span<const TopRange> tops, TaskCounts& counts);
    template <class Keep>
    void AttachParts(const TopRange& parent, std::array<Range, 4>& parts, int32_t slice, TaskCounts& counts,
                     const Keep& keep);
    void AddBranch(const Range& branch, int32_t slice, TaskCounts& counts);
    Aabb DomainOf(const Range& range);
    /// `pending` is a list of parts still to cut, kept from one build to the next so that a warm build allocates
    /// nothing: on the workers, each slice of the build has its own, whichever worker runs it.
    void BuildRange(const Range& range, int32_t& freeNode, std::vector<Range>& pending);
    std::array<Range, 4> ProcessLargeRange(const Range& range);
    void ProcessSmallRange(const Range& range, int32_t& freeNode);
    static void SortAlong(std::span<PointAndIndex> points, float Vector2::* axis);
    static void InsertionSort(std::span<PointAndIndex> points, float Vector2::* axis);
    std::pair<Range, Range> Segregate(const Range& range, int32_t minItems);
    void SegregateOnWorkers(std::span<const Range> ranges, int32_t minItems, int32_t slices,
                            std::span<std::pair<Range, Range>> cuts);
    void CreateChildren(std::span<Range> children, int32_t parent, int32_t& freeNode, std::vector<Range>* pending);
    void MakeLeaf(const Range& range);
    void Refit(int32_t first, int32_t last);
    void RefitNode(int32_t index);

    std::vector<Item, Engine::RoomAllocator<Item>> m_items;
    std::vector<PointAndIndex, Engine::RoomAllocator<PointAndIndex>> m_points;
    std::vector<Node, Engine::RoomAllocator<Node>> m_nodes;
    struct Branch {
        int32_t root = kNoChild;
        int32_t length = 0;
        int32_t slice = 0;
    };

    std::vector<Branch> m_branches;
    std::vector<std::vector<Range>> m_pending;
    /// What a worker found of its part of a range that the workers cut together.
    struct alignas(64) CutPart {
        int32_t lefts = 0;
        int32_t wrongBefore = 0;
        int32_t wrongAfter = 0;
        /// In the part where the left side ends, how many of its points before that end are on the wrong side.
        int32_t wrongLefts = 0;
        Aabb left = Aabb::Empty();
        Aabb right = Aabb::Empty();
    };

    /// A range that the workers cut together: where its right side begins, the part in which it does, whether the scans
    /// meet there, and how many points trade places.
    struct SharedCut {
        float Vector2::* axis = &Vector2::x;
        float pivot = 0;
        int32_t rightStart = 0;
        int32_t middle = 0;
        bool scansMeet = false;
        int32_t misplaced = 0;
    };

    // Kept from one build to the next, so that a warm build allocates nothing.
    std::array<CutPart, 64> m_parts;
    std::vector<SharedCut> m_sharedCuts;
    std::vector<int32_t, Engine::RoomAllocator<int32_t>> m_wrongLeft;
    std::vector<int32_t, Engine::RoomAllocator<int32_t>> m_wrongRight;
    /// The places of a cut's points on each side, each range's from its own start.
    std::vector<int32_t, Engine::RoomAllocator<int32_t>> m_leftPlaces;
    std::vector<int32_t, Engine::RoomAllocator<int32_t>> m_rightPlaces;
    std::vector<Range> m_cutRanges;
    std::vector<std::pair<Range, Range>> m_halves;
    std::vector<std::pair<Range, Range>> m_quarters;
    std::vector<std::pair<Range, int32_t>> m_longHalves;
    std::vector<std::pair<Range, int32_t>> m_shortHalves;
    std::vector<TopRange> m_level;
    std::vector<TopRange> m_nextLevel;
    std::vector<int32_t> m_cutNodes;
    std::vector<int32_t> m_order;

    /// The top ranges of a build on the workers: a worker takes the next, waits until it is posted, and cuts it,
    /// posting its parts after the others, or builds it whole as a branch.
    std::vector<Task> m_tasks;
    uint32_t m_buildNumber = 0;
    std::vector<Branch> m_newBranches;
};

} // namespace Rook::Fix2D
