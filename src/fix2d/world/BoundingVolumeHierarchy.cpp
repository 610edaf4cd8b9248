#include "fix2d/world/BoundingVolumeHierarchy.h"

#include "engine/entities/Jobs.h"

#include <algorithm>
#include <atomic>

namespace Rook::Fix2D {
namespace {

constexpr int32_t kLeafSize = 4;

/// A range of up to this many points is sorted and cut by count, which fills its leaves.
constexpr int32_t kSmallRange = 16;

/// Cutting space in the middle may peel off one point at a time. Below this depth, ranges are halved by count instead.
constexpr int32_t kMaxSpatialDepth = 16;

/// A parallel build cuts this many levels off the top, which leaves at most 64 branches.
constexpr int32_t kTrunkLevels = 3;
constexpr int32_t kMaxBranches = 1 << 2 * kTrunkLevels;
constexpr int32_t kBranchesPerSlice = 2;

/// The nodes above the branches, and the branches' roots.
constexpr int32_t kMaxTopNodes = 2 * kMaxBranches;

/// A tree has at most one leaf and one inner node for each item.
constexpr int32_t kNodesPerItem = 2;

/// A positive group meets its members whatever their layers, which a union of different groups would forget.
CollisionFilter SubtreeFilter(const CollisionFilter& filter)
{
    return filter.GroupIndex > 0 ? CollisionFilter::Default() : filter;
}

} // namespace

void BoundingVolumeHierarchy::Reset(int32_t itemCount)
{
    m_items.resize(itemCount);
    m_points.resize(itemCount);
    m_nodes.resize(std::max<size_t>(m_nodes.size(), kMaxTopNodes + kNodesPerItem * itemCount));
    m_nodes[kRoot] = {};
    m_branches.clear();
}

void BoundingVolumeHierarchy::Build(int32_t slices)
{
    if (m_items.empty()) {
        return;
    }
    Jobs::ForRanges(m_items.size(), slices, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            // Halved first, since the sum of two huge coordinates is infinite.
            m_points[i] = {m_items[i].box.Min * 0.5f + m_items[i].box.Max * 0.5f, static_cast<int32_t>(i)};
        }
    });

    m_branches.assign(1, Range{.length = static_cast<int32_t>(m_items.size())});
    m_trunk.clear();
    for (int32_t level = 0; level < kTrunkLevels && slices > 1; ++level) {
        SplitLongBranches(slices);
    }

    std::atomic<int32_t> nextBranch = 0;
    Jobs::Run(slices, [&](int32_t) {
        for (int32_t branch = nextBranch++; branch < branchCount(); branch = nextBranch++) {
            int32_t freeNode = kMaxTopNodes + kNodesPerItem * m_branches[branch].start;
            BuildRange(m_branches[branch], freeNode);
        }
    });
    std::for_each(m_trunk.rbegin(), m_trunk.rend(), [this](int32_t index) { RefitNode(index); });
}

/// Replaces each branch that is too long for one worker by its children, and leaves the branches longest first.
void BoundingVolumeHierarchy::SplitLongBranches(int32_t slices)
{
    const int32_t limit = std::max(static_cast<int32_t>(m_items.size()) / (slices * kBranchesPerSlice), kSmallRange);
    const auto count = static_cast<int32_t>(
        std::ranges::count_if(m_branches, [&](const Range& branch) { return branch.length > limit; }));

    std::array<std::array<Range, 4>, kMaxBranches / 4> children;
    Jobs::Run(count, [&](int32_t branch) {
        int32_t freeNode = kRoot + 1 + 4 * (static_cast<int32_t>(m_trunk.size()) + branch);
        children[branch] = CreateChildren(m_branches[branch], freeNode);
    });
    for (int32_t branch = 0; branch < count; ++branch) {
        m_trunk.push_back(m_branches[branch].root);
        m_branches[branch].length = 0;
        m_branches.insert(m_branches.end(), children[branch].begin(), children[branch].end());
    }
    std::erase_if(m_branches, [](const Range& branch) { return branch.length == 0; });
    std::ranges::sort(m_branches, std::greater(), &Range::length);
}

void BoundingVolumeHierarchy::BuildRange(const Range& range, int32_t& freeNode)
{
    if (range.length <= kLeafSize) {
        CreateLeaf(range);
        return;
    }
    for (const Range& child : CreateChildren(range, freeNode)) {
        if (child.length > 0) {
            BuildRange(child, freeNode);
        }
    }
    RefitNode(range.root);
}

/// Splits the range twice over, and gives each part that has points a node under the range's own.
std::array<BoundingVolumeHierarchy::Range, 4> BoundingVolumeHierarchy::CreateChildren(const Range& range,
                                                                                      int32_t& freeNode)
{
    const auto [left, right] = Segregate(range);
    const auto [first, second] = Segregate(left);
    const auto [third, fourth] = Segregate(right);
    std::array children{first, second, third, fourth};

    Node& parent = m_nodes[range.root];
    parent.IsLeaf = false;
    for (int32_t slot = 0; slot < 4; ++slot) {
        children[slot].root = children[slot].length > 0 ? freeNode++ : kNoChild;
        children[slot].depth = range.depth + 1;
        parent.Data[slot] = children[slot].root;
    }
    return children;
}

/// Cuts across the longer side of the points' box. What fits a leaf is left whole.
std::pair<BoundingVolumeHierarchy::Range, BoundingVolumeHierarchy::Range>
BoundingVolumeHierarchy::Segregate(const Range& range)
{
    if (range.length <= kLeafSize) {
        return {range, Range{}};
    }
    const std::span<PointAndIndex> points = PointsOf(range);
    // The points are finite, so the plain minimum and maximum serve, and they take one instruction each.
    Aabb domain = Aabb::Empty();
    for (const PointAndIndex& point : points) {
        domain.Min = Engine::Min(domain.Min, point.Position);
        domain.Max = Engine::Max(domain.Max, point.Position);
    }
    const auto axis = PhysicsMath::IndexOfMaxComponent(domain.Extents()) == 0 ? &Vector2::x : &Vector2::y;

    int32_t leftCount = 0;
    if (range.length <= kSmallRange) {
        // Each point goes straight to its rank: unlike a comparison sort, this has no branch to mispredict.
        std::array<PointAndIndex, kSmallRange> unsorted;
        std::array<float, kSmallRange> keys;
        keys.fill(Math::kInfinity);
        for (int32_t i = 0; i < range.length; ++i) {
            unsorted[i] = points[i];
            keys[i] = points[i].Position.*axis;
        }
        std::array<int32_t, kSmallRange> tied{};
        for (int32_t i = 0; i < range.length; ++i) {
            int32_t rank = 0;
            for (const float key : keys) {
                rank += key < keys[i];
            }
            points[rank + tied[rank]++] = unsorted[i];
        }
        leftCount = range.length > 2 * kLeafSize ? 2 * kLeafSize : kLeafSize;
    } else if (range.depth < kMaxSpatialDepth) {
        // Swaps every point, for the same reason.
        const float pivot = domain.Center().*axis;
        for (PointAndIndex& point : points) {
            const bool goesLeft = point.Position.*axis < pivot;
            std::swap(point, points[leftCount]);
            leftCount += goesLeft;
        }
    }
    if (leftCount == 0 || leftCount == range.length) {
        leftCount = range.length / 2;
        std::ranges::nth_element(points, points.begin() + leftCount, {},
                                 [axis](const PointAndIndex& point) { return point.Position.*axis; });
    }
    return {{range.start, leftCount, kNoChild, range.depth},
            {range.start + leftCount, range.length - leftCount, kNoChild, range.depth}};
}

void BoundingVolumeHierarchy::CreateLeaf(const Range& range)
{
    Node& leaf = m_nodes[range.root];
    leaf = {.IsLeaf = true};
    for (int32_t slot = 0; slot < range.length; ++slot) {
        const int32_t index = m_points[range.start + slot].Index;
        const CollisionFilter filter = SubtreeFilter(m_items[index].filter);
        leaf.Data[slot] = index;
        leaf.Bounds.SetAabb(slot, m_items[index].box);
        leaf.Filter = slot == 0 ? filter : CollisionFilter::CreateUnion(leaf.Filter, filter);
    }
}

void BoundingVolumeHierarchy::RefitNode(int32_t index)
{
    Node& parent = m_nodes[index];
    parent.Bounds = {};
    parent.Filter = m_nodes[parent.Data[0]].Filter;
    for (int32_t slot = 0; slot < 4; ++slot) {
        if (parent.IsChildValid(slot)) {
            const Node& child = m_nodes[parent.Data[slot]];
            parent.Bounds.SetAabb(slot, child.Bounds.GetCompoundAabb());
            parent.Filter = CollisionFilter::CreateUnion(parent.Filter, child.Filter);
        }
    }
}

} // namespace Rook::Fix2D
