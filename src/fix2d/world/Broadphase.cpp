#include "fix2d/world/Broadphase.h"

#include "engine/entities/Jobs.h"

#include <atomic>
#include <bit>

namespace Rook::Fix2D {
namespace {

using Item = BoundingVolumeHierarchy::Item;
using Node = BoundingVolumeHierarchy::Node;

/// How many bodies ahead a pass over them asks for the next.
constexpr size_t kReadAhead = 16;

/// A body without a collider is a point where it stands. A static one keeps the default filter, so that it may pair
/// with the moving bodies over it; a moving one pairs with nothing.
Item ItemOf(const PhysicsBody& body, const MotionVelocity& velocity, float timeStep, const CollisionFilter& bare)
{
    Item item{{body.WorldTransform.Translation, body.WorldTransform.Translation}, bare};
    if (body.Collider) {
        item = {velocity.CalculateExpansion(timeStep).ExpandAabb(body.Collider->CalculateAabb(body.WorldTransform)),
                body.Collider->Filter(), true};
        item.box.Inflate(Broadphase::kAabbMargin);
    }

    // A sum is finite only if all its terms are. One bad body would otherwise spread its NaNs through its contacts.
    const Vector2 place = item.box.Extents() + body.WorldTransform.Translation + body.WorldTransform.Rotation.c0;
    const float motion = velocity.AngularVelocity + velocity.InverseMass + velocity.InverseInertia;
    if (!std::isfinite(place.x + place.y + velocity.LinearVelocity.x + velocity.LinearVelocity.y + motion)) {
        return {};
    }
    return item;
}

/// Walks two trees together, or one against itself, and lists the pairs of their items that may collide.
class PairSearch {
public:
    PairSearch(const BoundingVolumeHierarchy& left, int32_t leftBase, const BoundingVolumeHierarchy& right,
               std::vector<IndexPair>& pairs)
        : m_left(left), m_right(right), m_leftBase(leftBase), m_pairs(pairs)
    {}

    /// The pairs inside one subtree. Both trees must be the same.
    void Within(const Node& node)
    {
        // Of the sixteen pairs of slots (i, j), those with i < j.
        constexpr uint32_t kEachPairOnce = 0b0000'1000'1100'1110;
        if (!CollisionFilter::IsCollisionEnabled(node.Filter, node.Filter)) {
            return;
        }
        VisitChildren(node, node, node.Bounds.Overlap4Vs4(node.Bounds) & kEachPairOnce);
        if (!node.IsLeaf) {
            ForEachBit(node.ValidSlots(), [&](int32_t slot) { Within(m_left.node(node.Data[slot])); });
        }
    }

    /// The pairs of an item of a left subtree and an item of a right one.
    void Between(const Node& left, const Node& right)
    {
        if (!CollisionFilter::IsCollisionEnabled(left.Filter, right.Filter)) {
            return;
        }
        if (left.IsLeaf == right.IsLeaf) {
            VisitChildren(left, right, left.Bounds.Overlap4Vs4(right.Bounds));
        } else if (left.IsLeaf) {
            ForEachBit(SlotsMet(left, right) & right.ValidSlots(),
                       [&](int32_t slot) { Between(left, m_right.node(right.Data[slot])); });
        } else {
            ForEachBit(SlotsMet(right, left) & left.ValidSlots(),
                       [&](int32_t slot) { Between(m_left.node(left.Data[slot]), right); });
        }
    }

private:
    /// The slots of `inner` that any box of `leaf` overlaps.
    static uint32_t SlotsMet(const Node& leaf, const Node& inner)
    {
        const uint32_t overlaps = leaf.Bounds.Overlap4Vs4(inner.Bounds);
        return (overlaps | overlaps >> 4 | overlaps >> 8 | overlaps >> 12) & 0xF;
    }

    /// Bit 4 * i + j for each pair of slots (i, j) of which both hold a child.
    static uint32_t ValidPairs(const Node& left, const Node& right)
    {
        const uint32_t rows = left.ValidSlots();
        const uint32_t spread = (rows & 1) | (rows & 2) << 3 | (rows & 4) << 6 | (rows & 8) << 9;
        return spread * right.ValidSlots();
    }

    void VisitChildren(const Node& left, const Node& right, uint32_t overlaps)
    {
        // A subtree that spans the whole range of floats overlaps even an empty slot.
        ForEachBit(overlaps & ValidPairs(left, right), [&](uint32_t bit) {
            if (left.IsLeaf) {
                AddPair(left.Data[bit / 4], right.Data[bit % 4]);
            } else {
                Between(m_left.node(left.Data[bit / 4]), m_right.node(right.Data[bit % 4]));
            }
        });
    }

    void AddPair(int32_t left, int32_t right)
    {
        if (CollisionFilter::IsCollisionEnabled(m_left.items()[left].filter, m_right.items()[right].filter)) {
            m_pairs.push_back({left + m_leftBase, right});
        }
    }

    const BoundingVolumeHierarchy& m_left;
    const BoundingVolumeHierarchy& m_right;
    int32_t m_leftBase;
    std::vector<IndexPair>& m_pairs;
};

} // namespace

void Broadphase::Reset(int32_t staticBodyCount, int32_t dynamicBodyCount)
{
    if (staticBodyCount != StaticBodyCount()) {
        m_staticTree.Reset(staticBodyCount);
    }
    if (dynamicBodyCount != DynamicBodyCount()) {
        m_dynamicTree.Reset(dynamicBodyCount);
    }
}

void Broadphase::ReserveDynamic(int32_t dynamicBodyCount, int32_t slices)
{
    m_dynamicTree.Reserve(dynamicBodyCount, slices);
    // A branch holds one body at least.
    m_claims.reserve(std::bit_ceil(static_cast<size_t>(std::max(dynamicBodyCount, 1))));
}

void Broadphase::BuildStaticTree(std::span<const PhysicsBody> staticBodies, int32_t slices)
{
    m_staticTree.Reset(static_cast<int32_t>(staticBodies.size()));
    for (size_t i = 0; i < staticBodies.size(); ++i) {
        m_staticTree.items()[i] = ItemOf(staticBodies[i], {}, 0, CollisionFilter::Default());
    }
    m_staticTree.Build(slices);
}

void Broadphase::BuildDynamicTree(std::span<const PhysicsBody> dynamicBodies,
                                  std::span<const MotionVelocity> velocities, Vector2 gravity, float timeStep,
                                  int32_t slices)
{
    m_dynamicTree.Reset(static_cast<int32_t>(dynamicBodies.size()));
    m_dynamicTree.Build(slices, [&](size_t i) {
        // Another worker mostly wrote the bodies and their motions, so they are asked for ahead.
        if (i + kReadAhead < dynamicBodies.size()) {
            __builtin_prefetch(&dynamicBodies[i + kReadAhead]);
            __builtin_prefetch(&velocities[i + kReadAhead]);
        }
        MotionVelocity velocity = velocities[i];
        velocity.LinearVelocity += gravity * timeStep * velocity.GravityFactor;
        return ItemOf(dynamicBodies[i], velocity, timeStep, CollisionFilter::Zero());
    });
}

bool Broadphase::OverlapAabb(const OverlapAabbInput& input, std::vector<int32_t>& physicsBodyIndices) const
{
    if (input.Filter.IsEmpty()) {
        return false;
    }
    const size_t lengthBefore = physicsBodyIndices.size();
    const auto search = [&](const BoundingVolumeHierarchy& tree, int32_t base) {
        tree.AabbOverlap(input.Aabb, [&](int32_t index) {
            const Item& item = tree.items()[index];
            if (item.hasCollider && input.Ignore != base + index &&
                CollisionFilter::IsCollisionEnabled(input.Filter, item.filter)) {
                physicsBodyIndices.push_back(base + index);
            }
        });
    };
    search(m_staticTree, DynamicBodyCount());
    search(m_dynamicTree, 0);
    return physicsBodyIndices.size() > lengthBefore;
}

void Broadphase::FindOverlaps(std::span<BodyPairList> lists, const std::function<void(int32_t)>& beside) const
{
    const int32_t branches = m_dynamicTree.branchCount();
    const auto rootOf = [&](int32_t branch) -> const Node& {
        return m_dynamicTree.node(m_dynamicTree.BranchRoot(branch));
    };
    if (m_claims.size() < static_cast<size_t>(branches)) {
        m_claims.resize(std::bit_ceil(static_cast<size_t>(branches)));
    }
    const uint32_t search = ++m_searchNumber;
    const auto claim = [&](int32_t branch) {
        return std::atomic_ref(m_claims[branch]).exchange(search, std::memory_order_relaxed) != search;
    };
    Jobs::Run(static_cast<int32_t>(lists.size()), [&](int32_t slice) {
        if (beside) {
            beside(slice);
        }
        std::vector<IndexPair>& pairs = lists[slice].pairs;
        pairs.clear();
        PairSearch amongDynamic(m_dynamicTree, 0, m_dynamicTree, pairs);
        PairSearch againstStatic(m_staticTree, DynamicBodyCount(), m_dynamicTree, pairs);
        const auto searchFrom = [&](int32_t branch) {
            amongDynamic.Within(rootOf(branch));
            for (int32_t other = branch + 1; other < branches; ++other) {
                amongDynamic.Between(rootOf(branch), rootOf(other));
            }
            againstStatic.Between(m_staticTree.node(BoundingVolumeHierarchy::kRoot), rootOf(branch));
        };
        // First the branches that this slice's thread built, whose nodes it likely still holds, then any left; the
        // largest first, so that no worker is left with a large one at the end.
        for (const int32_t branch : m_dynamicTree.BranchesBySize()) {
            if (m_dynamicTree.BranchSlice(branch) == slice && claim(branch)) {
                searchFrom(branch);
            }
        }
        for (const int32_t branch : m_dynamicTree.BranchesBySize()) {
            if (claim(branch)) {
                searchFrom(branch);
            }
        }
    });
}

} // namespace Rook::Fix2D
