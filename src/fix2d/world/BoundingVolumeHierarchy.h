#pragma once

#include "fix2d/shapes/CollisionFilter.h"
#include "fix2d/world/FourAabb.h"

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

/// A tree of boxes with four children a node, built anew from its items each time. Its shape does not depend on the
/// number of workers that built it, and its depth is bounded, so that it is safe to walk by recursion.
class BoundingVolumeHierarchy {
public:
    static constexpr int32_t kRoot = 0;
    static constexpr int32_t kNoChild = -1;

    /// An item's box is finite or `Aabb::Empty()`.
    struct Item {
        Aabb box = Aabb::Empty();
        CollisionFilter filter;
    };

    struct Node {
        FourAabb Bounds;

        /// The indexes of items in a leaf, otherwise of nodes.
        std::array<int32_t, 4> Data{kNoChild, kNoChild, kNoChild, kNoChild};

        /// Lets through whatever the filter of any item below lets through.
        CollisionFilter Filter;
        bool IsLeaf = false;

        bool IsChildValid(int32_t slot) const { return Data[slot] != kNoChild; }
    };

    BoundingVolumeHierarchy() { Reset(0); }

    /// Empties the tree, and makes room for that many items: fill them in, then build.
    void Reset(int32_t itemCount);
    std::span<Item> items() { return m_items; }
    std::span<const Item> items() const { return m_items; }

    void Build(int32_t slices = 1);

    const Node& node(int32_t index) const { return m_nodes[index]; }

    /// Subtrees that share no item and together hold them all: the units of a parallel build or search.
    int32_t branchCount() const { return static_cast<int32_t>(m_branches.size()); }
    int32_t BranchRoot(int32_t branch) const { return m_branches[branch].root; }

    /// Calls `visit` with the index of each item whose box overlaps or touches `box`.
    void AabbOverlap(const Aabb& box, const auto& visit, int32_t root = kRoot) const
    {
        const Node& current = m_nodes[root];
        ForEachBit(current.Bounds.Overlap1Vs4(box), [&](int32_t slot) {
            // Even an empty slot is within a box that has no bounds.
            if (!current.IsChildValid(slot)) {
                return;
            }
            if (current.IsLeaf) {
                visit(current.Data[slot]);
            } else {
                AabbOverlap(box, visit, current.Data[slot]);
            }
        });
    }

private:
    struct PointAndIndex {
        Vector2 Position;
        int32_t Index;
    };

    /// A run of points, and the node that stands for it.
    struct Range {
        int32_t start = 0;
        int32_t length = 0;
        int32_t root = kRoot;
        int32_t depth = 0;
    };

    std::span<PointAndIndex> PointsOf(const Range& range)
    {
        return std::span(m_points).subspan(range.start, range.length);
    }

    void SplitLongBranches(int32_t slices);
    void BuildRange(const Range& range, int32_t& freeNode);
    std::array<Range, 4> CreateChildren(const Range& range, int32_t& freeNode);
    std::pair<Range, Range> Segregate(const Range& range);
    void CreateLeaf(const Range& range);
    void RefitNode(int32_t index);

    std::vector<Item> m_items;
    std::vector<PointAndIndex> m_points;
    std::vector<Node> m_nodes;
    std::vector<Range> m_branches;

    /// The nodes above the branches, parents first.
    std::vector<int32_t> m_trunk;
};

} // namespace Rook::Fix2D
