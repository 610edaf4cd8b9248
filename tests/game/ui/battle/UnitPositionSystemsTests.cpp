/*
 * Drives the systems that carry positions between entities and the units shown on screen, and
 * checks that they stand still while the battle is paused. Most tests run on a started battle
 * whose hero is tied to an entity: they write components into the world, update a system by hand
 * or let time run, and read the result back from the unit or the entity. The world is reached
 * through the shared GameWorld, so entities made in a test live beside the hero's. The first test
 * needs no battle and converts an object in a world of its own.
 */
#include "game/battle/world/UnitPositionSystems.h"

#include "engine/core/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/BulletSystems.h"
#include "game/battle/world/GameWorld.h"
#include "game/units/MonsterUnit.h"
#include "game/units/PlayerUnit.h"
#include "support/game/EmptyFlowBattle.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <utility>

namespace TansyGame {

namespace ECS {
namespace {

using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;

using Authoring = Testing::KitTest;
using Engine::Ref;
using Engine::SceneObject;

TEST_F(Authoring, AConvertedObjectCarriesItsLifeAndThePlayersMark)
{
    const Ref<SceneObject> object = SceneObject::CreateTemplate("hero");
    const Ref<LifeAuthAuthoring> life = object->AddComponent<LifeAuthAuthoring>();
    life->lifeTime = 2.5F;
    life->deadCountDown = true;
    life->systemSkill = true;
    object->AddComponent<PlayerAuthAuthoring>();

    Engine::EntityWorld world;
    // Conversion turns the authoring components into entity components, so they must all be filled
    // in before this call.
    const Entity entity = Engine::EntityConversion::Convert(world, object);
    const LifeAuth converted = world.Get<LifeAuth>(entity);
    EXPECT_EQ(converted.lifeTime, 2.5F);
    EXPECT_TRUE(converted.deadCountDown);
    EXPECT_TRUE(converted.systemSkill);
    // Not set on the authoring side: a countdown to death does not make the entity dead from the
    // start.
    EXPECT_FALSE(converted.dead);
    EXPECT_TRUE(world.Has<PlayerAuth>(entity));
}

/// A battle of map 1 with an empty flow, started, with a hero whose entity the presentation moves.
class UnitPositions : public Testing::EmptyFlowBattleTest {
protected:
    // The tables hold just what the set-up names: map 1, and role 101 with 1000 of property 102.
    UnitPositions() : EmptyFlowBattleTest({{"Maps", "id,show_time\n1,300"}, {"Role", "id,props\n101,102 1000"}})
    {
        auto args = MakeShared<BattleArgs>();
        args->mapId = 1;
        Enter(args);
        hero = MakeShared<PlayerUnit>();
        // The entity comes first because the hero is initialised with it. The hero is then added
        // to the scene and made its hero before the battle starts.
        entity = world().Create(Position2D(), PhysicsVelocity(), FaceDirComponent{}, UpdateUnitPositionComponent{});
        hero->Init(entity, SceneObject::Create("hero")->transform(), 101);
        scene->AddUnit(hero);
        BattleSceneTestAccess::SetHero(*scene, hero);
        scene->BattleStart();
    }

    static Engine::EntityWorld& world() { return GameWorld::sharedInstance().world(); }

    /// The body was at `from` in the last step and is at `to` now, and is shown at `shown` in between.
    void Present(Vector2 from, Vector2 to, Vector2 shown)
    {
        Position2D position = world().Get<Position2D>(entity);
        position.LastValue = from;
        position.Value = to;
        position.InterpolatedValue = shown;
        // The position was read into a local copy, so it has to be written back before the system
        // can see it.
        world().Set(entity, position);
        // The velocity is the step itself: from (0, 0) to (0, 2) gives (0, 2), which is the
        // direction the turn is checked against.
        world().Set(entity, PhysicsVelocity{.Linear = to - from});
        world().System<UpdateUnitPositionSystemForPresentation>().Update();
    }
    Vector3 where() const { return hero->trans()->position(); }
    float turn() const { return hero->trans()->localEulerAngles().z; }

    Shared<PlayerUnit> hero;
    Entity entity;
};

TEST_F(UnitPositions, AUnitStandsWhereItsBodyIsShownAndTurnsToItsMotionUnlessItsFacingIsLocked)
{
    // The shown place differs from both ends of the step, so taking either of them would fail.
    // Motion along +y is a turn of 90 degrees.
    Present({0, 0}, {0, 2}, {0, 1});
    EXPECT_EQ(where(), Vector3(0, 1, 0)) << "the shown place, between the steps";
    EXPECT_NEAR(turn(), 90, 0.01);

    FaceDirComponent face = world().Get<FaceDirComponent>(entity);
    face.SetLockState(FaceDirComponent::LockByIce, true);
    world().Set(entity, face);
    // This step goes along -x, which would be 180 degrees; staying at 90 proves the lock, while
    // the place still follows.
    Present({0, 2}, {-2, 2}, {-1, 2});
    EXPECT_EQ(where(), Vector3(-1, 2, 0));
    EXPECT_NEAR(turn(), 90, 0.01) << "locked: it slides without turning";

    // In a pause nothing is moved.
    scene->Pause();
    // The place shown would be x = -3; the unit stays at -1, where the last step before the pause
    // left it.
    Present({-2, 2}, {-4, 2}, {-3, 2});
    EXPECT_EQ(where(), Vector3(-1, 2, 0));
}

TEST_F(UnitPositions, AMonsterPushedBackTakesItsPushAsTheWayItMoves)
{
    const auto monster = MakeShared<MonsterUnit>();
    const Entity body = world().Create(
        Position2D(), PhysicsVelocity(),
        FaceDirComponent{.value = {1, 0}, .offset = {-6, 0}, .lockState = FaceDirComponent::LockByHitBack},
        UpdateUnitPositionComponent{});
    monster->Init(body, SceneObject::Create("monster")->transform(), 11);
    scene->AddUnit(monster);
    // The hero is given no motion here; the call serves to run the system, which handles the
    // monster as well.
    Present({0, 0}, {0, 0}, {0, 0});
    // The facing (1, 0) plus the offset (-6, 0) gives (-5, 0).
    EXPECT_EQ(monster->skillMoveDirection(), Vector2(-5, 0)) << "forwards, and six back";
}

TEST_F(UnitPositions, AMissileCirclesItsHeroOnlyWhileTheBattleRuns)
{
    // It starts at (9, 9), well off a circle of radius 2, so that the first placing on the orbit
    // cannot be missed.
    const Entity orbiting = world().Create(
        BulletComponent(), BulletSurroundComponent{.redius = 2, .angleSpeed = 1, .surroundType = 1, .host = entity},
        Position2D({9, 9}), FaceDirComponent());
    // Reads the angle and the place anew at each call, so both are compared as they are at that
    // moment.
    const auto orbit = [&] {
        return std::pair(world().Get<BulletSurroundComponent>(orbiting).rad, world().Get<Position2D>(orbiting).Value);
    };
    scene->Pause();
    RunSeconds(0.5);
    EXPECT_EQ(orbit(), std::pair(0.0F, Vector2(9, 9))) << "paused";
    scene->Resume();
    RunSeconds(0.5);
    const auto [turned, at] = orbit();
    EXPECT_GT(turned, 0);
    // The hero stays at the origin, so the length of the missile's position is its distance from
    // the hero.
    EXPECT_NEAR(Engine::Length(at), 2, 1e-4) << "two from the hero";
}

/// Counts its fixed steps.
class Stepping final : public CharacterUnit {
public:
    int32_t steps = 0;

protected:
    void OnFixedUpdate() override { ++steps; }
};

TEST_F(UnitPositions, AUnitTakesItsFixedStepsOnlyWhileTheBattleRuns)
{
    const auto unit = MakeShared<Stepping>();
    // A bare position is all that the entity carries: the fixed step needs neither velocity nor
    // facing.
    unit->Init(world().Create(Position2D()), SceneObject::Create("unit")->transform(), 1);
    scene->AddUnit(unit);
    world().System<UpdateUnitPositionSystem>().Update();
    EXPECT_EQ(unit->steps, 1);
    scene->Pause();
    // The same call as before the pause, so the count staying at 1 is due to the pause alone.
    world().System<UpdateUnitPositionSystem>().Update();
    EXPECT_EQ(unit->steps, 1) << "paused";
}

} // namespace
} // namespace ECS
} // namespace TansyGame
