#include "fix2d/world/BoundingVolumeHierarchy.h"

#include "engine/entities/Jobs.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <numeric>

namespace Rook::Fix2D {
namespace {

constexpr int32_t kLeafSize = 4;

/// A range of up to this many points is sorted along its longer side and dealt out four by four.
constexpr int32_t kSmallRange = 32;

/// The leaves of a small range hang from a chain of nodes, each with three leaves and the next link.
constexpr int32_t kLeavesPerLink = 3;

/// The top of a tree that workers build: at most 64 branches, and nodes for them below this one.
constexpr int32_t kMaxBranches = 64;
constexpr int32_t kLastTopNode = 61;

/// Room in a list of a range's parts still to cut: three for each level below the range, for 85 levels.
constexpr size_t kPendingRoom = 256;

/// A range of at least this many points is cut by all the workers together.
constexpr int32_t kSharedCut = 4096;

/// Room for the nodes above the branches.
constexpr int32_t kTopNodes = 64;

/// A subtree has at most one leaf for each of its items, and fewer inner nodes than leaves, since an inner node below
/// the root has at least two children. Bodies that stand ever farther apart can make a leaf of each of them.
constexpr int32_t kNodesPerItem = 2;

/// A positive group meets its members whatever their layers, which a union of different groups would forget.
CollisionFilter SubtreeFilter(const CollisionFilter& filter)
{
    return filter.GroupIndex > 0 ? CollisionFilter::Default() : filter;
}

/// Cuts across the longer side of the domain, through its middle.
std::pair<float Vector2::*, float> AxisAndPivot(const Aabb& domain)
{
    const Vector2 extents = domain.Extents();
    const auto axis = extents.x > extents.y ? &Vector2::x : &Vector2::y;
    return {axis, domain.Center().*axis};
}

/// The domain of points of both boxes' domains. An empty box adds nothing.
void IncludeBox(Aabb& domain, const Aabb& more)
{
    domain.Min = PhysicsMath::min(domain.Min, more.Min);
    domain.Max = PhysicsMath::max(domain.Max, more.Max);
}

} // namespace

void BoundingVolumeHierarchy::Reserve(int32_t itemCount)
{
    // By powers of two, so that a crowd that reaches new highs a few bodies at a time does not move the lists at each.
    const size_t room = std::bit_ceil(static_cast<size_t>(std::max(itemCount, 0)));
    m_items.reserve(room);
    m_points.reserve(room);
    m_nodes.reserve(kTopNodes + kNodesPerItem * room);
}

void BoundingVolumeHierarchy::Reset(int32_t itemCount)
{
    Reserve(itemCount);
    m_items.resize(itemCount);
    m_points.resize(itemCount);
    m_nodes.resize(std::max<size_t>(m_nodes.size(), kTopNodes + kNodesPerItem * static_cast<size_t>(itemCount)));
    m_nodes[kNoChild] = {};
    m_nodes[kRoot] = {};
    m_branches.clear();
    m_order.clear();
}

void BoundingVolumeHierarchy::Build(int32_t slices)
{
    m_nodes[kNoChild] = {};
    m_nodes[kRoot] = {};
    m_branches.clear();
    m_order.clear();
    if (m_items.empty()) {
        return;
    }
    m_nodes.resize(std::max<size_t>(m_nodes.size(), kTopNodes + kNodesPerItem * m_items.size()));
    Jobs::ForRanges(m_items.size(), slices, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            // Halved first, since the sum of two huge coordinates is infinite.
            m_points[i] = {m_items[i].box.Min * 0.5f + m_items[i].box.Max * 0.5f, static_cast<int32_t>(i)};
        }
    });

    Range whole{0, static_cast<int32_t>(m_items.size()), kRoot};
    whole.domain = slices > 1 && whole.length >= kSharedCut ? DomainOnWorkers(whole, slices) : DomainOf(whole);
    int32_t freeNode = kRoot + 1;
    if (slices <= 1) {
        // On one thread, one list serves every tree that the thread builds, a tree made in the middle of a battle too.
        thread_local std::vector<Range> pending;
        BuildRange(whole, freeNode, pending);
        Refit(kRoot, freeNode - 1);
        m_branches.push_back(whole);
        m_order.assign(1, 0);
        return;
    }

    BuildFirstLevels(whole, slices, freeNode);
    std::vector<int32_t>& firstNodes = m_firstNodes;
    firstNodes.resize(m_branches.size());
    for (size_t branch = 0; branch < m_branches.size(); ++branch) {
        firstNodes[branch] = freeNode;
        freeNode += kNodesPerItem * m_branches[branch].length;
    }
    const int32_t lastTopNode = firstNodes.front() - 1;
    // The longest first, so that no worker is left with a long one at the end; of equal lengths, the earlier first.
    std::vector<int32_t>& order = m_order;
    order.resize(m_branches.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, [&](int32_t a, int32_t b) {
        return m_branches[a].length != m_branches[b].length ? m_branches[a].length > m_branches[b].length : a < b;
    });

    m_pending.resize(std::max(m_pending.size(), m_branches.size()));
    const std::span<std::vector<Range>> pending = m_pending;
    std::atomic<size_t> next = 0;
    Jobs::Run(slices, [&](int32_t) {
        for (size_t taken = next++; taken < order.size(); taken = next++) {
            const Range& branch = m_branches[order[taken]];
            int32_t branchNode = firstNodes[order[taken]];
            BuildRange(branch, branchNode, pending[order[taken]]);
            Refit(firstNodes[order[taken]], branchNode - 1);
            RefitNode(branch.root);
        }
    });
    Refit(kRoot, lastTopNode);
}

Aabb BoundingVolumeHierarchy::DomainOf(const Range& range)
{
    Aabb domain = Aabb::Empty();
    for (const PointAndIndex& point : PointsOf(range)) {
        domain.Include(point.Position);
    }
    return domain;
}

Aabb BoundingVolumeHierarchy::DomainOnWorkers(const Range& range, int32_t slices)
{
    const auto parts = static_cast<int32_t>(std::min<size_t>(slices, m_parts.size()));
    Jobs::Run(parts, [&](int32_t part) {
        const int32_t first = static_cast<int32_t>(int64_t{range.length} * part / parts);
        const int32_t end = static_cast<int32_t>(int64_t{range.length} * (part + 1) / parts);
        m_parts[part].left = DomainOf({range.start + first, end - first});
    });
    Aabb domain = Aabb::Empty();
    for (int32_t part = 0; part < parts; ++part) {
        IncludeBox(domain, m_parts[part].left);
    }
    return domain;
}

/// Cuts the top of the tree into branches for the workers, each at most about a worker's share long. A range that is
/// too short for the workers to cut together is cut by one of them, beside the others of its level.
void BoundingVolumeHierarchy::BuildFirstLevels(const Range& whole, int32_t slices, int32_t& freeNode)
{
    const int32_t largestAllowed = std::max(whole.length / slices, kSmallRange);
    int32_t threshold = std::max(largestAllowed / slices, kSmallRange);
    std::vector<Range>& level = m_branches;
    std::vector<Range>& nextLevel = m_nextLevel;
    level.assign(1, whole);
    int32_t largest = 0;
    do {
        // The ranges of the level to cut, in order, for as long as the top has nodes for their quarters.
        m_cuts.clear();
        for (int32_t i = 0, nodes = freeNode; i < std::ssize(level); ++i) {
            if (level[i].length > threshold && nodes < kLastTopNode) {
                m_cuts.push_back(i);
                nodes += 4;
            }
        }
        m_quarters.resize(m_cuts.size());
        for (size_t cut = 0; cut < m_cuts.size(); ++cut) {
            if (level[m_cuts[cut]].length >= kSharedCut) {
                m_quarters[cut] = ProcessLargeRange(level[m_cuts[cut]], slices);
            }
        }
        std::atomic<size_t> next = 0;
        Jobs::Run(std::min(slices, static_cast<int32_t>(m_cuts.size())), [&](int32_t) {
            for (size_t cut = next++; cut < m_cuts.size(); cut = next++) {
                if (level[m_cuts[cut]].length < kSharedCut) {
                    m_quarters[cut] = ProcessLargeRange(level[m_cuts[cut]]);
                }
            }
        });

        nextLevel.clear();
        largest = 0;
        for (int32_t i = 0, cut = 0; i < std::ssize(level); ++i) {
            if (cut == std::ssize(m_cuts) || m_cuts[cut] != i) {
                nextLevel.push_back(level[i]);
                continue;
            }
            std::array<Range, 4>& children = m_quarters[cut++];
            Node& parent = m_nodes[level[i].root];
            parent = {};
            for (int32_t slot = 0; slot < 4; ++slot) {
                children[slot].root = freeNode++;
                parent.Data[slot] = children[slot].root;
                largest = std::max(largest, children[slot].length);
                nextLevel.push_back(children[slot]);
            }
        }
        level.swap(nextLevel);
        threshold = largestAllowed;
    } while (std::ssize(level) < kMaxBranches && largest > largestAllowed);
}

void BoundingVolumeHierarchy::BuildRange(const Range& range, int32_t& freeNode, std::vector<Range>& pending)
{
    if (range.length <= kLeafSize) {
        Range only = range;
        CreateChildren({&only, 1}, range.root, freeNode, nullptr);
        return;
    }
    // Room for the parts of a tree far deeper than a crowd makes, so that a list that comes out a little longer than
    // before does not grow in the middle of a battle.
    pending.reserve(kPendingRoom);
    pending.assign(1, range);
    while (!pending.empty()) {
        const Range current = pending.back();
        pending.pop_back();
        if (current.length > kSmallRange) {
            std::array<Range, 4> children = ProcessLargeRange(current);
            CreateChildren(children, current.root, freeNode, &pending);
        } else {
            ProcessSmallRange(current, freeNode);
        }
    }
}

/// Four parts: halves with at least two points each, each halved again across its own longer side.
std::array<BoundingVolumeHierarchy::Range, 4> BoundingVolumeHierarchy::ProcessLargeRange(const Range& range,
                                                                                         int32_t slices)
{
    const auto cut = [&](const Range& part, int32_t minItems) {
        return slices > 1 && part.length >= kSharedCut ? SegregateOnWorkers(part, minItems, slices)
                                                       : Segregate(part, minItems);
    };
    const auto [left, right] = cut(range, 2);
    if (slices > 1 && left.length < kSharedCut && right.length < kSharedCut) {
        // Two workers cut the halves, which share no point.
        std::array<std::pair<Range, Range>, 2> halves;
        Jobs::Run(2, [&](int32_t half) { halves[half] = Segregate(half == 0 ? left : right, 1); });
        return {halves[0].first, halves[0].second, halves[1].first, halves[1].second};
    }
    const auto [first, second] = cut(left, 1);
    const auto [third, fourth] = cut(right, 1);
    return {first, second, third, fourth};
}

/// Sorts the points along the longer side and deals them into leaves of four, three leaves to a node.
void BoundingVolumeHierarchy::ProcessSmallRange(const Range& range, int32_t& freeNode)
{
    const auto axis = AxisAndPivot(range.domain).first;
    const std::span<PointAndIndex> points = PointsOf(range);
    // An insertion sort; a point equal to one that the search meets goes right after it.
    for (size_t i = 1; i < points.size(); ++i) {
        const PointAndIndex point = points[i];
        const float key = point.Position.*axis;
        size_t low = 0;
        size_t high = i;
        while (low < high) {
            const size_t middle = (low + high - 1) / 2;
            const float probe = points[middle].Position.*axis;
            if (key == probe) {
                low = middle + 1;
                break;
            }
            if (key < probe) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        std::shift_right(points.begin() + static_cast<ptrdiff_t>(low), points.begin() + static_cast<ptrdiff_t>(i) + 1,
                         1);
        points[low] = point;
    }

    int32_t parent = range.root;
    int32_t start = range.start;
    int32_t remaining = range.length;
    while (true) {
        std::array<Range, 4> groups;
        int32_t count = 0;
        for (; remaining > kLeafSize && count < kLeavesPerLink; ++count) {
            groups[count] = {start, kLeafSize};
            start += kLeafSize;
            remaining -= kLeafSize;
        }
        if (remaining > 0) {
            groups[count++] = {start, remaining};
        }
        CreateChildren(std::span(groups).first(count), parent, freeNode, nullptr);
        const Range& last = groups[count - 1];
        if (last.length <= kLeafSize) {
            return;
        }
        parent = m_nodes[parent].Data[count - 1];
        start = last.start;
        remaining = last.length;
    }
}

/// Cuts through the middle of the domain's longer side. A side with fewer than `minItems` points, as when all lie in
/// one place, makes it cut the points in halves by count.
std::pair<BoundingVolumeHierarchy::Range, BoundingVolumeHierarchy::Range>
BoundingVolumeHierarchy::Segregate(const Range& range, int32_t minItems)
{
    const auto [axis, pivot] = AxisAndPivot(range.domain);
    Range left{range.start};
    Range right;
    int32_t low = range.start;
    int32_t high = range.start + range.length - 1;
    while (true) {
        for (; low <= high && m_points[low].Position.*axis < pivot; ++low) {
            left.domain.Include(m_points[low].Position);
        }
        for (; high > low && m_points[high].Position.*axis >= pivot; --high) {
            right.domain.Include(m_points[high].Position);
        }
        // Where the two scans meet, the point goes right, and its domain does not hear of it.
        if (low >= high) {
            break;
        }
        right.domain.Include(m_points[low].Position);
        left.domain.Include(m_points[high].Position);
        std::swap(m_points[low], m_points[high]);
        ++low;
        --high;
    }

    left.length = low - range.start;
    const bool uneven = left.length < minItems || range.length - left.length < minItems;
    if (uneven) {
        left.length = range.length / 2;
        left.domain = DomainOf(left);
    }
    right.start = range.start + left.length;
    right.length = range.length - left.length;
    if (uneven) {
        right.domain = DomainOf(right);
    }
    return {left, right};
}

/// The same cut as `Segregate`, to the last point's place and the last bit of the domains, by the workers together.
/// The two scans of `Segregate` stop at the points that are on the wrong side, and swap the first that the left scan
/// meets with the first that the right one meets, and so on: so the k-th point at or beyond the pivot among the first
/// `lefts` trades places with the k-th point below the pivot counted back from the end, where `lefts` is the number of
/// points below the pivot. The point where the scans meet is the first of the right side, when it was there from the
/// start; it is the one point that the right domain leaves out.
std::pair<BoundingVolumeHierarchy::Range, BoundingVolumeHierarchy::Range>
BoundingVolumeHierarchy::SegregateOnWorkers(const Range& range, int32_t minItems, int32_t slices)
{
    const auto [axis, pivot] = AxisAndPivot(range.domain);
    const std::span<PointAndIndex> points = PointsOf(range);
    const auto parts = static_cast<int32_t>(std::min<size_t>(slices, m_parts.size()));
    const auto size = static_cast<int32_t>(points.size());
    const auto firstOf = [&](int32_t part) { return static_cast<int32_t>(int64_t{size} * part / parts); };
    const auto isLeft = [&](const PointAndIndex& point) { return point.Position.*axis < pivot; };

    Jobs::Run(parts, [&](int32_t part) {
        CutPart& cut = m_parts[part];
        cut = {};
        for (int32_t i = firstOf(part); i < firstOf(part + 1); ++i) {
            if (isLeft(points[i])) {
                ++cut.lefts;
                cut.left.Include(points[i].Position);
            } else {
                cut.right.Include(points[i].Position);
            }
        }
    });
    int32_t lefts = 0;
    for (int32_t part = 0; part < parts; ++part) {
        lefts += m_parts[part].lefts;
    }

    // The part that the left side ends in is counted again on either side of that end, and leaves out the point where
    // the scans meet.
    int32_t middle = 0;
    while (middle + 1 < parts && firstOf(middle + 1) <= lefts) {
        ++middle;
    }
    const bool scansMeet = lefts < size && !isLeft(points[lefts]);
    CutPart& straddling = m_parts[middle];
    straddling.lefts = 0;
    straddling.right = Aabb::Empty();
    for (int32_t i = firstOf(middle); i < firstOf(middle + 1); ++i) {
        if (isLeft(points[i])) {
            straddling.lefts += i < lefts;
        } else if (i != lefts || !scansMeet) {
            straddling.right.Include(points[i].Position);
        }
    }
    // Of each part, how many points on the wrong side come before it, counted from its side's end.
    int32_t misplaced = 0;
    for (int32_t part = 0; part <= middle; ++part) {
        m_parts[part].wrongBefore = misplaced;
        misplaced += std::min(firstOf(part + 1), lefts) - firstOf(part) - m_parts[part].lefts;
    }
    for (int32_t part = parts - 1, after = 0; part >= middle; --part) {
        m_parts[part].wrongAfter = after;
        after += m_parts[part].lefts;
    }

    m_wrongLeft.resize(std::max<size_t>(m_wrongLeft.size(), misplaced));
    m_wrongRight.resize(std::max<size_t>(m_wrongRight.size(), misplaced));
    Jobs::Run(parts, [&](int32_t part) {
        const int32_t first = firstOf(part);
        const int32_t end = firstOf(part + 1);
        int32_t left = m_parts[part].wrongBefore;
        for (int32_t i = first; i < std::min(end, lefts); ++i) {
            if (!isLeft(points[i])) {
                m_wrongLeft[left++] = i;
            }
        }
        int32_t right = m_parts[part].wrongAfter;
        for (int32_t i = end - 1; i >= std::max(first, lefts); --i) {
            if (isLeft(points[i])) {
                m_wrongRight[right++] = i;
            }
        }
    });
    Jobs::ForRanges(misplaced, parts, [&](size_t first, size_t end) {
        for (size_t k = first; k < end; ++k) {
            std::swap(points[m_wrongLeft[k]], points[m_wrongRight[k]]);
        }
    });

    Range left{range.start, lefts};
    Range right{range.start + lefts, size - lefts};
    for (int32_t part = 0; part < parts; ++part) {
        IncludeBox(left.domain, m_parts[part].left);
        IncludeBox(right.domain, m_parts[part].right);
    }
    if (left.length < minItems || right.length < minItems) {
        left.length = size / 2;
        left.domain = DomainOf(left);
        right = {range.start + left.length, size - left.length};
        right.domain = DomainOf(right);
    }
    return {left, right};
}

/// Gives each part a node under the parent. A part that fits a leaf becomes one; a larger one waits in `pending` when
/// there is such a list.
void BoundingVolumeHierarchy::CreateChildren(std::span<Range> children, int32_t parent, int32_t& freeNode,
                                             std::vector<Range>* pending)
{
    std::array<int32_t, 4> data{kNoChild, kNoChild, kNoChild, kNoChild};
    for (size_t slot = 0; slot < children.size(); ++slot) {
        Range& child = children[slot];
        child.root = freeNode++;
        data[slot] = child.root;
        if (child.length > kLeafSize) {
            if (pending) {
                pending->push_back(child);
            }
            continue;
        }
        Node& leaf = m_nodes[child.root];
        leaf = {.Data = {kNoItem, kNoItem, kNoItem, kNoItem}, .IsLeaf = true};
        for (int32_t i = 0; i < child.length; ++i) {
            leaf.Data[i] = m_points[child.start + i].Index;
        }
    }
    Node& node = m_nodes[parent];
    node.IsLeaf = false;
    node.Data = data;
}

/// Children before their parents.
void BoundingVolumeHierarchy::Refit(int32_t first, int32_t last)
{
    for (int32_t index = last; index >= first; --index) {
        RefitNode(index);
    }
}

void BoundingVolumeHierarchy::RefitNode(int32_t index)
{
    Node& parent = m_nodes[index];
    parent.Bounds = {};
    bool first = true;
    for (int32_t slot = 0; slot < 4; ++slot) {
        if (!parent.IsChildValid(slot)) {
            continue;
        }
        const int32_t child = parent.Data[slot];
        const Aabb box = parent.IsLeaf ? m_items[child].box : m_nodes[child].Bounds.GetCompoundAabb();
        const CollisionFilter filter = parent.IsLeaf ? SubtreeFilter(m_items[child].filter) : m_nodes[child].Filter;
        parent.Bounds.SetAabb(slot, box);
        parent.Filter = first ? filter : CollisionFilter::CreateUnion(parent.Filter, filter);
        first = false;
    }
    if (first) {
        parent.Filter = {};
    }
}

} // namespace Rook::Fix2D
