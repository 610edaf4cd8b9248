/*
 * Tests how colliding pairs are found and then ordered for solving. The first tests compare the
 * broadphase and its bounding volume hierarchy with brute force, with shapes worked out by hand,
 * and with the same tree built on several workers. The later ones give lists of body pairs to the
 * sequencer, which sorts them into phases of eight-pair batches, and for many bodies into regions
 * as well, and check that the result does not depend on the workers. Random input comes from
 * scenes with fixed seeds. Throughout, moving bodies have the low indexes and static ones follow
 * them.
 */
#include "RandomScene.h"
#include "engine/core/math/Scalar.h"
#include "engine/entities/Jobs.h"
#include "fix2d/simulation/DispatchPairSequencer.h"
#include "fix2d/simulation/Jacobian.h"
#include "fix2d/simulation/StepContext.h"
#include "fix2d/world/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

namespace Rook::Fix2D::Tests {
namespace {

// The comparisons are closed, so boxes that share just an edge or a corner touch. A box of no size
// works as a point, and infinite bounds meet everything finite.
bool Touch(const Aabb& a, const Aabb& b)
{
    return a.Min.x <= b.Max.x && b.Min.x <= a.Max.x && a.Min.y <= b.Max.y && b.Min.y <= a.Max.y;
}

/// Bodies of mixed layers and groups, placed by a rule, with their boxes worked out apart from the broadphase.
struct Field {
    Field(int32_t staticCount, int32_t dynamicCount, int32_t workers, const std::function<Vector2(int32_t)>& placeOf)
        : workers(workers), velocities(dynamicCount)
    {
        for (int32_t i = 0; i < dynamicCount + staticCount; ++i) {
            // About one body in four gets a group from -2 to 2, which may still be 0; the others
            // have group 0.
            const int32_t group = scene.Below(4) == 0 ? static_cast<int32_t>(scene.Below(5)) - 2 : 0;
            PhysicsBody& body = bodies.emplace_back(scene.Body(0, {1u << scene.Below(2), scene.Below(3), group}));
            body.WorldTransform.Translation = placeOf(i);
            Aabb box = body.Collider->CalculateAabb(body.WorldTransform);
            // Only the first dynamicCount bodies have a velocity, so only their boxes are
            // stretched.
            if (i < dynamicCount) {
                // Stores the velocity and takes the way covered in half a second, the same 0.5
                // that the dynamic tree is built with below.
                const Vector2 move = (velocities[i].LinearVelocity = scene.Point(1)) * 0.5f;
                // Covers the box at both ends of its way. A box from (0, 0) to (1, 1) with a move
                // of (0.2, -0.5) becomes (0, -0.5) to (1.2, 1).
                box = {Min(box.Min, box.Min + move), Max(box.Max, box.Max + move)};
            }
            // Stands for the margin that the broadphase puts around its own boxes. The checks ask
            // for equal results, so with a different margin here, bodies that nearly touch could
            // be counted on one side and not on the other.
            box.Inflate(0.005f);
            boxes.push_back(box);
        }
        // Both trees are built from one list of bodies, split at dynamicCount. Item k of the
        // static tree is therefore body dynamicCount + k in the results.
        broadphase.BuildDynamicTree(std::span(bodies).first(dynamicCount), velocities, {}, 0.5f, workers);
        broadphase.BuildStaticTree(std::span(bodies).subspan(dynamicCount), workers);
    }

    // Compares the broadphase's pairs with those of a plain double loop. The outer loop runs over
    // moving bodies only, so two static bodies are never expected as a pair. As b starts after a,
    // each pair comes up once, smaller index first, and the list is already sorted.
    void CheckPairs() const
    {
        std::vector<IndexPair> expected;
        for (int32_t a = 0; a < std::ssize(velocities); ++a) {
            for (int32_t b = a + 1; b < std::ssize(bodies); ++b) {
                if (Touch(boxes[a], boxes[b]) && CollisionFilter::IsCollisionEnabled(FilterOf(a), FilterOf(b))) {
                    expected.push_back({a, b});
                }
            }
        }
        // One list for each worker. Which list a pair lands in, and which of its bodies is named
        // first, does not matter here: the pairs are turned smaller index first and sorted before
        // they are compared. A pair found twice still fails, since duplicates are kept.
        std::vector<BodyPairList> lists(workers);
        broadphase.FindOverlaps(lists);
        std::vector<IndexPair> found;
        for (const BodyPairList& list : lists) {
            for (const auto [a, b] : list.pairs) {
                found.push_back({std::min(a, b), std::max(a, b)});
            }
        }
        std::ranges::sort(found);
        EXPECT_TRUE(found == expected) << found.size() << " pairs for " << expected.size();
    }

    // Compares one box query with a test of every body. The filter is the query's own, and the
    // ignored body is left out by its index among all bodies, moving and static.
    void CheckBoxQuery(const OverlapAabbInput& input) const
    {
        std::vector<int32_t> expected;
        for (int32_t i = 0; i < std::ssize(bodies); ++i) {
            if (Touch(boxes[i], input.Aabb) && CollisionFilter::IsCollisionEnabled(input.Filter, FilterOf(i)) &&
                input.Ignore != i) {
                expected.push_back(i);
            }
        }
        std::vector<int32_t> found;
        // The return value says whether this query found something, so it must be false when
        // nothing is expected.
        EXPECT_EQ(broadphase.OverlapAabb(input, found), !expected.empty());
        // Static bodies must come before moving ones in the results. This has to be checked before
        // the sort, which destroys that order.
        EXPECT_TRUE(std::ranges::is_partitioned(found, [&](int32_t i) { return i >= std::ssize(velocities); }));
        std::ranges::sort(found);
        EXPECT_EQ(found, expected);
    }

    const CollisionFilter& FilterOf(int32_t body) const { return bodies[body].Collider->Filter(); }

    RandomScene scene{1};
    int32_t workers;
    // Its size is the number of moving bodies, which the checks use to tell moving from static.
    std::vector<MotionVelocity> velocities;
    std::vector<PhysicsBody> bodies;
    std::vector<Aabb> boxes;
    Broadphase broadphase;
};

TEST(Broadphase, PairsAndBoxQueriesAgreeWithBruteForce)
{
    RandomScene scene(2);
    // Bodies spread at random, all bodies in one place, and bodies on a line at 1, -1, 2, -2, 4,
    // -4 and so on. The exponent starts again after 119, which keeps the places finite in a float,
    // so body 240 is back at 1.
    const std::function<Vector2(int32_t)> layouts[] = {
        [&](int32_t) { return scene.Point(10); },
        [](int32_t) { return Vector2(3, 3); },
        // Each cut in the middle peels off one body.
        [](int32_t i) { return Vector2(std::ldexp(i % 2 == 0 ? 1.0f : -1.0f, i / 2 % 120), 0); },
    };
    for (const auto& layout : layouts) {
        // Static count, moving count and workers. The cases include no bodies at all, no static
        // bodies, and the same counts on one worker and on eight.
        for (const auto& [statics, dynamics, workers] :
             {std::tuple{0, 0, 1}, {1, 1, 1}, {40, 3, 1}, {0, 17, 3}, {150, 600, 1}, {150, 600, 8}}) {
            SCOPED_TRACE(
                fmt::format("layout {}, {} + {} bodies, {} workers", &layout - layouts, statics, dynamics, workers));
            const Field field(statics, dynamics, workers, layout);
            field.CheckPairs();
            // Asks for everything but body 2. With 40 static and 3 moving bodies that is the last
            // moving one; with one of each there is no such body and nothing is left out.
            field.CheckBoxQuery({{{-INFINITY, -INFINITY}, {INFINITY, INFINITY}}, {3, 3}, 2});
            for (int32_t query = 0; query < 10; ++query) {
                const Vector2 corner = scene.Point(8);
                field.CheckBoxQuery({{corner, corner + Vector2(4, 3)}, {1 + scene.Below(3), 1 + scene.Below(3), 1}});
            }
        }
    }
}

/// Over unit boxes about the points, or boxes of the size asked.
BoundingVolumeHierarchy TreeOver(const std::vector<Vector2>& centres, int32_t slices = 1, float halfSize = 0.5f)
{
    // Items keep the order of the centres, so a number that a search reports is an index into the
    // given places. A half size of 0 makes them points.
    BoundingVolumeHierarchy tree;
    tree.Reset(static_cast<int32_t>(centres.size()));
    for (size_t i = 0; i < centres.size(); ++i) {
        const Vector2 half(halfSize, halfSize);
        tree.items()[i] = {{centres[i] - half, centres[i] + half}, {}, true};
    }
    tree.Build(slices);
    return tree;
}

// Gives the items in the order in which the search reports them. Some tests compare that order
// itself, so it must not be sorted here.
std::vector<int32_t> Found(const BoundingVolumeHierarchy& tree, const Aabb& box)
{
    std::vector<int32_t> found;
    tree.AabbOverlap(box, [&](int32_t item) { found.push_back(item); });
    return found;
}

std::vector<int32_t> ItemsBelow(const BoundingVolumeHierarchy& tree, int32_t index)
{
    std::vector<int32_t> items;
    const BoundingVolumeHierarchy::Node& node = tree.node(index);
    for (int32_t slot = 0; slot < 4; ++slot) {
        // Validity has to be asked before the data is read: an unused slot holds -1 in a leaf and
        // 0 in an inner node, and 0 in a leaf is also a real item.
        if (!node.IsChildValid(slot)) {
            continue;
        }
        if (node.IsLeaf) {
            items.push_back(node.Data[slot]);
        } else {
            std::ranges::copy(ItemsBelow(tree, node.Data[slot]), std::back_inserter(items));
        }
    }
    return items;
}

constexpr Aabb kEverywhere{{-INFINITY, -INFINITY}, {INFINITY, INFINITY}};

/// The search as the tree's shape defines it: a leaf's items in their slots' order, an inner node's last child first.
void LastChildFirst(const BoundingVolumeHierarchy& tree, int32_t index, const Aabb& box, std::vector<int32_t>& found)
{
    const BoundingVolumeHierarchy::Node& node = tree.node(index);
    // One bit for each slot whose box meets the query, slot 0 in the lowest bit.
    const uint32_t met = node.Bounds.Overlap1Vs4(box);
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t slot = node.IsLeaf ? i : 3 - i;
        // The shift binds before the mask. With bits 0101 set, an inner node goes to slot 2 and
        // then to slot 0, while a leaf reports slot 0 and then slot 2.
        if (met >> slot & 1 && node.IsChildValid(slot)) {
            node.IsLeaf ? found.push_back(node.Data[slot]) : LastChildFirst(tree, node.Data[slot], box, found);
        }
    }
}

TEST(BoundingVolumeHierarchy, SmallTreesTakeTheirShapeFromThePlaces)
{
    using Data = std::array<int32_t, 4>;
    const BoundingVolumeHierarchy none = TreeOver({});
    // An empty tree still has its root, node 1, with no child in it, so a search over everything
    // ends there with nothing.
    EXPECT_EQ(none.node(1).Data, (Data{0, 0, 0, 0}));
    EXPECT_TRUE(Found(none, kEverywhere).empty());

    const BoundingVolumeHierarchy one = TreeOver({{3, 4}});
    EXPECT_EQ(one.node(1).Data, (Data{2, 0, 0, 0}));
    EXPECT_TRUE(one.node(2).IsLeaf);
    EXPECT_EQ(one.node(2).Data, (Data{0, -1, -1, -1}));
    // The unit box about (3, 4) ends at (3.5, 4.5), exactly where the query begins, and a shared
    // corner counts as an overlap.
    EXPECT_EQ(Found(one, {{3.5f, 4.5f}, {9, 9}}), std::vector{0});

    // Sorted along the longer side: the first four share a leaf, the fifth has one of its own.
    const BoundingVolumeHierarchy five = TreeOver({{4, 0}, {1, 0.5f}, {3, 0}, {0, 0}, {2, 1}});
    // The places reach 4 along x and 1 along y, so x decides. In that order the items are 3, 1, 4,
    // 2 and 0, at x of 0, 1, 2, 3 and 4. The first four fill node 2, and item 0 is left for node
    // 3.
    EXPECT_EQ(five.node(1).Data, (Data{2, 3, 0, 0}));
    EXPECT_EQ(five.node(2).Data, (Data{3, 1, 4, 2}));
    EXPECT_EQ(five.node(3).Data, (Data{0, -1, -1, -1}));

    // All in one place: cut in halves by count, and each half again.
    const BoundingVolumeHierarchy heap = TreeOver(std::vector<Vector2>(33, {2, 2}));
    std::vector<size_t> sizes;
    for (const int32_t child : heap.node(1).Data) {
        sizes.push_back(ItemsBelow(heap, child).size());
    }
    // 33 items are cut into 16 and 17, then the 16 into 8 and 8 and the 17 into 8 and 9.
    EXPECT_EQ(sizes, (std::vector<size_t>{8, 8, 8, 9}));
}

/// Where two trees first differ, below two of their nodes, but for the nodes' indexes: each node's kind, slots, boxes
/// and filter, and a leaf's items. Empty where they are the same.
std::string FirstDifference(const BoundingVolumeHierarchy& a, int32_t aIndex, const BoundingVolumeHierarchy& b,
                            int32_t bIndex)
{
    const BoundingVolumeHierarchy::Node& x = a.node(aIndex);
    const BoundingVolumeHierarchy::Node& y = b.node(bIndex);
    const auto here = fmt::format("nodes {} and {}", aIndex, bIndex);
    if (x.IsLeaf != y.IsLeaf || x.ValidSlots() != y.ValidSlots()) {
        return here + ": kind or slots";
    }
    // Compares the bits and not the values: 0 and -0 count as different, and a NaN equals itself.
    // Trees that pass are therefore the same to the last bit.
    const auto bits = [](const auto& value) { return std::bit_cast<std::array<uint32_t, sizeof(value) / 4>>(value); };
    if (bits(x.Bounds) != bits(y.Bounds) || bits(x.Filter) != bits(y.Filter)) {
        return here + ": boxes or filter";
    }
    for (int32_t slot = 0; slot < 4; ++slot) {
        if (!x.IsChildValid(slot)) {
            continue;
        }
        // In a leaf the data are items and must be equal. In an inner node they are node indexes,
        // which may differ between the trees, so the nodes they lead to are compared instead.
        if (x.IsLeaf) {
            if (x.Data[slot] != y.Data[slot]) {
                return here + ": items";
            }
        } else if (std::string below = FirstDifference(a, x.Data[slot], b, y.Data[slot]); !below.empty()) {
            return below;
        }
    }
    return {};
}

TEST(BoundingVolumeHierarchy, ASearchTakesTheLastChildFirstOnAnyNumberOfWorkers)
{
    // Six in a row make two leaves under the root, and the second is searched first.
    EXPECT_EQ(Found(TreeOver({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}), kEverywhere),
              (std::vector{4, 5, 0, 1, 2, 3}));

    // With enough bodies the workers make the first cuts together, or side by side: a crowd about one place, heaps, and
    // two rows that meet the first cut's scans at a body that alone reaches high.
    RandomScene scene(4);
    const std::function<Vector2(int32_t, int32_t)> layouts[] = {
        [&](int32_t, int32_t) { return scene.Point(30); },
        [&](int32_t, int32_t) { return scene.Point(1) * scene.Point(1).x * 20; },
        [&](int32_t, int32_t) {
            // There are only six different places, so with 20000 bodies more than 3000 lie on
            // each, on average.
            return Vector2(static_cast<float>(scene.Below(3)), static_cast<float>(scene.Below(2)));
        },
        [&](int32_t i, int32_t count) {
            // The halves lie at x from -99 to -1 and from 1 to 99, no higher than 1. The body in
            // the middle of the list is at x = 0 and reaches up to 30.
            const float side = i < count / 2 ? -1.0f : 1.0f;
            return i == count / 2 ? Vector2(0, 30) : Vector2(side * (50 + scene.Between(-49, 49)), scene.Between(0, 1));
        },
    };
    for (const auto& layout : layouts) {
        for (const int32_t count : {40, 700, 5000, 9000, 20000}) {
            SCOPED_TRACE(fmt::format("layout {}, {} bodies", &layout - layouts, count));
            std::vector<Vector2> places(count);
            for (int32_t i = 0; i < count; ++i) {
                places[i] = layout(i, count);
            }
            const BoundingVolumeHierarchy alone = TreeOver(places);
            const BoundingVolumeHierarchy shared = TreeOver(places, 8);
            // Makes sure that the build was really split, even for 40 bodies; otherwise the
            // comparison below would set two undivided builds against each other.
            EXPECT_GT(shared.branchCount(), 1);
            const auto root = BoundingVolumeHierarchy::kRoot;
            EXPECT_EQ(FirstDifference(alone, root, shared, root), "");
            for (int32_t query = 0; query < 20; ++query) {
                const Vector2 corner = scene.Point(30);
                const Aabb box{corner, corner + Vector2(6, 4)};
                // The order counts too, not just the set of items.
                EXPECT_EQ(Found(shared, box), Found(alone, box)) << query;
            }
        }
    }
}

TEST(BoundingVolumeHierarchy, BodiesEverFartherApartMakeADeepTreeThatIsSearchedWhole)
{
    // Each cut through the middle peels off a few bodies, so that nearly every body has a leaf of its own, the tree is
    // as deep as a hundredth of the bodies, and a search that meets it all keeps hundreds of nodes waiting.
    std::vector<Vector2> places;
    // From the smallest float above zero, two to the power -149, to the largest power of two that
    // a float holds. That makes 277 distances with three points each, 831 places in all.
    for (int32_t exponent = -149; exponent < 128; ++exponent) {
        const float far = std::ldexp(1.0f, exponent);
        places.insert(places.end(), {{-far, 0}, {-far, -far}, {0, -far}});
    }
    std::vector<int32_t> all(places.size());
    std::iota(all.begin(), all.end(), 0);
    // The boxes must have no size here. With a half size of 0.5, the tiny distances would be lost
    // in rounding and the places near zero would all get the same box.
    const BoundingVolumeHierarchy alone = TreeOver(places, 1, 0);
    EXPECT_EQ(
        FirstDifference(alone, BoundingVolumeHierarchy::kRoot, TreeOver(places, 8, 0), BoundingVolumeHierarchy::kRoot),
        "");
    for (const int32_t workers : {1, 8}) {
        const BoundingVolumeHierarchy tree = TreeOver(places, workers, 0);
        // Everything, then only far points, then a small box that holds just (-1, -1), (-2, -2),
        // (-4, -4) and (-8, -8), with its edges included. The points with a 0 in them lie outside
        // the last one.
        for (const Aabb& box : {kEverywhere, Aabb{{-1e30f, -1e30f}, {-1e10f, 0}}, Aabb{{-8, -8}, {-1, -1}}}) {
            std::vector<int32_t> expected;
            LastChildFirst(tree, BoundingVolumeHierarchy::kRoot, box, expected);
            EXPECT_EQ(Found(tree, box), expected) << workers;
        }
        // Sorted, the result must be every index once, so no item is lost and none is reported
        // twice.
        std::vector<int32_t> found = Found(tree, kEverywhere);
        std::ranges::sort(found);
        EXPECT_EQ(found, all) << workers;
    }
}

// A motion's place is its body's centre of mass, which the body's collider is centred on here: the tree takes the
// body's frame back from it by the centre turned with the body, and so finds each body around its motion's place.
TEST(Broadphase, ATreeUpdatedFromTheMotionsFindsEachBodyAroundItsCentreOfMass)
{
    struct Case {
        Vector2 position;
        float angle;
        Vector2 centre;
        Vector2 origin;
    };
    // The origin is the position less the turned centre. In the second case a quarter turn takes
    // (0.5, 0) to (0, 0.5), and (-3, 1) less that is (-3, 0.5). In the third, half a turn takes
    // (1, 2) to (-1, -2), which leaves (1, -2).
    const std::vector<Case> cases{{{3, 1}, 0, {0.5f, 0}, {2.5f, 1}},
                                  {{-3, 1}, Math::kPi / 2, {0.5f, 0}, {-3, 0.5f}},
                                  {{0, -4}, Math::kPi, {1, 2}, {1, -2}}};
    PhysicsWorld world;
    world.Reset(0, static_cast<int32_t>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        world.AllBodies()[i].Collider = Collider::Create(CircleGeometry{cases[i].centre, 0.25f});
        world.BodyMotionData()[i] = {
            .WorldPosition = cases[i].position, .WorldAngle = cases[i].angle, .LocalCenterOfMass = cases[i].centre};
    }
    // The test sets no body transform itself. This call has to work the transforms out from the
    // motions as well as build the tree, and both results are checked below.
    world.UpdateDynamicTree();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(i);
        const PhysicsTransform& placed = world.AllBodies()[i].WorldTransform;
        EXPECT_THAT(placed.Translation, IsAt(k.origin.x, k.origin.y));
        // The first column of the rotation is the turned x axis, so it shows the angle directly.
        EXPECT_THAT(placed.Rotation.c0, IsAt(std::cos(k.angle), std::sin(k.angle)));
        std::vector<int32_t> found;
        // A query of a single point at the centre of mass. The circles have a radius of 0.25 and
        // lie far apart, so it can meet no body but its own.
        world.OverlapAabb({{k.position, k.position}}, found);
        EXPECT_THAT(found, testing::ElementsAre(static_cast<int32_t>(i)));
    }
}

TEST(Broadphase, ABodyWithoutAColliderIsAPointThatOnlyAStaticBodyPairsWith)
{
    // The ground, then a ball and a bare moving body over it.
    const PhysicsBody ball{Collider::Create(CircleGeometry{{}, 0.5f})};
    const std::vector<PhysicsBody> moving{ball, PhysicsBody{}};
    const std::vector<PhysicsBody> still{PhysicsBody{}};
    Broadphase broadphase;
    broadphase.BuildDynamicTree(moving, std::vector<MotionVelocity>(2), {}, 0.1f, 1);
    broadphase.BuildStaticTree(still, 1);

    std::vector<BodyPairList> lists(1);
    broadphase.FindOverlaps(lists);
    // The ball is body 0, the bare moving body 1 and the static body 2. Only the static body and
    // the ball pair up; the bare moving body pairs with neither of them.
    EXPECT_EQ(lists[0].pairs, (std::vector<IndexPair>{{2, 0}}));

    // The 7 is there beforehand to show that a query adds to the list and does not clear it. Of
    // the three bodies, the query over everything reports just the ball.
    std::vector<int32_t> found{7};
    EXPECT_TRUE(broadphase.OverlapAabb({kEverywhere}, found));
    EXPECT_EQ(found, (std::vector{7, 0}));
    // The return value is about this query alone: it is false although the list still holds
    // earlier entries.
    EXPECT_FALSE(broadphase.OverlapAabb({{{1, 1}, {2, 2}}}, found));
}

TEST(Broadphase, AMovingBodysBoxReachesWhereItMayGetWithinTheStep)
{
    // A ball of radius 0.5 at the origin, in a step of 0.1 s: still, moving right at 10 a second, and spinning so that
    // it may turn 0.25 further out in every direction.
    const PhysicsBody ball{Collider::Create(CircleGeometry{{}, 0.5f})};
    struct Case {
        MotionVelocity velocity;
        float right;
        float up;
    };
    // Moving at 10 for 0.1 s adds 1 on the right, so 0.5 becomes 1.5 there while the top stays at
    // 0.5. Spinning at 5 for 0.1 s is half a radian, which times the expansion factor 0.5 adds
    // 0.25 on both sides.
    const Case cases[] = {{{}, 0.5f, 0.5f},
                          {{.LinearVelocity = {10, 0}}, 1.5f, 0.5f},
                          {{.AngularVelocity = 5, .AngularExpansionFactor = 0.5f}, 0.75f, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        Broadphase broadphase;
        broadphase.BuildDynamicTree(std::span(&ball, 1), std::span(&c.velocity, 1), {}, 0.1f, 1);
        std::vector<int32_t> found;
        // Half the margin beyond the expected edge must still be inside the box. The later queries
        // go three such halves further, to twice the margin, and must miss. So the box is neither
        // too tight nor much too wide.
        const float reach = Broadphase::kAabbMargin / 2;
        const Vector2 right(c.right + reach, 0);
        const Vector2 up(0, c.up + reach);
        EXPECT_TRUE(broadphase.OverlapAabb({{right, right}}, found));
        EXPECT_TRUE(broadphase.OverlapAabb({{up, up}}, found));
        EXPECT_FALSE(broadphase.OverlapAabb({{right + Vector2(3 * reach, 0), right + Vector2(3 * reach, 0)}}, found));
        EXPECT_FALSE(broadphase.OverlapAabb({{up + Vector2(0, 3 * reach), up + Vector2(0, 3 * reach)}}, found));
    }
}

// Gives the tests a world and a sequencer. A test has to reset the world first, as that fixes
// which indexes are moving bodies and which are static, and then calls Sequence before it reads a
// phase.
class SequencerTest : public testing::Test {
protected:
    void Sequence(std::vector<IndexPair> pairs, size_t workers = 1)
    {
        std::vector<BodyPairList> lists(workers);
        // All pairs go into the last list and the others stay empty, so with several workers the
        // sequencer has to read past empty lists.
        lists.back().pairs = std::move(pairs);
        sequencer.CreateDispatchPairs(world, lists);
    }

    // Writes a phase as text in its stored order, with "-" between the bodies of a contact pair
    // and "~" between those of a joint.
    std::string Phase(int32_t phase) const
    {
        std::string text;
        for (const DispatchPair pair : sequencer.PhasePairs(phase)) {
            text +=
                fmt::format("{}{}{} ", pair.PhysicsBodyIndexA(), pair.IsJoint() ? "~" : "-", pair.PhysicsBodyIndexB());
        }
        return text;
    }

    PhysicsWorld world;
    DispatchPairSequencer sequencer;
};

TEST_F(SequencerTest, AWorldTakesAsManyBodiesAndJointsAsAPairCanNameAndNoMore)
{
    // Joint indexes start at 0, so a count equal to the invalid index uses only the numbers below
    // it. One joint more would need the invalid index itself.
    EXPECT_NO_THROW(world.Reset(1, 1, DispatchPair::kInvalidJointIndex));
    EXPECT_THROW(world.Reset(1, 1, DispatchPair::kInvalidJointIndex + 1), std::length_error);
    // The static bodies and the one moving body together are one more than the invalid body index,
    // which is too many.
    EXPECT_THROW(world.Reset(DispatchPair::kInvalidBodyIndex, 1, 0), std::length_error);
}

TEST_F(SequencerTest, FillsBatchesOfEightAndPutsStaticPairsLast)
{
    // Bodies 0 to 11 move and 12 to 28 are static. The pairs are given out of order and often with
    // the larger index first, so the expected text also shows the sorting.
    world.Reset(17, 12);
    std::vector<IndexPair> pairs{{12, 1}, {12, 0}};
    for (int32_t other = 10; other > 0; --other) {
        pairs.push_back({other, 0});
    }
    for (int32_t wall = 12; wall < 29; ++wall) {
        pairs.push_back({wall, 11});
    }
    Sequence(pairs);
    // Body 0 fills a batch with its first eight pairs, and 11-12 starts the next batch.
    EXPECT_EQ(Phase(0), "0-1 0-2 0-3 0-4 0-5 0-6 0-7 0-8 11-12 ");
    // 0-9 and 0-10 no longer fit into the full batch and move on a phase. 1-12 also waits, because
    // 0-1 has body 1 in the phase before.
    EXPECT_EQ(Phase(1), "0-9 0-10 1-12 11-13 ");
    EXPECT_EQ(Phase(2), "0-12 11-14 ");
    // Body 11 has 17 static pairs. One goes into each of the first 15 phases, 11-12 up to 11-26,
    // and the last phase takes the two that are left.
    EXPECT_EQ(Phase(15), "11-27 11-28 ");
}

TEST_F(SequencerTest, JointsDecideWhetherTheirBodiesCollide)
{
    world.Reset(2, 6, 5);
    // The flag says whether the joined bodies still collide. Bodies 0 to 5 move and 6 and 7 are
    // static, so the last three joints name a negative index, two static bodies, and a body that
    // does not exist.
    world.DynamicsWorld.Joints = {{{5, 3}, false}, {{1, 2}, true}, {{-1, 2}}, {{6, 7}}, {{0, 99}}};
    Sequence({{3, 5}, {2, 1}, {0, 4}, {4, 0}});
    // 0-4 was given in both orders and shows once. Bodies 1 and 2 have their joint and their
    // contact, 3 and 5 only the joint, and the three unusable joints leave no trace.
    EXPECT_EQ(Phase(0), "0-4 1~2 1-2 3~5 ");
}

/// Distinct pairs of which at least the first body moves, with the bodies in either order.
std::set<IndexPair> RandomPairs(uint32_t seed, int32_t moving, int32_t bodies, size_t count)
{
    RandomScene scene(seed);
    std::set<IndexPair> pairs;
    // Repeats are dropped by the set, so the loop ends only if there are at least that many
    // different pairs to draw.
    while (pairs.size() < count) {
        const auto a = static_cast<int32_t>(scene.Below(moving));
        // The second index lies between a + 1 and bodies - 1, so the smaller one always comes
        // first. There must be more bodies than moving ones, or the last a would leave nothing to
        // draw from.
        pairs.insert({a, a + 1 + static_cast<int32_t>(scene.Below(bodies - 1 - a))});
    }
    return pairs;
}

/// Pairs of a packed crowd numbered by place: mostly of near numbers, some of far ones and some with a static body. The
/// first bodies have three times the pairs of the others.
std::set<IndexPair> CrowdPairs(uint32_t seed, int32_t moving, int32_t bodies, size_t count)
{
    RandomScene scene(seed);
    std::set<IndexPair> pairs;
    while (pairs.size() < count) {
        // Half of the draws take the first body from the first quarter of the moving ones, which
        // crowds the low indexes.
        const auto a = static_cast<int32_t>(scene.Below(scene.Below(2) ? static_cast<uint32_t>(moving) / 4 : moving));
        // Of 20 draws, on average one pairs with a static body, one with a moving body at any
        // distance, and 18 with one of the next 30 indexes.
        const uint32_t kind = scene.Below(20);
        const int32_t b = kind == 0   ? moving + static_cast<int32_t>(scene.Below(bodies - moving))
                          : kind == 1 ? static_cast<int32_t>(scene.Below(moving))
                                      : a + 1 + static_cast<int32_t>(scene.Below(30));
        // A near draw can run past the last body and a far one can hit the body itself; both are
        // thrown away. Near the end of the moving bodies, a near draw may also land on a static
        // one.
        if (b != a && b < bodies) {
            pairs.insert({std::min(a, b), std::max(a, b)});
        }
    }
    return pairs;
}

TEST_F(SequencerTest, PhasesDependOnNeitherTheWorkersNorWhichOfThemFoundAPair)
{
    // Without regions, and with five of them.
    for (const int32_t moving : {300, 6000}) {
        world.Reset(40, moving, 3);
        world.DynamicsWorld.Joints = {{{7, 3}, false}, {{120, 299}, true}, {{200, moving + 10}, true}};
        const std::set<IndexPair> pairs =
            moving < 1000 ? RandomPairs(5, moving, moving + 40, 4000) : CrowdPairs(5, moving, moving + 40, 30000);
        // Puts all that the sequencer holds into text: a line for each phase, then one for each
        // region with its start and its pairs by phase. With a single region only the phases are
        // written.
        const auto phases = [&] {
            std::vector<std::string> all;
            for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
                all.push_back(Phase(phase));
            }
            for (int32_t region = 0; sequencer.RegionCount() > 1 && region < sequencer.RegionCount(); ++region) {
                all.push_back(fmt::format("region from {}:", sequencer.RegionStart(region)));
                for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
                    for (const DispatchPair pair : sequencer.RegionPairs(region, phase)) {
                        all.back() += fmt::format(" {}-{}", pair.PhysicsBodyIndexA(), pair.PhysicsBodyIndexB());
                    }
                    all.back() += " |";
                }
            }
            return all;
        };
        // The reference is a single list in sorted order.
        Sequence({pairs.begin(), pairs.end()});
        const std::vector<std::string> expected = phases();
        // Makes sure that the larger world really has five regions, so that the comparison covers
        // them.
        ASSERT_EQ(expected.size(), DispatchPairSequencer::kNumPhases + (moving < 1000 ? 0 : 5));

        RandomScene scene(8);
        for (const size_t workers : {2, 3, 7, 64}) {
            std::vector<BodyPairList> lists(workers);
            for (const IndexPair pair : pairs) {
                // Each pair may be turned round and goes to a random list, and the lists are then
                // shuffled. Only the set of pairs stays the same, and the result must too.
                const IndexPair either =
                    scene.Below(2) ? pair : IndexPair{pair.PhysicsBodyIndexB, pair.PhysicsBodyIndexA};
                lists[scene.Below(static_cast<uint32_t>(workers))].pairs.push_back(either);
            }
            for (BodyPairList& list : lists) {
                std::ranges::shuffle(list.pairs, std::mt19937(scene.Below(1000)));
            }
            sequencer.CreateDispatchPairs(world, lists);
            EXPECT_EQ(phases(), expected) << moving << " moving, " << workers << " workers";
        }
    }
}

/// Each pair once: within a region, its own; the others dealt. A region's phases, like the dealt ones, have batches
/// that share no moving body but in the last, and the regions have about as many pairs each.
TEST_F(SequencerTest, ARegionKeepsThePairsWithinItAndTheOthersAreDealt)
{
    constexpr int32_t kMoving = 6000;
    constexpr int32_t kStatic = 30;
    world.Reset(kStatic, kMoving);
    std::set<IndexPair> pairs = CrowdPairs(11, kMoving, kMoving + kStatic, 30000);
    const size_t total = pairs.size();
    Sequence({pairs.begin(), pairs.end()}, 3);
    ASSERT_EQ(sequencer.RegionCount(), 5);

    // Finds the last region that starts at or before the body. Static bodies belong to no region
    // and give -1, so a pair with one never counts as lying within a region.
    const auto regionOf = [&](int32_t body) {
        int32_t region = 0;
        while (region + 1 < sequencer.RegionCount() && body >= sequencer.RegionStart(region + 1)) {
            ++region;
        }
        return body < kMoving ? region : -1;
    };
    std::vector<size_t> pairsByRegion(sequencer.RegionCount());
    // Checks one phase of a region, or of the dealt pairs when the region is -1. A failed
    // assertion leaves only this lambda, and the other phases are still checked.
    const auto check = [&](std::span<const DispatchPair> phase, bool isLast, int32_t region) {
        std::map<int32_t, size_t> batchOfBody;
        for (size_t i = 0; i < phase.size(); ++i) {
            const IndexPair pair = phase[i].BodyPair();
            // Each pair is taken out of the set when it is met, so a repeated or invented pair
            // fails here, and a lost one is still in the set at the end.
            ASSERT_EQ(pairs.erase(pair), 1u) << pair.PhysicsBodyIndexA << "-" << pair.PhysicsBodyIndexB;
            // Dealt pairs count for the region of their first body. That body has the smaller
            // index and moves, so its region is never -1.
            ++pairsByRegion[regionOf(pair.PhysicsBodyIndexA)];
            const bool isOwn = regionOf(pair.PhysicsBodyIndexA) == regionOf(pair.PhysicsBodyIndexB);
            ASSERT_EQ(isOwn, region >= 0) << pair.PhysicsBodyIndexA << "-" << pair.PhysicsBodyIndexB;
            ASSERT_TRUE(region < 0 || regionOf(pair.PhysicsBodyIndexA) == region);
            for (const int32_t body : {pair.PhysicsBodyIndexA, pair.PhysicsBodyIndexB}) {
                // Keeps the batch in which a body was first met. Positions 0 to 7 are batch 0 and
                // 8 to 15 batch 1, so a moving body at positions 7 and 8 fails in any phase but
                // the last.
                const size_t batch = batchOfBody.try_emplace(body, i / 8).first->second;
                ASSERT_TRUE(batch == i / 8 || body >= kMoving || isLast);
            }
        }
    };
    for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
        const bool isLast = phase == DispatchPairSequencer::kLastPhase;
        check(sequencer.PhasePairs(phase), isLast, -1);
        for (int32_t region = 0; region < sequencer.RegionCount(); ++region) {
            check(sequencer.RegionPairs(region, phase), isLast, region);
        }
    }
    EXPECT_TRUE(pairs.empty());
    // What is dealt, for which the dealing's listener is given room, is the pairs between regions alone.
    size_t dealt = 0;
    for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
        dealt += sequencer.PhasePairs(phase).size();
    }
    EXPECT_EQ(sequencer.DealtPairCount(), dealt);
    // Fewer than half of the pairs may cross between regions; the rest stay within one.
    EXPECT_LT(2 * dealt, sequencer.SortedPairCount());
    // A quarter of the bodies have half the pairs, so the first regions are the narrower ones.
    EXPECT_LT(sequencer.RegionStart(1) * 2, kMoving / sequencer.RegionCount());
    // An even share is a fifth of the 30000 pairs, or 6000, and a region may be off by 5 percent
    // of the total, which is 1500.
    for (const size_t count : pairsByRegion) {
        EXPECT_NEAR(static_cast<double>(count), static_cast<double>(total) / 5, 0.05 * static_cast<double>(total));
    }
}

TEST_F(SequencerTest, BatchesOfAPhaseShareNoMovingBody)
{
    constexpr int32_t kMoving = 150;
    world.Reset(20, kMoving);
    std::set<IndexPair> pairs = RandomPairs(3, kMoving, kMoving + 20, 3000);
    // The pairs arrive in descending order, in the last of three lists.
    Sequence({pairs.rbegin(), pairs.rend()}, 3);

    for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
        std::map<int32_t, size_t> batchOfBody;
        for (size_t i = 0; i < sequencer.PhasePairs(phase).size(); ++i) {
            const IndexPair pair = sequencer.PhasePairs(phase)[i].BodyPair();
            ASSERT_EQ(pairs.erase(pair), 1u);
            for (const int32_t body : {pair.PhysicsBodyIndexA, pair.PhysicsBodyIndexB}) {
                // The same rule as for regions: static bodies may appear in several batches, and
                // the last phase may repeat moving ones too.
                const size_t batch = batchOfBody.try_emplace(body, i / 8).first->second;
                ASSERT_TRUE(batch == i / 8 || body >= kMoving || phase == DispatchPairSequencer::kLastPhase);
            }
        }
    }
    EXPECT_TRUE(pairs.empty());
}

/// Work items dealt while others make their contacts: the ones cut from the finished phases, each worked on once.
TEST_F(SequencerTest, WorkItemsTakenAsTheyAreDealtAreThoseCutAfterwards)
{
    // Turns the work items into text, regions first and then phases. "mixed" marks an item whose
    // batches are not independent, and "seen" one whose event flag is set, so both flags are
    // compared along with the pairs.
    const auto describe = [](StepContext& context) {
        std::vector<std::string> items;
        const auto add = [&](const std::string& where, std::span<const WorkItem> cut) {
            for (const WorkItem& item : cut) {
                std::string text = fmt::format("{}{}{}:", where, item.batchesAreIndependent ? "" : " mixed",
                                               item.hasEvents ? " seen" : "");
                for (const DispatchPair pair : item.pairs) {
                    text += fmt::format(" {}-{}", pair.PhysicsBodyIndexA(), pair.PhysicsBodyIndexB());
                }
                items.push_back(text);
            }
        };
        for (int32_t region = 0; region < context.RegionCount(); ++region) {
            add(fmt::format("region {}", region), context.RegionWorkItems(region));
        }
        for (int32_t phase = 0; phase < DispatchPairSequencer::kNumPhases; ++phase) {
            add(fmt::format("{}", phase), context.PhaseWorkItems(phase));
        }
        return items;
    };

    // Without regions, with a last phase of several items, and with four regions.
    for (const int32_t moving : {400, 4500}) {
        world.Reset(30, moving);
        const std::set<IndexPair> pairs =
            moving < 1000 ? RandomPairs(9, moving, moving + 30, 5000) : CrowdPairs(9, moving, moving + 30, 25000);
        const std::vector<BodyPairList> lists{{{pairs.begin(), pairs.end()}}};
        sequencer.CreateDispatchPairs(world, lists);
        StepContext cut;
        cut.Reset(sequencer, 0);
        // Each item's room lies within the step's lists, which here have no more room than their pairs: filled whole,
        // as a step fills it, no item writes past them.
        for (WorkItem& item : cut.WorkItems()) {
            // The callback below sets this flag on the items it is given. Setting it here makes
            // the texts agree only if the callback reached every item.
            item.hasEvents = true;
            std::ranges::fill(item.contacts, Contact{});
            std::ranges::fill(item.jacobians, Jacobian{});
            std::ranges::fill(item.modifiers, JacobianModifiers{});
        }
        const std::vector<std::string> expected = describe(cut);
        // Phase 0 must not divide evenly into items, so that a partly filled one is among those
        // compared.
        ASSERT_GT(sequencer.PhasePairs(0).size() % WorkItem::kMaxPairs, 0u);
        if (moving < 1000) {
            ASSERT_GT(sequencer.PhasePairs(DispatchPairSequencer::kLastPhase).size(), WorkItem::kMaxPairs);
        } else {
            ASSERT_EQ(cut.RegionCount(), 4);
            ASSERT_GT(cut.RegionWorkItems(3).size(), 8u);
        }

        for (const int32_t workers : {1, 3, 8}) {
            Jobs::SetWorkerCount(workers);
            // Only sorts the pairs. The dealing is left to DealAndRun, which hands out items while
            // it goes on, whereas CreateDispatchPairs above finished the phases first.
            sequencer.SortPairs(world, lists);
            StepContext dealt;
            std::mutex mutex;
            std::multiset<const DispatchPair*> seen;
            // May run on several workers at once. The item's own lists are filled outside the
            // lock, so that items can overlap in time, and only the shared set needs the mutex.
            dealt.DealAndRun(sequencer, workers, 0, [&](WorkItem& item) {
                std::ranges::fill(item.contacts, Contact{});
                std::ranges::fill(item.jacobians, Jacobian{});
                std::ranges::fill(item.modifiers, JacobianModifiers{});
                const std::scoped_lock lock(mutex);
                // The address of an item's first pair identifies it. A multiset keeps repeats,
                // which the last check relies on.
                seen.insert(item.pairs.data());
                item.hasEvents = true;
            });
            EXPECT_EQ(describe(dealt), expected) << moving << " moving, " << workers << " workers";
            // As many calls as items, and no address twice: together these mean that each item was
            // worked on exactly once.
            EXPECT_EQ(seen.size(), dealt.WorkItems().size());
            EXPECT_EQ(std::set(seen.begin(), seen.end()).size(), seen.size()) << workers << " workers";
        }
    }
    // The worker count is set for the whole program, so it is put back to 0 for the tests that
    // follow.
    Jobs::SetWorkerCount(0);
}

} // namespace
} // namespace Rook::Fix2D::Tests
