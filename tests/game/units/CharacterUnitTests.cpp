/*
 * Checks a character unit's state outside its skills: hit points, properties, regeneration,
 * facing, position, model and hit effects. Most tests use a fixture whose units stand on a plain
 * model with a body root and a slot root. They change the unit through its methods and then read
 * the components of its entity, so they cover the path from unit to entity world. A second fixture
 * adds a shader, a sprite and an effect template for the tests of presentation, and it needs a
 * battle scene besides the game world.
 */
#include "game/units/CharacterUnit.h"

#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/world/GameWorld.h"
#include "kit/core/gfx/matfx/BaseMaterialFSM.h"
#include "kit/core/gfx/matfx/MaterialFSMProxy.h"
#include "kit/core/presentation/VFXManager.h"
#include "support/engine/TestBundle.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace TansyGame {
namespace {

using ECS::HealthComponent;
using ECS::PropElementData;
using Engine::EntityBuffer;
using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;
using Index = UnitPropTypeIndex;

// Counts the move hooks and then hands each call on to the base class, so counting does not change
// how the unit moves.
class Fighter final : public CharacterUnit {
public:
    int32_t stops = 0;
    int32_t starts = 0;

protected:
    void OnStartMove(Vector2 pos) override
    {
        ++starts;
        CharacterUnit::OnStartMove(pos);
    }
    void OnStopMove(Vector2 pos) override
    {
        ++stops;
        CharacterUnit::OnStopMove(pos);
    }
};

// The reference world is bound before the constructor's body calls Init(), and the tests rely on
// it naming the same world afterwards.
struct CharacterUnitTest : Testing::KitTest {
    CharacterUnitTest() { game.Init(); }
    // Before the run ends, which takes the instance with it.
    void TearDown() override
    {
        game.UnInit();
        KitTest::TearDown();
    }

    /// A unit on a model with a body root and a slot root, whose entity has a position and a velocity.
    Shared<Fighter> Make(float bodyScale = 1)
    {
        const Ref<SceneObject> model = SceneObject::Create("hero");
        const Ref<SceneObject> root = SceneObject::Create(Unit::ROOT, model->transform());
        // Only x is scaled, since turning flips the sign of x. A width other than 1 shows that a
        // turn keeps the body's size, while the slot root stays at 1.
        root->transform()->SetLocalScale({bodyScale, 1, 1});
        SceneObject::Create(CharacterUnit::SLOTS, model->transform());
        auto unit = MakeShared<Fighter>();
        unit->Init(world.Create(Position2D(), PhysicsVelocity()), model->transform(), 1001);
        return unit;
    }

    // Returns a copy, so it must be called again after each change to see the new values.
    HealthComponent Health(const Unit& unit) { return world.Get<HealthComponent>(unit.entity()); }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
};

// A rise heals by its own amount: 900 of 1000 becomes 900 + 500 = 1400 of 1500. The later 800 is
// below the maximum held and changes neither value.
TEST_F(CharacterUnitTest, TheMaximumOnlyRisesAndHealsTheRise)
{
    const auto unit = Make();
    unit->ResetBaseProp(Index::MAX_HP, 1000);
    EXPECT_EQ(Health(*unit).hpMax, 1000);
    EXPECT_EQ(Health(*unit).hp, 1000);
    unit->SetHP(900);
    unit->ResetBaseProp(Index::MAX_HP, 1500);
    EXPECT_EQ(Health(*unit).hpMax, 1500);
    EXPECT_EQ(Health(*unit).hp, 1400);
    unit->ResetBaseProp(Index::MAX_HP, 800);
    EXPECT_EQ(Health(*unit).hpMax, 1500);
    EXPECT_EQ(Health(*unit).hp, 1400);
}

// The return value is the change that took effect, not the one asked for: at 900 of 1000, a heal
// of 300 applies 100. A unit at its maximum ignores even damage. There is no floor at zero, so 200
// - 300 gives -100.
TEST_F(CharacterUnitTest, AChangeOfHitPointsStopsAtTheMaximumAndLeavesAFullUnitAlone)
{
    struct Case {
        float hp;
        float change;
        float applied;
        float after;
    };
    for (const Case& c : {Case{1000, -300, 0, 1000}, Case{900, -300, -300, 600}, Case{200, -300, -300, -100},
                          Case{900, 300, 100, 1000}, Case{999.5F, 300, 0.5F, 1000}}) {
        const auto unit = Make();
        unit->ResetBaseProp(Index::MAX_HP, 1000);
        unit->SetHP(c.hp);
        EXPECT_EQ(unit->UpdateHpBuffer(c.change), c.applied) << c.hp << " " << c.change;
        EXPECT_EQ(Health(*unit).hp, c.after) << c.hp << " " << c.change;
    }
    // No maximum was ever set, so the unit has no health component; the call must report 0 and
    // must not create one.
    const auto fresh = Make();
    EXPECT_EQ(fresh->UpdateHpBuffer(50), 0);
    EXPECT_FALSE(world.Has<HealthComponent>(fresh->entity()));
}

TEST_F(CharacterUnitTest, AHealTellsTheHealthBarItsNewHitPointsAndAFullUnitTellsNothing)
{
    const auto unit = Make();
    unit->ResetBaseProp(Index::MAX_HP, 1000);
    unit->SetHP(600);
    world.Edit<HealthComponent>(unit->entity()).show = true;
    std::vector<std::pair<float, float>> told;
    const Engine::Subscription bar =
        BattleUIOpt::sharedInstance()->onEntityHpChanged.Subscribe([&](Entity entity, float hp, float hpMax) {
            // The event belongs to a shared instance, so messages about other entities are
            // filtered out.
            if (entity == unit->entity()) {
                told.emplace_back(hp, hpMax);
            }
        });
    // The heals lead from 600 to 900, then to 1000 instead of 1200; the third finds the unit full
    // and sends nothing.
    unit->UpdateHpBuffer(300);
    unit->UpdateHpBuffer(300);
    unit->UpdateHpBuffer(300);
    EXPECT_EQ(told, (std::vector<std::pair<float, float>>{{900, 1000}, {1000, 1000}}));
}

// The rate is in ten-thousandths of the maximum: 5000 of 800 gives 400. A rate of 20000 would give
// 1600 and is held to 800, 0 is raised to 1 point, and a rate that is not a number gives the full
// 800.
TEST_F(CharacterUnitTest, RevivalHitPointsAreAShareOfTheMaximumOfAtLeastOne)
{
    for (const auto [rate, hp] : {std::pair{5000.0F, 400.0F}, {20000.0F, 800.0F}, {0.0F, 1.0F}, {NAN, 800.0F}}) {
        const auto unit = Make();
        unit->ResetBaseProp(Index::MAX_HP, 800);
        unit->SetHP(0);
        unit->SetReviveHp(rate);
        EXPECT_EQ(Health(*unit).hp, hp) << rate;
    }
}

TEST_F(CharacterUnitTest, OtherPropertiesReachTheBufferAtTheirIndex)
{
    const auto unit = Make();
    unit->ResetBaseProp(Index::ATK, 55);
    const auto& buffer = world.Get<EntityBuffer<PropElementData>>(unit->entity());
    // The buffer grows just far enough to hold the index written. The lower places exist but are
    // marked as not valid, which tells an unset property from one set to 0.
    ASSERT_EQ(buffer.size(), static_cast<int32_t>(Index::ATK) + 1);
    EXPECT_FLOAT_EQ(PropElementData::GetPropValue(buffer, Index::ATK), 55);
    EXPECT_FALSE(buffer[static_cast<int32_t>(Index::CUR_HP)].valid);
    unit->ResetBaseProp(Index::ATK, 60);
    // The buffer is fetched again, so that the reading does not rest on a reference taken before
    // the second write.
    EXPECT_FLOAT_EQ(PropElementData::GetPropValue(world.Get<EntityBuffer<PropElementData>>(unit->entity()), Index::ATK),
                    60);
}

TEST_F(CharacterUnitTest, AScaledReadDividesByTheScaleAndTakesNoScaleAsOne)
{
    // The hero's attract radius is read this way: 300 is three units.
    const auto unit = Make();
    unit->ResetBaseProp(Index::ATTRACT, 300);
    // Scales of 0 and -2 are not divided by; the value comes back as it is, 300.
    for (const auto [scale, read] : {std::pair{100.0F, 3.0F}, {1.0F, 300.0F}, {0.0F, 300.0F}, {-2.0F, 300.0F}}) {
        EXPECT_FLOAT_EQ(unit->GetProp(Index::ATTRACT, scale), read) << scale;
    }
}

// Time adds up over ticks, so two of 2.5 s heal once. The 10 points gained equal 1000 * 100 /
// 10000, a share of the maximum in ten-thousandths.
TEST_F(CharacterUnitTest, RegenerationHealsEveryFiveSecondsOnlyWhileAlive)
{
    const auto unit = Make();
    unit->ResetBaseProp(Index::MAX_HP, 1000);
    unit->ResetBaseProp(Index::RECOVERY_NORMAL, 100);
    unit->SetHP(500);
    unit->Tick(2.5F);
    EXPECT_EQ(Health(*unit).hp, 500);
    unit->Tick(2.5F);
    EXPECT_EQ(Health(*unit).hp, 510);

    unit->DoDead();
    unit->Tick(5);
    EXPECT_EQ(Health(*unit).hp, 510);

    // Has to be set before Revive(), which takes its hit points from it: 5000 of 1000 gives 500
    // and replaces the 510 left from before.
    unit->ResetBaseProp(Index::REVIVE_HP, 5000);
    unit->Revive();
    EXPECT_FALSE(unit->isDead());
    EXPECT_EQ(Health(*unit).hp, 500);
    unit->Tick(5);
    EXPECT_EQ(Health(*unit).hp, 510);

    // Without a recovery property the unit stays at 500 however long it ticks.
    const auto idle = Make();
    idle->ResetBaseProp(Index::MAX_HP, 1000);
    idle->SetHP(500);
    idle->Tick(5);
    EXPECT_EQ(Health(*idle).hp, 500);
}

TEST_F(CharacterUnitTest, MovingTurnsTheBodyAndStandingStillStopsOnce)
{
    const auto unit = Make(2);
    EXPECT_EQ(unit->moveDirection(), Vector2(1, 0));

    // The direction comes from the velocity on the position entity, so that is set before each
    // update. Turning left gives the body -2 and the slot root -1, each keeping its own size.
    world.Set(unit->positionEntity(), PhysicsVelocity{.Linear = {-1, 0}});
    unit->UpdatePosition({-3, 0, 0}, {}, false);
    EXPECT_EQ(unit->starts, 1);
    EXPECT_TRUE(unit->isMoving());
    EXPECT_EQ(unit->moveDirection(), Vector2(-1, 0));
    EXPECT_EQ(unit->body()->localScale().x, -2);
    EXPECT_EQ(unit->slotRoot()->localScale().x, -1);
    EXPECT_EQ(unit->trans()->position(), Vector3(-3, 0, 0));

    world.Set(unit->positionEntity(), PhysicsVelocity{});
    // The first frame without velocity stops the unit; the two after it must not call the hook
    // again.
    for (int32_t frame = 0; frame < 3; ++frame) {
        unit->UpdatePosition({-3, 0, 0}, {}, false);
    }
    EXPECT_EQ(unit->stops, 1);
    EXPECT_FALSE(unit->isMoving());

    world.Set(unit->positionEntity(), PhysicsVelocity{.Linear = {1, 0}});
    unit->UpdatePosition({1, 0, 0}, {}, true);
    EXPECT_EQ(unit->body()->localScale().x, 2);
    EXPECT_EQ(unit->slotRoot()->localScale().x, 1);
    EXPECT_EQ(unit->starts, 2);
}

TEST_F(CharacterUnitTest, TheBodyFacesLeftOnlyWhileItsWayLeadsLeftAndKeepsItsFacingWithoutAWay)
{
    // A body of x scale 2 that faced left before each way; straight up or down is not to the left.
    const auto unit = Make(2);
    struct Case {
        Vector2 dir;
        float body;
        float slots;
    };
    // A slight lean to the left, -0.01, is enough to turn left even when the way is nearly
    // straight up. The way of 1e-6 is too short to count as one, so the body keeps facing left
    // although x is positive.
    for (const Case& c : {Case{{-1, 0}, -2, -1}, Case{{0, 1}, 2, 1}, Case{{0, -1}, 2, 1}, Case{{-0.01F, 1}, -2, -1},
                          Case{{0.01F, -1}, 2, 1}, Case{{1e-6F, 0}, -2, -1}}) {
        SCOPED_TRACE(fmt::format("{} {}", c.dir.x, c.dir.y));
        // Sets the same start for each case, since they share one unit and the last case depends
        // on the facing before it.
        unit->FaceToDir({-1, 0});
        unit->FaceToDir(c.dir);
        EXPECT_EQ(unit->body()->localScale().x, c.body);
        EXPECT_EQ(unit->slotRoot()->localScale().x, c.slots);
    }
}

TEST_F(CharacterUnitTest, SettingAPositionSnapsOnceOrEndsTheInterpolation)
{
    const auto unit = Make();
    // The first position fills both the last and the current value, so there is no path from the
    // origin to be drawn in between.
    unit->SetPosition({2, 3});
    Position2D position = world.Get<Position2D>(unit->positionEntity());
    EXPECT_EQ(position.Value, Vector2(2, 3));
    EXPECT_EQ(position.LastValue, Vector2(2, 3));
    EXPECT_EQ(position.InterpolateType, Position2D::kSnapOnce);
    EXPECT_EQ(unit->positon(), Vector2(2, 3));

    // A later position keeps the earlier one as the last value, clears the interpolated value and
    // switches interpolation off.
    unit->SetPosition({4, 5});
    position = world.Get<Position2D>(unit->positionEntity());
    EXPECT_EQ(position.LastValue, Vector2(2, 3));
    EXPECT_EQ(position.Value, Vector2(4, 5));
    EXPECT_EQ(position.InterpolatedValue, Vector2());
    EXPECT_EQ(position.InterpolateType, Position2D::kNotInterpolated);
}

TEST_F(CharacterUnitTest, UnInitialisingDestroysTheModelOnce)
{
    const auto unit = Make();
    const Ref<SceneObject> model = unit->go();
    unit->UnInit();
    EXPECT_FALSE(unit->active());
    // The reference reads as empty once its object is destroyed; holding it does not keep the
    // model alive.
    EXPECT_FALSE(model);
    unit->UnInit();
    EXPECT_FALSE(unit->active());
}

} // namespace
} // namespace TansyGame

namespace TansyGame {
namespace {

// The name in the first line is the one Model() looks up, so the two must change together. The
// white default of _Color leaves the texture's colours as they are.
constexpr std::string_view kShader = R"(@name Test/Unit
@property sampler2D _MainTex
@property vec4 _Color 1 1 1 1
@fragment
void main()
{
    outColor = texture(_MainTex, uv) * _Color;
}
)";

/// A body of one sprite, and the effect that greets a new model.
struct UnitPresentationTest : Testing::KitTest {
    UnitPresentationTest()
    {
        // Bundle and shader come before the world and the battle scene, so that they are in place
        // when a unit asks for its effect or its material. The effect lasts one second and does
        // not loop.
        Testing::TestBundle()
            .Template("Assets/Resources/VFX/vfx_role_stage_1.prefab",
                      {"vfx_role_stage_1",
                       {{"VFXffect"}},
                       {{"burst", {{"ParticleSystem", R"({"main": {"duration": 1, "loop": false}})"}}}}})
            .UseAsBuiltIn();
        Shader::FromText(std::string(kShader));
        game.Init();
        BattleScene::Create();
    }
    // Before the run ends, which takes the instances with it.
    void TearDown() override
    {
        // The battle scene was created last and goes first, while the game world is still up.
        BattleScene::Destroy();
        game.UnInit();
        KitTest::TearDown();
    }

    // Each call makes a new material for the body's sprite, so two models do not share one and an
    // effect on the first cannot show on the second.
    static Ref<Transform> Model(std::string_view name)
    {
        const Ref<SceneObject> model = SceneObject::Create(name);
        const Ref<SceneObject> body = SceneObject::Create(Unit::ROOT, model->transform());
        body->AddComponent<SpriteRenderer>()->SetSharedMaterial(Create<Material>(Shader::Find("Test/Unit")));
        SceneObject::Create(CharacterUnit::SLOTS, model->transform());
        return model->transform();
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
};

TEST_F(UnitPresentationTest, AHitBlinksTheBodyOnceAndANewModelIsGreeted)
{
    auto unit = MakeShared<Fighter>();
    unit->Init(game.world().Create(Position2D(), PhysicsVelocity()), Model("first"), 1);
    unit->ShowHurtEffect({});
    const auto proxy = unit->materialFSMProxy();
    ASSERT_TRUE(proxy && proxy->fsm());
    EXPECT_TRUE(proxy->fsm()->Exists(OrvenKit::Gfx::MatFX::ColorFX::Blink));
    unit->ShowHurtEffect({});
    // Stopping succeeds once and then finds nothing, so two hits in a row left a single blink
    // running and not two.
    EXPECT_TRUE(proxy->fsm()->StopColorFX(OrvenKit::Gfx::MatFX::ColorFX::Blink));
    EXPECT_FALSE(proxy->fsm()->StopColorFX(OrvenKit::Gfx::MatFX::ColorFX::Blink)) << "the first blink was stopped";

    const auto manager = OrvenKit::VFXManager::sharedInstance();
    // The count is compared with its value just before the change, because the manager is shared
    // and may already hold effects.
    const int32_t before = manager->activeCount();
    const Ref<Transform> second = Model("second");
    // Taken before the model is replaced, since the unit answers with the new model afterwards.
    // The old one is only switched off by then and can still be read.
    const Ref<SceneObject> first = unit->go();
    unit->ResetModel(second);
    EXPECT_EQ(unit->trans(), second);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(manager->activeCount(), before + 1) << "the greeting effect";
    EXPECT_NE(unit->materialFSMProxy(), proxy) << "the new body's own";
    EXPECT_EQ(unit->slotRoot()->parent(), second);
}

} // namespace
} // namespace TansyGame
