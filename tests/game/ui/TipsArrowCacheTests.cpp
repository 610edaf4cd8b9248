#include "engine/render/cameras/Camera.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/ui/UI.h"
#include "game/ui/battle/hud/BattleArrows.h"
#include "kit/base/runtime/scene/CameraTracker.h"
#include "support/allocations/Allocations.h"
#include "support/game/WindowTest.h"

#include <cmath>

namespace TansyGame {
namespace {

using Engine::Camera;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::Vector3;

// The screen of the fixture is 540 × 1170 and the camera's half height 5, so the view spans ±5 × 540 / 1170 across.
constexpr float kHalfWidth = 5 * 540.0F / 1170;

class TipsArrows : public Testing::WindowTest {
protected:
    TipsArrows()
    {
        game.Init();
        const Ref<SceneObject> eye = SceneObject::Create("Camera");
        eye->SetTag(Camera::kMainTag);
        camera = eye->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5);
        eye->transform()->SetLocalPosition(Vector3(0, 0, -10));

        parent = SceneObject::Create("Arrows", manager->canvasRect(), Engine::TypeOf<RectTransform>())->transform();
        arrow = SceneObject::CreateTemplate("Arrow", &Engine::TypeOf<RectTransform>())->transform();
        const Ref<SceneObject> iconNode = SceneObject::Create("icon_node", arrow, Engine::TypeOf<RectTransform>());
        SceneObject::Create("icon", iconNode->transform(), Engine::TypeOf<RectTransform>())
            ->AddComponent<Engine::Image>();
        SceneObject::Create("distance", iconNode->transform(), Engine::TypeOf<RectTransform>())->AddComponent<UIText>();
        cache.Init();
    }

    // Before the run ends, which takes the instance with it.
    void TearDown() override
    {
        game.UnInit();
        WindowTest::TearDown();
    }

    Entity Target(Vector2 at) { return game.world().Create(Rook::Fix2D::Position2D(at)); }

    void Add(Entity target, ArrowType type, int32_t id, int32_t limit)
    {
        cache.Add(arrow, parent, nullptr, target, type, id, limit);
    }

    /// One quota pass and the frame's pointing.
    void Pass()
    {
        for (int32_t i = 0; i < TipsArrowCache::kQuotaFrames; ++i) {
            cache.Update(Vector2());
        }
    }

    Engine::Shared<BattleTipsArrow> ArrowOf(Entity target) const
    {
        for (const auto& one : cache.arrows()) {
            if (one->target() == target && one->isActive()) {
                return one;
            }
        }
        return nullptr;
    }

    static bool Shown(const Engine::Shared<BattleTipsArrow>& one) { return one->go()->activeSelf(); }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Ref<Camera> camera;
    Ref<Engine::Transform> parent;
    Ref<Engine::Transform> arrow;
    TipsArrowCache cache;
};

using TipsArrowAllocations = Testing::HeapCounted<TipsArrows>;

TEST_F(TipsArrows, PointFromTheEdgeOfTheViewAtWhatLiesBeyondIt)
{
    struct Case {
        const char* what;
        Vector2 target;
        bool shown;
        Vector2 anchored;
        float angle;
    };
    // The canvas is 1080 × 2340: the view's left edge is at -540, its top at 1170, capped at 890.
    for (const Case& c : {
             Case{"a unit and a half to the left", {-kHalfWidth - 1.5F, 0}, true, {-540, 0}, 180},
             Case{"half a unit to the left", {-kHalfWidth - 0.5F, 0}, false, {}, 0},
             Case{"half a unit below the top, inside", {0, 4.5F}, true, {0, 890}, 90},
             Case{"far above", {1, 100}, true, {234, 890}, 75.2691F},
             Case{"in the middle", {0, 0}, false, {}, 0},
         }) {
        SCOPED_TRACE(c.what);
        const Entity target = Target(c.target);
        Add(target, ArrowType::Monster, 1, 5);
        Pass();
        const auto one = ArrowOf(target);
        ASSERT_TRUE(one);
        EXPECT_EQ(Shown(one), c.shown);
        if (c.shown) {
            const Vector2 at = one->rect()->anchoredPosition();
            EXPECT_NEAR(at.x, c.anchored.x, 0.5F);
            EXPECT_NEAR(at.y, c.anchored.y, 0.5F);
            const Vector3 turn = one->trans()->localRotation().eulerAngles();
            EXPECT_NEAR(std::remainder(turn.z - c.angle, 360.0F), 0, 0.05F);
            const Vector3 upright = one->trans()->Find("icon_node")->localRotation().eulerAngles();
            EXPECT_NEAR(std::remainder(upright.z + c.angle, 360.0F), 0, 0.05F);
        }
        cache.Delete(target);
    }
}

TEST_F(TipsArrows, ShowTheNearestOfAKindUpToItsLimitAndKeepKindsApart)
{
    const Entity far = Target({-20, 0});
    const Entity near = Target({-10, 0});
    const Entity item = Target({10, 0});
    // Monster 261 and item 5 would share a key if the type were packed into the id's bits.
    Add(far, ArrowType::Monster, 261, 1);
    Add(near, ArrowType::Monster, 261, 1);
    Add(item, ArrowType::Item, 5, 1);
    Pass();
    EXPECT_FALSE(Shown(ArrowOf(far)));
    EXPECT_TRUE(Shown(ArrowOf(near)));
    EXPECT_TRUE(Shown(ArrowOf(item)));
    EXPECT_NE(TipsArrowCache::KeyCode(ArrowType::Monster, 261), TipsArrowCache::KeyCode(ArrowType::Item, 5));

    // The limit holds pass after pass, and follows the targets as they move.
    game.world().Edit<Rook::Fix2D::Position2D>(far).Value = Vector2(-8, 0);
    Pass();
    EXPECT_TRUE(Shown(ArrowOf(far)));
    EXPECT_FALSE(Shown(ArrowOf(near)));

    // A shown arrow whose target comes into view hides within the frame.
    game.world().Edit<Rook::Fix2D::Position2D>(far).Value = Vector2();
    cache.Update(Vector2());
    EXPECT_FALSE(Shown(ArrowOf(far)));
}

TEST_F(TipsArrowAllocations, APassOverArrowsThatAreThereAlreadyTakesNothingFromTheHeap)
{
    // Two kinds, out of the view and inside it, with more of one than its limit shows.
    for (const Vector2 at : {Vector2(-20, 0), Vector2(-10, 0), Vector2(-30, 2), Vector2(0, 1)}) {
        Add(Target(at), ArrowType::Monster, 261, 2);
    }
    Add(Target({10, 0}), ArrowType::Item, 5, 1);
    Pass();
    const uint64_t before = Testing::AllocationCount();
    Pass();
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
}

// An elite's, the shrine's or the boss's arrow, made as the window opens with its kind's mark, takes nothing from the
// heap as its monster comes, though the pictures' sweep has passed meanwhile; an arrow of a kind not made ahead is
// copied from the window's and its mark loaded then.
TEST_F(TipsArrowAllocations, AnArrowMadeAheadTakesNothingFromTheHeapAsItsMonsterComes)
{
    constexpr int32_t kWolf = 122;
    constexpr int32_t kBoar = 121;
    const Ref<SceneObject> window = SceneObject::Create("Window");
    cache.MakeAhead(arrow, parent, ArrowType::Monster, kWolf, 2, 2, window);
    ASSERT_EQ(cache.arrows().Count(), 2);
    EXPECT_FALSE(Shown(cache.arrows()[0])) << "waiting";
    UISprites::Sweep(true);
    const Entity left = Target({-20, 0});
    const Entity right = Target({20, 0});
    const Entity below = Target({0, -20});
    // The battle's camera is found from its start.
    OrvenKit::EngineUtils::mainCamera();
    Pass();

    const uint64_t before = Testing::AllocationCount();
    Add(left, ArrowType::Monster, kWolf, 2);
    Add(right, ArrowType::Monster, kWolf, 2);
    Pass();
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(cache.arrows().Count(), 2);
    for (const Entity target : {left, right}) {
        const auto one = ArrowOf(target);
        ASSERT_TRUE(one);
        EXPECT_TRUE(Shown(one));
        EXPECT_EQ(one->trans()->Find("icon_node/icon")->GetComponent<Engine::Image>()->sprite()->name(), "wolf");
    }

    const uint64_t unprepared = Testing::AllocationCount();
    Add(below, ArrowType::Monster, kBoar, 2);
    EXPECT_GT(Testing::AllocationCount() - unprepared, 20u) << "a copy of the window's arrow, and its mark loaded";
    EXPECT_EQ(cache.arrows().Count(), 3);
}

TEST_F(TipsArrows, ReuseReleasedArrowsAndDoNothingWhileInactive)
{
    const Entity first = Target({-20, 0});
    Add(first, ArrowType::Monster, 1, 3);
    Add(first, ArrowType::Monster, 1, 3);
    EXPECT_EQ(cache.arrows().Count(), 1);
    const int32_t children = parent->childCount();

    cache.Delete(first);
    const Entity second = Target({20, 0});
    Add(second, ArrowType::Item, 2, 3);
    EXPECT_EQ(parent->childCount(), children);
    EXPECT_EQ(ArrowOf(second)->sortId(), 0);

    cache.Dispose();
    Add(Target({0, 20}), ArrowType::Monster, 1, 3);
    cache.Update(Vector2());
    EXPECT_TRUE(cache.arrows().Count() == 0);
    EXPECT_EQ(parent->childCount(), children);

    TipsArrowCache fresh;
    fresh.Add(arrow, parent, nullptr, second, ArrowType::Monster, 1, 3);
    EXPECT_EQ(fresh.arrows().Count(), 0);
}

} // namespace
} // namespace TansyGame
