#include "fix2d/world/BoundingVolumeHierarchy.h"

#include "engine/core/Processor.h"
#include "engine/entities/Jobs.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>
#include <numeric>

namespace Rook::Fix2D {
namespace {

constexpr int32_t kLeafSize = 4;

/// A range of up to this many points is sorted along its longer side and dealt out four by four.
constexpr int32_t kSmallRange = 32;

/// The leaves of a small range hang from a chain of nodes, each with three leaves and the next link.
constexpr int32_t kLeavesPerLink = 3;

/// A tree that workers build is cut at its top into branches of at most about half a worker's share each, so that the
/// last to finish is not long alone, and no deeper than this: each level has fewer cuts than twice the workers, so that
/// the top ranges are few, however the points lie.
constexpr int32_t kBranchesPerSlice = 2;
constexpr int32_t kTopDepth = 16;

/// Room in a list of a range's parts still to cut: three for each level below the range, for 85 levels.
constexpr size_t kPendingRoom = 256;

/// A range of at least this many points is cut by all the workers together.
constexpr int32_t kSharedCut = 4096;

/// And a half of one, cut at once into its own halves, from this many: a shorter half is cut by one worker beside the
/// others, since a cut on all the workers is three jobs, each ending in a wait for all of them, which for the halves of
/// a crowd of 10,000 took longer than a worker's cut of each.
constexpr int32_t kSharedHalfCut = 2 * kSharedCut;

/// Room for the empty node and the root.
constexpr int32_t kTopNodes = 2;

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

/// The domains of a cut's two sides, grown point by point without a branch: each holds its least x and y and the
/// negatives of its greatest, so that one minimum takes in all four, and a point adds to one side and leaves the
/// other's as it was. The same as `Aabb::Include` for the finite places that the tree's points have, but for the sign
/// of a zero, which no cut tells apart.
class SideDomains {
public:
#if ENGINE_SSE2
    SideDomains() = default;
    SideDomains(__m128 left, __m128 right) : m_left(left), m_right(right) {}

    void Include(Vector2 place, bool isLeft)
    {
        const __m128 xy = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&place)));
        const __m128 all = _mm_movelh_ps(xy, _mm_xor_ps(xy, _mm_set1_ps(-0.0f)));
        const __m128 leftMask = _mm_castsi128_ps(_mm_set1_epi32(-static_cast<int32_t>(isLeft)));
        const __m128 none = _mm_set1_ps(kMaxFloat);
        m_left = _mm_min_ps(m_left, _mm_or_ps(_mm_and_ps(leftMask, all), _mm_andnot_ps(leftMask, none)));
        m_right = _mm_min_ps(m_right, _mm_or_ps(_mm_andnot_ps(leftMask, all), _mm_and_ps(leftMask, none)));
    }

    Aabb Left() const { return BoxOf(m_left); }
    Aabb Right() const { return BoxOf(m_right); }

private:
    static Aabb BoxOf(__m128 lanes)
    {
        alignas(16) std::array<float, 4> bounds;
        _mm_store_ps(bounds.data(), lanes);
        return {{bounds[0], bounds[1]}, {-bounds[2], -bounds[3]}};
    }

    __m128 m_left = _mm_set1_ps(kMaxFloat);
    __m128 m_right = _mm_set1_ps(kMaxFloat);
#else
    void Include(Vector2 place, bool isLeft) { (isLeft ? m_left : m_right).Include(place); }

    Aabb Left() const { return m_left; }
    Aabb Right() const { return m_right; }

private:
    Aabb m_left = Aabb::Empty();
    Aabb m_right = Aabb::Empty();
#endif

public:
    /// Whether leaving the point out could make the domain smaller.
    static bool IsOnEdge(const Aabb& domain, Vector2 place)
    {
        return place.x == domain.Min.x || place.y == domain.Min.y || place.x == domain.Max.x || place.y == domain.Max.y;
    }
};

#if ENGINE_SSE2
/// For each set of four bits, the numbers of the set ones, lowest first, and then zeros.
constexpr auto kSetSlots = [] {
    std::array<std::array<int32_t, 4>, 16> slots{};
    for (uint32_t bits = 0; bits < 16; ++bits) {
        int32_t count = 0;
        for (int32_t slot = 0; slot < 4; ++slot) {
            if (bits >> slot & 1) {
                slots[bits][count++] = slot;
            }
        }
    }
    return slots;
}();
/// The x and the y of four points in a row of the tree's points, each a place and an index.
std::pair<__m128, __m128> FourPlaces(const float* first)
{
    const __m128 a = _mm_loadu_ps(first);     // x0 y0 i0 x1
    const __m128 b = _mm_loadu_ps(first + 4); // y1 i1 x2 y2
    const __m128 c = _mm_loadu_ps(first + 8); // i2 x3 y3 i3
    const __m128 xs = _mm_shuffle_ps(a, _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
    const __m128 ys = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                                     _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
    return {xs, ys};
}

/// The domains of a cut's two sides as `SideDomains` grows them, four points at a time, a lane each.
class FourSideDomains {
public:
    void Include(__m128 xs, __m128 ys, __m128 isLeft)
    {
        const std::array<__m128, 4> values{xs, ys, _mm_xor_ps(xs, _mm_set1_ps(-0.0f)),
                                           _mm_xor_ps(ys, _mm_set1_ps(-0.0f))};
        const __m128 none = _mm_set1_ps(kMaxFloat);
        for (size_t side = 0; side < values.size(); ++side) {
            // Where a point is on the left, the left side takes it and the right takes none; elsewhere the other way.
            const __m128 swapped = _mm_and_ps(isLeft, _mm_xor_ps(values[side], none));
            m_left[side] = _mm_min_ps(m_left[side], _mm_xor_ps(none, swapped));
            m_right[side] = _mm_min_ps(m_right[side], _mm_xor_ps(values[side], swapped));
        }
    }

    SideDomains Sides() const { return SideDomains(Least(m_left), Least(m_right)); }

private:
    /// Of each of the four, the least of its lanes, in one.
    static __m128 Least(const std::array<__m128, 4>& lanes)
    {
        // Rows to columns: each column is then one of the four's lanes.
        __m128 row0 = lanes[0];
        __m128 row1 = lanes[1];
        __m128 row2 = lanes[2];
        __m128 row3 = lanes[3];
        _MM_TRANSPOSE4_PS(row0, row1, row2, row3);
        return _mm_min_ps(_mm_min_ps(row0, row1), _mm_min_ps(row2, row3));
    }

    std::array<__m128, 4> m_left{_mm_set1_ps(kMaxFloat), _mm_set1_ps(kMaxFloat), _mm_set1_ps(kMaxFloat),
                                 _mm_set1_ps(kMaxFloat)};
    std::array<__m128, 4> m_right = m_left;
};
#endif

/// The tasks that a build of that many items on that many workers may post.
size_t TaskRoom(int32_t itemCount, int32_t slices)
{
    const int32_t largest = std::max(itemCount / (kBranchesPerSlice * slices), kSmallRange);
    // The ranges of one depth share no point, so that few of them are long enough to cut; each cut posts four parts.
    const auto longRanges = static_cast<size_t>(itemCount / std::min(largest + 1, kSharedCut) + 1);
    return 1 + 4 * kTopDepth * longRanges;
}

} // namespace

void BoundingVolumeHierarchy::Reserve(int32_t itemCount, int32_t slices)
{
    // By powers of two, so that a crowd that reaches new highs a few bodies at a time does not move the lists at each.
    const size_t room = std::bit_ceil(static_cast<size_t>(std::max(itemCount, 0)));
    m_items.reserve(room);
    m_points.reserve(room);
    m_nodes.reserve(kTopNodes + kNodesPerItem * room);
    m_leftPlaces.reserve(room);
    m_rightPlaces.reserve(room);
    if (slices <= 1) {
        return;
    }
    // What `BuildOnWorkers` and the cuts take at their first build of that size.
    const size_t tasks = TaskRoom(static_cast<int32_t>(room), slices);
    if (m_tasks.size() < tasks) {
        m_tasks.resize(tasks);
    }
    m_newBranches.resize(std::max(m_newBranches.size(), 2 * tasks));
    m_branches.reserve(2 * tasks);
    m_order.reserve(2 * tasks);
    for (std::vector<TopRange>* level : {&m_level, &m_nextLevel}) {
        level->reserve(tasks);
    }
    m_cutNodes.reserve(tasks);
    m_cutRanges.reserve(m_parts.size());
    m_sharedCuts.reserve(m_parts.size());
    for (std::vector<std::pair<Range, Range>>* cuts : {&m_halves, &m_quarters}) {
        cuts->reserve(m_parts.size());
    }
    for (std::vector<std::pair<Range, int32_t>>* halves : {&m_longHalves, &m_shortHalves}) {
        halves->reserve(m_parts.size());
    }
    m_wrongLeft.reserve(room);
    m_wrongRight.reserve(room);
    ReservePending(slices);
}

/// Every slice's list takes its room as the slices first grow, since which worker builds a range, and so whose list
/// first holds its parts, changes from one step to the next.
void BoundingVolumeHierarchy::ReservePending(int32_t slices)
{
    if (m_pending.size() < static_cast<size_t>(slices)) {
        m_pending.resize(static_cast<size_t>(slices));
        for (std::vector<Range>& pending : m_pending) {
            pending.reserve(kPendingRoom);
        }
    }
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

void BoundingVolumeHierarchy::BuildFrom(int32_t slices, ItemsMaker maker)
{
    m_nodes[kNoChild] = {};
    m_nodes[kRoot] = {};
    m_branches.clear();
    m_order.clear();
    if (m_items.empty()) {
        return;
    }
    m_nodes.resize(std::max<size_t>(m_nodes.size(), kTopNodes + kNodesPerItem * m_items.size()));
    for (auto* places : {&m_leftPlaces, &m_rightPlaces}) {
        places->resize(std::max(places->size(), m_items.size()));
    }
    // Each worker takes the places of the items it makes, as it makes them.
    const size_t count = m_items.size();
    const auto parts = static_cast<int32_t>(std::clamp<size_t>(slices, 1, m_parts.size()));
    Jobs::Run(parts, [&](int32_t part) {
        const size_t first = count * static_cast<size_t>(part) / static_cast<size_t>(parts);
        const size_t end = count * static_cast<size_t>(part + 1) / static_cast<size_t>(parts);
        if (maker.call) {
            maker.call(maker.make, *this, first, end, parts > 1);
#if ENGINE_SSE2
            // The writes straight to memory are ordered by nothing else.
            _mm_sfence();
#endif
        } else {
            for (size_t i = first; i < end; ++i) {
                SetPlace(i);
            }
        }
        Aabb domain = Aabb::Empty();
        for (size_t i = first; i < end; ++i) {
            domain.Include(m_points[i].Position);
        }
        m_parts[part].left = domain;
    });

    Range whole{0, static_cast<int32_t>(count), kRoot};
    for (int32_t part = 0; part < parts; ++part) {
        IncludeBox(whole.domain, m_parts[part].left);
    }
    if (slices > 1) {
        BuildOnWorkers(whole, slices);
        return;
    }
    // On one thread, one list serves every tree that the thread builds, a tree made in the middle of a battle too.
    thread_local std::vector<Range> pending;
    int32_t freeNode = kRoot + 1;
    BuildRange(whole, freeNode, pending);
    Refit(kRoot, freeNode - 1);
    m_branches.push_back({whole.root, whole.length});
    m_order.assign(1, 0);
}

/// The top ranges are cut by all the workers together for as long as they are long enough, then each by one worker
/// beside the others, and built whole once they are short enough. A range takes its parts' nodes from the start of its
/// run, and gives each part a run after them, so that the tree's nodes do not depend on who cut what when.
void BoundingVolumeHierarchy::BuildOnWorkers(const Range& whole, int32_t slices)
{
    const int32_t largest = std::max(whole.length / (kBranchesPerSlice * slices), kSmallRange);
    const size_t room = TaskRoom(whole.length, slices);
    if (m_tasks.size() < room) {
        m_tasks.resize(room);
    }
    m_newBranches.resize(std::max(m_newBranches.size(), 2 * room));
    m_cutNodes.clear();
    ++m_buildNumber;

    TaskCounts counts;
    m_level.assign(1, {whole, kRoot + 1, 0});
    CutOnWorkers(m_level, slices, counts);
    Post(m_level, counts);
    RunTasks(slices, largest, counts);

    // Children before their parents: a part's nodes come after its parent's.
    for (const Task& task : std::span(m_tasks).first(counts.posted.load(std::memory_order_relaxed))) {
        if (task.isCut) {
            m_cutNodes.push_back(task.top.range.root);
        }
    }
    std::ranges::sort(m_cutNodes, std::greater<>());
    for (const int32_t node : m_cutNodes) {
        RefitNode(node);
    }

    // The branches in the order of their nodes, which does not depend on the workers.
    const auto found = std::span(m_newBranches).first(counts.branches.load(std::memory_order_relaxed));
    std::ranges::sort(found, {}, &Branch::root);
    m_branches.assign(found.begin(), found.end());
    // The longest first, so that no worker is left with a long one at the end; of equal lengths, the earlier first.
    m_order.resize(m_branches.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    std::ranges::sort(m_order, [&](int32_t a, int32_t b) {
        return m_branches[a].length != m_branches[b].length ? m_branches[a].length > m_branches[b].length : a < b;
    });
}

/// Cuts the ranges that are long enough for all the workers to cut together, level by level: the halves of all of them
/// side by side, then the halves' halves, those long enough again on all the workers together and the others a worker
/// each.
void BoundingVolumeHierarchy::CutOnWorkers(std::vector<TopRange>& level, int32_t slices, TaskCounts& counts)
{
    // Two halves of each for the workers' parts.
    const size_t most = m_parts.size() / 2;
    for (;;) {
        m_cutRanges.clear();
        for (const TopRange& top : level) {
            if (top.range.length >= kSharedCut && top.depth < kTopDepth && m_cutRanges.size() < most) {
                m_cutRanges.push_back(top.range);
            }
        }
        if (m_cutRanges.empty()) {
            return;
        }
        m_halves.resize(m_cutRanges.size());
        SegregateOnWorkers(m_cutRanges, 2, slices, m_halves);

        m_quarters.resize(2 * m_halves.size());
        m_longHalves.clear();
        m_shortHalves.clear();
        for (size_t half = 0; half < m_quarters.size(); ++half) {
            const Range& range = half % 2 == 0 ? m_halves[half / 2].first : m_halves[half / 2].second;
            (range.length >= kSharedHalfCut ? m_longHalves : m_shortHalves)
                .push_back({range, static_cast<int32_t>(half)});
        }
        m_cutRanges.clear();
        for (const auto& [range, half] : m_longHalves) {
            m_cutRanges.push_back(range);
        }
        m_halves.resize(m_cutRanges.size());
        if (!m_cutRanges.empty()) {
            SegregateOnWorkers(m_cutRanges, 1, slices, m_halves);
        }
        for (size_t i = 0; i < m_longHalves.size(); ++i) {
            m_quarters[m_longHalves[i].second] = m_halves[i];
        }
        Jobs::Run(static_cast<int32_t>(m_shortHalves.size()),
                  [&](int32_t i) { m_quarters[m_shortHalves[i].second] = Segregate(m_shortHalves[i].first, 1); });

        m_nextLevel.clear();
        size_t cut = 0;
        for (const TopRange& top : level) {
            if (top.range.length < kSharedCut || top.depth >= kTopDepth || cut == m_quarters.size()) {
                m_nextLevel.push_back(top);
                continue;
            }
            const auto& [first, second] = m_quarters[cut++];
            const auto& [third, fourth] = m_quarters[cut++];
            std::array<Range, 4> parts{first, second, third, fourth};
            AttachParts(top, parts, 0, counts, [&](const TopRange& part) { m_nextLevel.push_back(part); });
            m_cutNodes.push_back(top.range.root);
        }
        level.swap(m_nextLevel);
    }
}

void BoundingVolumeHierarchy::AddBranch(const Range& branch, int32_t slice, TaskCounts& counts)
{
    m_newBranches[counts.branches.fetch_add(1, std::memory_order_relaxed)] = {branch.root, branch.length, slice};
}

Aabb BoundingVolumeHierarchy::DomainOf(const Range& range)
{
    Aabb domain = Aabb::Empty();
    for (const PointAndIndex& point : PointsOf(range)) {
        domain.Include(point.Position);
    }
    return domain;
}

/// Each worker takes the tasks in the order posted; one that finds the next not yet posted waits for it, or for the
/// end: once every task posted has been finished, none will be posted any more.
void BoundingVolumeHierarchy::RunTasks(int32_t slices, int32_t largest, TaskCounts& counts)
{
    ReservePending(slices);
    Jobs::Run(slices, [&](int32_t slice) {
        for (;;) {
            const uint32_t taken = counts.taken.fetch_add(1, std::memory_order_relaxed);
            const auto isPosted = [&] {
                return taken < m_tasks.size() &&
                       std::atomic_ref(m_tasks[taken].posted).load(std::memory_order_acquire) == m_buildNumber;
            };
            // The finished count is read first: if it then equals the posted count, nothing was running.
            const auto isOver = [&] {
                const uint32_t finished = counts.finished.load(std::memory_order_acquire);
                return finished == counts.posted.load(std::memory_order_acquire);
            };
            Jobs::SpinUntil([&] { return isPosted() || isOver(); });
            if (!isPosted()) {
                return;
            }
            RunTask(m_tasks[taken], slice, largest, counts);
            counts.finished.fetch_add(1, std::memory_order_release);
        }
    });
}

/// A long range is cut and its parts posted; a short one, or one deep enough, is built whole.
void BoundingVolumeHierarchy::RunTask(Task& task, int32_t slice, int32_t largest, TaskCounts& counts)
{
    const TopRange& top = task.top;
    task.isCut = top.range.length > largest && top.depth < kTopDepth;
    if (task.isCut) {
        std::array<Range, 4> parts = ProcessLargeRange(top.range);
        std::array<TopRange, 4> kept;
        size_t keptCount = 0;
        AttachParts(top, parts, slice, counts, [&](const TopRange& part) { kept[keptCount++] = part; });
        Post(std::span(kept).first(keptCount), counts);
        return;
    }
    int32_t freeNode = top.run;
    BuildRange(top.range, freeNode, m_pending[slice]);
    Refit(top.run, freeNode - 1);
    RefitNode(top.range.root);
    AddBranch(top.range, slice, counts);
}

void BoundingVolumeHierarchy::Post(std::span<const TopRange> tops, TaskCounts& counts)
{
    const uint32_t first = counts.posted.fetch_add(static_cast<uint32_t>(tops.size()), std::memory_order_relaxed);
    for (size_t i = 0; i < tops.size(); ++i) {
        Task& task = m_tasks[first + i];
        task.top = tops[i];
        task.isCut = false;
        std::atomic_ref(task.posted).store(m_buildNumber, std::memory_order_release);
    }
}

/// Gives the four parts of a cut range their nodes, the first of the range's run, and each part that is too long for a
/// leaf a run after them, for its descendants: fewer than two nodes for each of its points, since it has no more
/// leaves than points and fewer inner nodes than leaves. A part that fits a leaf becomes one, and a branch.
template <class Keep>
void BoundingVolumeHierarchy::AttachParts(const TopRange& parent, std::array<Range, 4>& parts, int32_t slice,
                                          TaskCounts& counts, const Keep& keep)
{
    Node& node = m_nodes[parent.range.root];
    node = {};
    int32_t run = parent.run + static_cast<int32_t>(parts.size());
    for (int32_t slot = 0; slot < std::ssize(parts); ++slot) {
        Range& part = parts[slot];
        part.root = parent.run + slot;
        node.Data[slot] = part.root;
        if (part.length <= kLeafSize) {
            MakeLeaf(part);
            RefitNode(part.root);
            AddBranch(part, slice, counts);
            continue;
        }
        keep(TopRange{part, run, parent.depth + 1});
        run += kNodesPerItem * part.length - 2;
    }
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
std::array<BoundingVolumeHierarchy::Range, 4> BoundingVolumeHierarchy::ProcessLargeRange(const Range& range)
{
    const auto [left, right] = Segregate(range, 2);
    const auto [first, second] = Segregate(left, 1);
    const auto [third, fourth] = Segregate(right, 1);
    return {first, second, third, fourth};
}

/// Puts each point where the count of points below it on the axis says, counted without a branch. Points that share a
/// coordinate are rare, and take the order of an insertion sort, in which one equal to a point that the search meets
/// goes right after it.
void BoundingVolumeHierarchy::SortAlong(std::span<PointAndIndex> points, float Vector2::* axis)
{
    // A NaN in the slots past the points is neither below nor equal to any coordinate.
    alignas(16) std::array<float, kSmallRange> keys;
    keys.fill(std::numeric_limits<float>::quiet_NaN());
    for (size_t i = 0; i < points.size(); ++i) {
        keys[i] = points[i].Position.*axis;
    }
    const size_t counted = (points.size() + 3) & ~size_t{3};
    std::array<uint8_t, kSmallRange> below;
    bool unique = true;
    for (size_t i = 0; i < points.size(); ++i) {
        int32_t lower = 0;
        int32_t equal = 0;
        for (size_t j = 0; j < counted; ++j) {
            lower += static_cast<int32_t>(keys[j] < keys[i]);
            equal += static_cast<int32_t>(keys[j] == keys[i]);
        }
        below[i] = static_cast<uint8_t>(lower);
        unique = unique && equal == 1;
    }
    if (unique) [[likely]] {
        std::array<PointAndIndex, kSmallRange> sorted;
        for (size_t i = 0; i < points.size(); ++i) {
            sorted[below[i]] = points[i];
        }
        std::copy_n(sorted.begin(), points.size(), points.begin());
        return;
    }
    InsertionSort(points, axis);
}

/// A point equal to one that the search meets goes right after it.
void BoundingVolumeHierarchy::InsertionSort(std::span<PointAndIndex> points, float Vector2::* axis)
{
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
}

/// Sorts the points along the longer side and deals them into leaves of four, three leaves to a node.
void BoundingVolumeHierarchy::ProcessSmallRange(const Range& range, int32_t& freeNode)
{
    const auto axis = AxisAndPivot(range.domain).first;
    const std::span<PointAndIndex> points = PointsOf(range);
    // The leaves' refit reads the items' boxes, which on several workers another thread mostly made: they are asked
    // for now, to come in while the points are sorted.
    for (const PointAndIndex& point : points) {
        __builtin_prefetch(&m_items[point.Index]);
    }
    SortAlong(points, axis);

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
///
/// The cut is that of two scans from the ends that swap the points they stop at, to the last point's place and the
/// last bit of the domains (see `SegregateOnWorkers`), in one pass without a branch and a run of swaps: the pass lists
/// the places of each side's points and grows both domains, and the k-th point of the right side among the first
/// `lefts` trades places with the k-th of the left side counted back from the end.
std::pair<BoundingVolumeHierarchy::Range, BoundingVolumeHierarchy::Range>
BoundingVolumeHierarchy::Segregate(const Range& range, int32_t minItems)
{
    const auto [axis, pivot] = AxisAndPivot(range.domain);
    const int32_t first = range.start;
    const int32_t end = range.start + range.length;
    // Each range lists its places from its own start, so that ranges cut side by side share no slot.
    int32_t* const lefts = m_leftPlaces.data() + first;
    int32_t* const rights = m_rightPlaces.data() + first;
    int32_t leftCount = 0;
    int32_t rightCount = 0;
    int32_t i = first;
    SideDomains domains;
#if ENGINE_SSE2
    // Four points at a time; each side's list takes the places of the four that are on it, and room for four more
    // ahead of them, which the next places write over.
    FourSideDomains four;
    const bool alongX = axis == &Vector2::x;
    for (; i + 4 <= end; i += 4) {
        static_assert(sizeof(PointAndIndex) == 3 * sizeof(float));
        const auto [xs, ys] = FourPlaces(reinterpret_cast<const float*>(m_points.data() + i));
        const __m128 isLeft = _mm_cmplt_ps(alongX ? xs : ys, _mm_set1_ps(pivot));
        const auto sides = static_cast<uint32_t>(_mm_movemask_ps(isLeft));
        const __m128i places = _mm_set1_epi32(i);
        const auto slotsOf = [](uint32_t bits) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSetSlots[bits].data()));
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lefts + leftCount), _mm_add_epi32(places, slotsOf(sides)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rights + rightCount), _mm_add_epi32(places, slotsOf(sides ^ 0xFu)));
        leftCount += std::popcount(sides);
        rightCount += 4 - std::popcount(sides);
        four.Include(xs, ys, isLeft);
    }
    domains = four.Sides();
#endif
    for (; i < end; ++i) {
        const Vector2 place = m_points[i].Position;
        const bool isLeft = place.*axis < pivot;
        lefts[leftCount] = i;
        rights[rightCount] = i;
        leftCount += static_cast<int32_t>(isLeft);
        rightCount += static_cast<int32_t>(!isLeft);
        domains.Include(place, isLeft);
    }
    const int32_t rightStart = first + leftCount;
    Range left{first, leftCount, kNoChild, domains.Left()};
    Range right{rightStart, rightCount, kNoChild, domains.Right()};
    // Where the scans meet at a point that was on the right from the start, it stays there, and the right domain does
    // not hear of it: which changes the domain only when the point lies on its edge.
    if (rightStart < end && !(m_points[rightStart].Position.*axis < pivot) &&
        SideDomains::IsOnEdge(right.domain, m_points[rightStart].Position)) {
        right.domain = Aabb::Empty();
        for (const int32_t place : std::span(rights, rightCount)) {
            if (place != rightStart) {
                right.domain.Include(m_points[place].Position);
            }
        }
    }
    for (int32_t k = 0; k < rightCount && rights[k] < rightStart; ++k) {
        std::swap(m_points[rights[k]], m_points[lefts[leftCount - 1 - k]]);
    }

    const bool uneven = left.length < minItems || right.length < minItems;
    if (uneven) {
        left.length = range.length / 2;
        left.domain = DomainOf(left);
        right.start = range.start + left.length;
        right.length = range.length - left.length;
        right.domain = DomainOf(right);
    }
    return {left, right};
}

/// The same cuts as `Segregate`, to the last point's place and the last bit of the domains, by the workers together,
/// each range by a few of them. The two scans of `Segregate` stop at the points that are on the wrong side, and swap
/// the first that the left scan meets with the first that the right one meets, and so on: so the k-th point at or
/// beyond the pivot among the first `lefts` trades places with the k-th point below the pivot counted back from the
/// end, where `lefts` is the number of points below the pivot. The point where the scans meet is the first of the right
/// side, when it was there from the start; it is the one point that the right domain leaves out.
void BoundingVolumeHierarchy::SegregateOnWorkers(std::span<const Range> ranges, int32_t minItems, int32_t slices,
                                                 std::span<std::pair<Range, Range>> cuts)
{
    const auto count = static_cast<int32_t>(ranges.size());
    const int32_t each = std::max(std::min(slices, static_cast<int32_t>(m_parts.size())) / count, 1);
    m_sharedCuts.resize(ranges.size());
    for (int32_t range = 0; range < count; ++range) {
        const auto [axis, pivot] = AxisAndPivot(ranges[range].domain);
        m_sharedCuts[range] = {axis, pivot};
    }
    // The parts of each range, a worker each, the places of its points counted from the start of all of them.
    const auto firstOf = [&](int32_t range, int32_t part) {
        return ranges[range].start + static_cast<int32_t>(int64_t{ranges[range].length} * part / each);
    };
    const auto isLeft = [&](const SharedCut& cut, int32_t point) {
        return m_points[point].Position.*cut.axis < cut.pivot;
    };

    Jobs::Run(count * each, [&](int32_t slot) {
        const int32_t range = slot / each;
        const SharedCut& shared = m_sharedCuts[range];
        CutPart& cut = m_parts[slot];
        cut = {};
        for (int32_t i = firstOf(range, slot % each); i < firstOf(range, slot % each + 1); ++i) {
            if (isLeft(shared, i)) {
                ++cut.lefts;
                cut.left.Include(m_points[i].Position);
            } else {
                cut.right.Include(m_points[i].Position);
            }
        }
    });
    for (int32_t range = 0; range < count; ++range) {
        SharedCut& shared = m_sharedCuts[range];
        const std::span<CutPart> parts = std::span(m_parts).subspan(static_cast<size_t>(range * each), each);
        shared.rightStart = ranges[range].start;
        for (const CutPart& part : parts) {
            shared.rightStart += part.lefts;
        }
        while (shared.middle + 1 < each && firstOf(range, shared.middle + 1) <= shared.rightStart) {
            ++shared.middle;
        }
        shared.scansMeet =
            shared.rightStart < ranges[range].start + ranges[range].length && !isLeft(shared, shared.rightStart);
        // Of each part, how many points on the wrong side come before it, counted from its side's end. The part that
        // the left side ends in counts its own as it lists them.
        for (int32_t part = 0, misplaced = 0; part <= shared.middle; ++part) {
            parts[part].wrongBefore = misplaced;
            misplaced += firstOf(range, part + 1) - firstOf(range, part) - parts[part].lefts;
        }
        for (int32_t part = each - 1, after = 0; part >= shared.middle; --part) {
            parts[part].wrongAfter = after;
            after += parts[part].lefts;
        }
    }

    // Each range lists its points on the wrong side from its own start on: fewer than half of its points are.
    m_wrongLeft.resize(std::max(m_wrongLeft.size(), m_points.size()));
    m_wrongRight.resize(std::max(m_wrongRight.size(), m_points.size()));
    Jobs::Run(count * each, [&](int32_t slot) {
        const int32_t range = slot / each;
        const int32_t part = slot % each;
        const SharedCut& shared = m_sharedCuts[range];
        CutPart& cut = m_parts[slot];
        const int32_t first = firstOf(range, part);
        const int32_t end = firstOf(range, part + 1);
        const bool isMiddle = part == shared.middle;
        // The middle part's right domain leaves out the point where the scans meet.
        Aabb right = Aabb::Empty();
        int32_t left = cut.wrongBefore;
        for (int32_t i = first; i < std::min(end, shared.rightStart); ++i) {
            if (!isLeft(shared, i)) {
                m_wrongLeft[ranges[range].start + left++] = i;
                if (isMiddle) {
                    right.Include(m_points[i].Position);
                }
            }
        }
        int32_t wrongRight = cut.wrongAfter;
        for (int32_t i = end - 1; i >= std::max(first, shared.rightStart); --i) {
            if (isLeft(shared, i)) {
                m_wrongRight[ranges[range].start + wrongRight++] = i;
            } else if (isMiddle && (i != shared.rightStart || !shared.scansMeet)) {
                right.Include(m_points[i].Position);
            }
        }
        if (isMiddle) {
            cut.right = right;
            cut.wrongLefts = left - cut.wrongBefore;
        }
    });
    for (int32_t range = 0; range < count; ++range) {
        const CutPart& middle = m_parts[static_cast<size_t>(range * each + m_sharedCuts[range].middle)];
        m_sharedCuts[range].misplaced = middle.wrongBefore + middle.wrongLefts;
    }
    Jobs::Run(count * each, [&](int32_t slot) {
        const int32_t range = slot / each;
        const int32_t part = slot % each;
        const int64_t misplaced = m_sharedCuts[range].misplaced;
        const int32_t base = ranges[range].start;
        for (auto k = static_cast<int32_t>(misplaced * part / each); k < misplaced * (part + 1) / each; ++k) {
            std::swap(m_points[m_wrongLeft[base + k]], m_points[m_wrongRight[base + k]]);
        }
    });

    for (int32_t range = 0; range < count; ++range) {
        const Range& whole = ranges[range];
        const int32_t lefts = m_sharedCuts[range].rightStart - whole.start;
        Range left{whole.start, lefts};
        Range right{whole.start + lefts, whole.length - lefts};
        for (const CutPart& part : std::span(m_parts).subspan(static_cast<size_t>(range * each), each)) {
            IncludeBox(left.domain, part.left);
            IncludeBox(right.domain, part.right);
        }
        if (left.length < minItems || right.length < minItems) {
            left.length = whole.length / 2;
            left.domain = DomainOf(left);
            right = {whole.start + left.length, whole.length - left.length};
            right.domain = DomainOf(right);
        }
        cuts[range] = {left, right};
    }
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
        MakeLeaf(child);
    }
    Node& node = m_nodes[parent];
    node.IsLeaf = false;
    node.Data = data;
}

void BoundingVolumeHierarchy::MakeLeaf(const Range& range)
{
    Node& leaf = m_nodes[range.root];
    leaf = {.Data = {kNoItem, kNoItem, kNoItem, kNoItem}, .IsLeaf = true};
    for (int32_t i = 0; i < range.length; ++i) {
        leaf.Data[i] = m_points[range.start + i].Index;
    }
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
