/*
 * Builds small plank bridges out of scene objects and drives them through collapse and reset,
 * reading the outcome from the bodies, the shaker and the state. A platform shakes first if its
 * time range gives it a shake, then lets its pieces fall, finishes once they sleep below a set
 * height, and a reset brings everything back. The group tests build on the same bridge maker: a
 * group takes up the platforms under its root when it is reset, so that call follows the building
 * and precedes the start. Ranges are mostly pinned to two equal bounds, which makes the drawn
 * values and the timing exact.
 */
#include "engine/animation/Clocks.h"
#include "engine/core/Value.h"
#include "engine/core/types/Codec.h"
#include "engine/core/types/Member.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/motion/GOU_CollapsablePlatform.h"
#include "objects/motion/GOU_Shaker.h"
#include "objects/motion/GOU_SimpleMover.h"
#include "support/kit/KitTest.h"

#include <cstdint>
#include <utility>

using namespace Engine;
using namespace GOUtility;

namespace {

using Platform = GOU_CollapsablePlatformController;

// Holds the bridge maker and a reader for the collider's position; both are static, so a derived
// fixture can call them from its constructor.
class CollapsablePlatforms : public Testing::KitTest {
protected:
    /// Six planks of 1 × 0.5 × 2 side by side, a collider box of 6 × 0.5 × 2 under them, and a shaker.
    static Ref<Platform> MakePlatform(Vector3 position, Ref<Transform> parent = nullptr)
    {
        const Ref<SceneObject> root = SceneObject::Create("bridge", parent);
        root->transform()->SetPosition(position);
        const Ref<SceneObject> collider = SceneObject::Create("collider", root->transform());
        collider->AddComponent<BoxCollider>()->SetSize({6, 0.5F, 2});
        collider->AddComponent<GOU_SimpleMover>();
        SceneObject::Create("shaker", root->transform())->AddComponent<GOU_Shaker>();
        for (int32_t i = 0; i < 6; ++i) {
            const Ref<SceneObject> plank = SceneObject::Create("plank", root->transform());
            // Centres the row on the root: plank 0 lies at x = -2.5 and plank 5 at 2.5, with 1
            // between neighbours. The reset tests rebuild their expected positions from this same
            // formula.
            plank->transform()->SetLocalPosition({static_cast<float>(i) - 2.5F, 0, 0});
            // Each plank is turned 5 degrees further than the one before, from 0 to 25, so a reset
            // that mixed up or lost rotations would show. Plank 0 stays square, which keeps its
            // mass easy to work out.
            plank->transform()->SetLocalRotation(Quaternion::Euler(0, static_cast<float>(i) * 5, 0));
            plank->AddComponent<MeshRenderer>()->SetLocalBounds(Bounds({}, {1, 0.5F, 2}));
            plank->AddComponent<Rigidbody>();
        }
        // The platform comes last, when the collider, the shaker and the planks are already in
        // place for it to find.
        const Ref<Platform> platform = root->AddComponent<Platform>();
        // Pieces fall from about y = 0 and have to pass y = -5 before they sleep, which bounds how
        // long a collapse takes in these tests.
        platform->m_bodySleepHeight = -5;
        return platform;
    }

    // The mover sits on the collider object, so its transform tells where the collider is, even
    // after the collapse has moved it.
    static Vector3 ColliderPosition(const Ref<Platform>& platform)
    {
        return platform->physicsMover()->transform()->position();
    }
};

TEST_F(CollapsablePlatforms, ItFindsItsPartsAndWeighsAndHoldsItsPieces)
{
    const Ref<Platform> platform = MakePlatform({});
    ASSERT_TRUE(platform->physicsMover());
    ASSERT_TRUE(platform->m_shaker);
    ASSERT_EQ(platform->bodies().size(), 6);
    // Until a collapse each piece is held: kinematic, without gravity and without collisions.
    for (const Platform::Body& body : platform->bodies()) {
        EXPECT_TRUE(body.initialized);
        EXPECT_TRUE(body.rigidbody->isKinematic());
        EXPECT_FALSE(body.rigidbody->useGravity());
        EXPECT_FALSE(body.rigidbody->detectCollisions());
    }
    // The first plank stands square: 0.1 × 0.05 × 0.2 × 5.
    EXPECT_NEAR(platform->bodies()[0].rigidbody->mass(), 0.005F, 1e-6F);
}

// Counts the waves that a shake is built from. Five seconds of 1 s waves without overlap take 5
// waves; an overlap of 0.5 makes each further wave add only half a second, hence 9. A count of {0,
// 0} sets no limit, while {-3, 0} is raised to 1.
TEST_F(CollapsablePlatforms, AShakeIsMadeOfOverlappingWavesWithinItsTimeAndLimits)
{
    // Most pairs hold the same number twice, so a draw between them has one possible result and
    // the wave count can be compared exactly.
    struct Case {
        const char* what;
        Vector2 time, waveTime, overlap;
        Vector2Int count;
        int32_t waves;
    };
    for (const Case& c : {
             // One wave of 1 s, then each half a second further: 1 + 0.5 × 8 reaches 5.
             Case{"overlapping", {5, 5}, {1, 1}, {0.5F, 0.5F}, {}, 9},
             Case{"a limit of 3", {5, 5}, {1, 1}, {}, {3, 4}, 3},
             Case{"a limit below 1 is 1", {5, 5}, {1, 1}, {}, {-3, 0}, 1},
             Case{"the longer bound wins", {9, 5}, {1, 1}, {}, {}, 5},
             Case{"no more than 32", {100, 100}, {0.5F, 0.5F}, {}, {}, 32},
         }) {
        SCOPED_TRACE(c.what);
        const Ref<Platform> platform = MakePlatform({});
        platform->m_shakeTimeRange = c.time;
        platform->m_shakeWaveTime = c.waveTime;
        platform->m_shakeWaveOffset = c.overlap;
        platform->m_shakeWaveCount = c.count;
        platform->StartCollapse();
        EXPECT_EQ(platform->state(), Platform::State::Shaking);
        // StopAll returns how many shakes it stopped, which here is the number of waves started.
        // It has to follow StartCollapse directly, before time passes and waves run out.
        EXPECT_EQ(platform->m_shaker->StopAll(), c.waves);
        EXPECT_EQ(platform->curShakeTime(), std::min(c.time.x, c.time.y));
        // Bounds given in the wrong order are sorted in the field itself: {9, 5} leaves 5 in x,
        // and 5 s is also the shake time used.
        EXPECT_EQ(platform->m_shakeTimeRange.x, std::min(c.time.x, c.time.y));
        Destroy(platform->sceneObject());
    }
    // Only the last row goes over the cap: 100 s in waves of 0.5 s would take 200, so 32 are made
    // and the message appears once for the whole table.
    EXPECT_EQ(log.Take("Too many shake waves. (32)"), 1);

    // With its ranges untouched, a platform draws a shake time from 4 to 8 s; the group tests
    // below lean on that lower bound.
    const Ref<Platform> platform = MakePlatform({});
    platform->StartCollapse();
    EXPECT_GE(platform->curShakeTime(), 4);
    EXPECT_LE(platform->curShakeTime(), 8);
}

// Follows one platform through the whole cycle: Shaking, Falling, Finished, and back to Default by
// a reset.
TEST_F(CollapsablePlatforms, ItShakesThenItsPiecesFallAndSleepAndAResetRebuildsIt)
{
    const Ref<Platform> platform = MakePlatform({0, 0, 0});
    platform->m_shakeTimeRange = {1, 1};
    platform->m_angularVelocityScaleRange = {1, 2};
    platform->StartCollapse();
    ASSERT_TRUE(RunUntil([&] { return platform->state() == Platform::State::Falling; }, 3));
    // Falling undoes the hold: the bodies are no longer kinematic and gravity acts on them.
    for (const Platform::Body& body : platform->bodies()) {
        EXPECT_FALSE(body.rigidbody->isKinematic());
        EXPECT_TRUE(body.rigidbody->useGravity());
        EXPECT_LE(body.rigidbody->velocity().y, 0) << "never launched upward";
    }

    ASSERT_TRUE(RunUntil([&] { return platform->state() == Platform::State::Finished; }, 10));
    RunSeconds(0.05);
    for (const Platform::Body& body : platform->bodies()) {
        EXPECT_LT(body.rigidbody->position().y, -5);
        EXPECT_TRUE(body.rigidbody->isKinematic());
        EXPECT_FALSE(body.go->activeSelf()) << "hidden once asleep";
    }
    EXPECT_EQ(ColliderPosition(platform), Vector3(0, -5, 0)) << "dropped as far as the pieces sleep";

    platform->ResetToInitialStatus();
    EXPECT_EQ(platform->state(), Platform::State::Default);
    EXPECT_EQ(ColliderPosition(platform), Vector3());
    // The root stands at the origin, so the local places given by MakePlatform are also the world
    // positions expected here.
    for (int32_t i = 0; i < 6; ++i) {
        const Platform::Body& body = platform->bodies()[static_cast<size_t>(i)];
        EXPECT_TRUE(body.go->activeSelf());
        EXPECT_TRUE(body.rigidbody->isKinematic());
        EXPECT_EQ(body.rigidbody->velocity(), Vector3());
        EXPECT_EQ(body.rigidbody->position(), Vector3(static_cast<float>(i) - 2.5F, 0, 0));
        EXPECT_LT(Angle(body.rigidbody->rotation(), Quaternion::Euler(0, static_cast<float>(i) * 5, 0)), 0.01F);
    }
    // A second of simulation would carry a loose plank well down, so an unchanged position shows
    // that gravity has no hold on it.
    RunSeconds(1);
    EXPECT_EQ(platform->bodies()[0].rigidbody->position(), Vector3(-2.5F, 0, 0)) << "held again";
}

TEST_F(CollapsablePlatforms, PiecesThatATemplateListsTakeTheirPlacesAtTheCollapseAndAResetPutsThemBack)
{
    const Ref<Platform> platform = MakePlatform({});
    // A range of zero means no shake, so the collapse begins with the fall.
    platform->m_shakeTimeRange = {};
    // As a template lists them: the bodies alone, their places left for the platform to take.
    Value::List listed;
    for (const Platform::Body& body : platform->bodies()) {
        listed.emplace_back(Value::Map{{"rigidbody", body.rigidbody}});
    }
    // Replaces the list the platform had filled in for itself. The new entries carry a rigidbody
    // and nothing else, so they count as not initialized until StartCollapse records their places,
    // which must happen before the pieces move.
    WriteFields(*platform, Value::Map{{"m_bodies", Value(std::move(listed))}});
    ASSERT_FALSE(platform->bodies()[0].initialized);
    platform->StartCollapse();
    ASSERT_TRUE(RunUntil([&] { return platform->state() == Platform::State::Finished; }, 10));

    platform->ResetToInitialStatus();
    for (int32_t i = 0; i < 6; ++i) {
        const Platform::Body& body = platform->bodies()[static_cast<size_t>(i)];
        // The entries listed no scene object, so `go` has been filled in from the rigidbody by
        // now.
        EXPECT_TRUE(body.go->activeSelf());
        EXPECT_TRUE(body.rigidbody->isKinematic());
        EXPECT_EQ(body.rigidbody->position(), Vector3(static_cast<float>(i) - 2.5F, 0, 0));
    }
}

TEST_F(CollapsablePlatforms, WithoutAShakeItFallsAtOnceAndALostPieceIsDropped)
{
    const Ref<Platform> platform = MakePlatform({});
    platform->m_shakeTimeRange = {};
    Destroy(platform->bodies()[2].go);
    // Lets the destruction take effect before the collapse looks through its pieces.
    RunFrames();
    platform->StartCollapse();
    // Without a shake the state skips Shaking, and it still reads Default while the pieces are
    // already loose.
    EXPECT_EQ(platform->state(), Platform::State::Default) << "until the pieces sleep";
    EXPECT_EQ(platform->bodies().size(), 5);
    EXPECT_FALSE(platform->bodies()[0].rigidbody->isKinematic());
    ASSERT_TRUE(RunUntil([&] { return platform->state() == Platform::State::Finished; }, 10));
}

// One second of delay at a time scale of 4 passes in 0.25 s, so at 0.5 s the platform must be
// shaking. The shake lasts at least 4 s, which is still 1 s at that pace, so it cannot be over
// yet.
TEST_F(CollapsablePlatforms, AGroupsDelayRunsAtThePaceOfItsTimeline)
{
    const Ref<SceneObject> root = SceneObject::Create("fast bridges");
    root->AddComponent<LocalClock>()->localTimeScale = 4;
    root->AddComponent<Timeline>();
    const auto group = root->AddComponent<GOU_CollapsablePlatformGroup>();
    const Ref<Platform> first = MakePlatform({}, root->transform());
    group->ResetToInitialStatus();
    group->SetCollapseInterval({1, 1});
    group->StartCollapse();
    RunSeconds(0.5);
    EXPECT_EQ(first->state(), Platform::State::Shaking) << "a second of its timeline is a quarter of the engine's";
}

TEST_F(CollapsablePlatforms, AGroupWithoutPlatformsHasNoCentreToOffer)
{
    const auto group = SceneObject::Create("nothing")->AddComponent<GOU_CollapsablePlatformGroup>();
    group->ResetToInitialStatus();
    ASSERT_EQ(group->platformCount(), 0);
    EXPECT_FALSE(group->GetFirstPlatformCenter());
    // Starts away from zero, so the last check shows that a failed call clears the caller's vector
    // as well as returning false.
    Vector3 center{1, 1, 1};
    EXPECT_FALSE(group->Stub_GetFirstPlatformCenter(center));
    EXPECT_EQ(center, Vector3());
}

// Adds a group with four platforms. The members at the bottom are initialized before the
// constructor body runs, and root before group, so both exist when the platforms are hung under
// them.
class CollapsablePlatformGroups : public CollapsablePlatforms {
protected:
    /// Four platforms, 10 apart along x.
    CollapsablePlatformGroups()
    {
        for (int32_t i = 0; i < 4; ++i) {
            MakePlatform({10.0F * static_cast<float>(i), 0, 0}, root->transform());
        }
        // A child without a platform, which the group must pass over: its count stays 4.
        SceneObject::Create("scenery", root->transform());
        group->ResetToInitialStatus();
    }

    // Index i is the platform at x = 10 × i, since the group keeps them in the order they were
    // made.
    Ref<Platform> At(int32_t index) const { return group->m_platforms[static_cast<size_t>(index)]; }

    Ref<SceneObject> root = SceneObject::Create("bridges");
    Ref<GOU_CollapsablePlatformGroup> group = root->AddComponent<GOU_CollapsablePlatformGroup>();
};

TEST_F(CollapsablePlatformGroups, WithoutIntervalsEveryPlatformGoesInTheSameFrame)
{
    ASSERT_EQ(group->platformCount(), 4);
    // Before a start the index is -1; once every platform has gone it equals the count, 4. Neither
    // names a platform, so at 4 there is no current centre to give.
    EXPECT_EQ(group->curActivePlatformIndex(), -1);
    group->SetCollapseInterval({});
    group->StartCollapse();
    EXPECT_EQ(group->state(), GOU_CollapsablePlatformGroup::State::Falling);
    EXPECT_EQ(group->curActivePlatformIndex(), 4);
    // Scripts read the group by name.
    const auto read = [&](const char* name) { return group->GetType().FindMember(name)->Get(*group); };
    EXPECT_EQ(read("state"), ToValue(GOU_CollapsablePlatformGroup::State::Falling));
    EXPECT_EQ(read("platformCount"), Value(4));
    EXPECT_EQ(read("curActivePlatformIndex"), Value(4));
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(At(i)->state(), Platform::State::Shaking);
    }
    EXPECT_FALSE(group->GetCurrentActivePlatformCenter());
    Vector3 center{1, 1, 1};
    EXPECT_FALSE(group->Stub_GetCurrentActivePlatformCenter(center));
    EXPECT_EQ(center, Vector3());
    EXPECT_TRUE(RunUntil([&] { return group->state() == GOU_CollapsablePlatformGroup::State::Finished; }, 20));
}

// Delays of 1 s let the platforms go one after another, and the index points at the next one to
// go.
TEST_F(CollapsablePlatformGroups, APauseFreezesTheDelayAndTheNextCentreFollowsTheFall)
{
    group->SetCollapseInterval({1, 1});
    EXPECT_FALSE(group->Pause()) << "not falling yet";
    group->StartCollapse();
    RunSeconds(0.5);
    // While the first one's delay runs, it is the one to come: the top of its collider box.
    EXPECT_EQ(group->curActivePlatformIndex(), 0);
    EXPECT_EQ(group->GetCurrentActivePlatformCenter(), Vector3(0, 0.25F, 0));
    EXPECT_TRUE(group->Pause());
    // Pause and Resume return true only when they change something, so a second call in a row
    // gives false.
    EXPECT_FALSE(group->Pause());
    // Three seconds would use up the 1 s delay several times over if the pause did not stop it.
    RunSeconds(3);
    EXPECT_EQ(At(0)->state(), Platform::State::Default);
    EXPECT_TRUE(group->Resume());
    EXPECT_FALSE(group->Resume());
    // The delay has now run 0.5 + 0.25 = 0.75 s, the pause not counted, so the first platform
    // still waits.
    RunSeconds(0.25);
    EXPECT_EQ(At(0)->state(), Platform::State::Default) << "half of its delay was still to come";
    ASSERT_TRUE(RunUntil([&] { return At(0)->state() == Platform::State::Shaking; }, 1));

    // After the second has gone, the third is next: the top of its collider box.
    ASSERT_TRUE(RunUntil([&] { return At(1)->state() == Platform::State::Shaking; }, 2));
    EXPECT_EQ(group->curActivePlatformIndex(), 2);
    // The third platform stands at x = 20, and the top of its box is half its height of 0.5 above
    // it, so y = 0.25.
    const std::optional<Vector3> next = group->GetCurrentActivePlatformCenter();
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, Vector3(20, 0.25F, 0));
    // The first platform went about a second earlier and shakes for at least 4 s, so its collider
    // is still in place.
    EXPECT_EQ(group->GetFirstPlatformCenter(), Vector3(0, 0.25F, 0)) << "its collider has not fallen yet";

    group->ResetToInitialStatus();
    EXPECT_EQ(group->state(), GOU_CollapsablePlatformGroup::State::Default);
    EXPECT_EQ(At(0)->state(), Platform::State::Default);
}

} // namespace
