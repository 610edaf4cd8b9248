/*
 * Runs a real battle scene and its entity world through area hits, skill strikes, pausing, map
 * borders, spawn points, monster placement, experience pickup and arena damage. A blast or strike
 * creates a hit entity and announces it as a physics event; a Recorder listens to see who was hit,
 * while a PhysicsEventManager, where a test starts one, turns the event into damage, buffs and
 * effects on its next Update. Tests of that path therefore create bodies, step the world, attach
 * listeners, strike, and then call Update. The fixture shares one GameWorld singleton between
 * tests, so it is initialised and torn down around each one.
 */
#include "engine/core/DelegateTarget.h"
#include "engine/core/Object.h"
#include "engine/render/tiles/Grid.h"
#include "engine/render/tiles/Tilemap.h"
#include "engine/render/tiles/TilemapRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/BuffUtility.h"
#include "game/battle/combat/DamageRule.h"
#include "game/battle/combat/MapEffectUtility.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/tiles/TilemapColliderGenerator.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/stages/BattleArgs.h"
#include "game/units/CharacterUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillAdapter.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/FakeSkillHost.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <gmock/gmock.h>

namespace TansyGame {
namespace {

using namespace ECS;
using namespace Rook::Fix2D;
using Props = Engine::EntityBuffer<PropElementData>;

// Listens for physics events without acting on them. The two lists grow together, so index i in
// both belongs to the same event. It derives from EventTarget so that its member function can be
// attached to and detached from the event.
struct Recorder : Engine::EventTarget {
    void On(PhysicsEventData data, PhysicsEventState state)
    {
        events.push_back(data);
        states.push_back(state);
    }

    std::vector<PhysicsEventData> events;
    std::vector<PhysicsEventState> states;
};

// The member initialisers run before the constructor body, so the reference to the world is taken
// before game.Init() is called and relies on world() naming the same object afterwards. Tables are
// loaded first, and the scene is created last, in a game that is already initialised.
class BattleFieldTest : public Testing::KitTest {
protected:
    BattleFieldTest()
    {
        Testing::LoadTables();
        game.Init();
        scene = BattleScene::Create();
    }
    void TearDown() override
    {
        game.UnInit();
        KitTest::TearDown();
    }

    // Puts a circle of radius 0.5 on collision bit 2, in camp 2, with 100 of 100 health. Its
    // property buffer is empty, so it has no defence and expected damage can be worked out from
    // the attack alone.
    Entity Monster(Vector2 at, std::optional<float> protection = {})
    {
        const ColliderRef ball = Collider::Create(CircleGeometry{{}, 0.5F}, CollisionFilter{1U << 2, ~0U, 0});
        const Entity monster =
            world.Create(Position2D(at), PhysicsColliderBlob{ball}, Unit_CampType{2},
                         HealthComponent(100, 100, false, false, false), Props{}, Layer_Tag_Monster{});
        // The component is added only on request, since leaving it out and holding a protection of
        // 0 are different states for an entity.
        if (protection) {
            world.Add(monster, ProtectedComponent{*protection});
        }
        return monster;
    }
    // Describes a blast from camp 1 with range 2 whose damageFix of 10000 means 100%. The host is
    // both the one credited and the one whose properties give the strength. The skill id is 0, so
    // a test that wants buffs or effects must set its own.
    DamageWhenDeadComponent Blast(Entity host)
    {
        return {.isHitBack = false,
                .host = host,
                .propHost = host,
                .skillId = 0,
                .campType = 1,
                .hitType = 2,
                .range = 2,
                .damage = 1,
                .damageFix = 10000};
    }
    // Four frames make one second. Tests that blast or strike run one frame after creating their
    // bodies and before the hit, and a new test of that kind should keep this order.
    void Frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            world.Simulate(0.25f);
        }
    }

    GameWorld& game = GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    Ref<BattleScene> scene;
};

TEST_F(BattleFieldTest, AnAreaHitIsReleasedWhetherItsEventIsDealtRefusedOrDropped)
{
    // Dealt has a started dealer and an open target, Refused a started dealer and a protected
    // target, and Dropped a dealer that was never started, so the event reaches nobody who would
    // deal it.
    enum class Fate { Dealt, Refused, Dropped };
    for (const Fate fate : {Fate::Dealt, Fate::Refused, Fate::Dropped}) {
        SCOPED_TRACE(static_cast<int32_t>(fate));
        Props attack;
        // The buffer is indexed by property type, so it must be sized to PROPT_MAX before the
        // attack slot can be written.
        attack.Resize(static_cast<int32_t>(UnitPropTypeIndex::PROPT_MAX));
        attack[static_cast<int32_t>(UnitPropTypeIndex::ATK)] = {30, true};
        const Entity host = world.Create(Unit_CampType{1}, attack);
        const Entity near = Monster({1, 0}, fate == Fate::Refused ? std::optional<float>(100) : std::nullopt);
        const Entity far = Monster({5, 0});
        Frames(1);
        Recorder recorder;
        BattleEvents::onPhysicsEvent.Add(&recorder, &Recorder::On);
        PhysicsEventManager dealer(world);
        if (fate != Fate::Dropped) {
            dealer.Init();
        }
        scene->killMonsterWithRange(Blast(host), Vector2(0, 0));
        // The event was given the recorder's address, so the recorder is detached while it is
        // still in scope. It is a new object on every round of the loop.
        BattleEvents::onPhysicsEvent.Remove(&recorder, &Recorder::On);

        // This has to stop the test on failure, because the next line reads the first element. The
        // near monster is 1 unit from the centre and the far one 5, against a range of 2.
        ASSERT_EQ(recorder.events.size(), 1U) << "only the monster within the blast";
        const PhysicsEventData hit = recorder.events[0];
        EXPECT_EQ(hit.EntityB, near);
        EXPECT_EQ(recorder.states[0], PhysicsEventState::OnceTrigger);
        EXPECT_TRUE(world.Has<Layer_Tag_Projectiles>(hit.EntityA));
        EXPECT_EQ(world.Get<SkillComponent>(hit.EntityA).hostEntity, host);
        dealer.Update();
        // 30 attack against no defence, at 100%: 30 hurt.
        EXPECT_EQ(world.Get<HealthComponent>(near).hp, fate == Fate::Dealt ? 70 : 100);
        // One step of 0.25 s separates the outcomes: a dealt hit is gone, the other two still
        // stand. Three more steps bring the total to 1 s, by which time those must have ended by
        // themselves, or hits that nobody deals would pile up in the world.
        Frames(1);
        EXPECT_EQ(world.Exists(hit.EntityA), fate != Fate::Dealt) << "a dealt hit ends at once";
        Frames(3);
        EXPECT_FALSE(world.Exists(hit.EntityA)) << "the others within a second";
        EXPECT_EQ(world.Get<HealthComponent>(far).hp, 100);
        dealer.UnInit();
        // Both monsters go before the next round, whose blast lands on the same spot and must find
        // just one target. The host may stay, since it has neither a position nor a collider.
        world.Destroy(near);
        world.Destroy(far);
    }
}

TEST_F(BattleFieldTest, ABlastHitsTheSideItsHitTypeNamesAndCarriesThatType)
{
    struct Case {
        UnitCampType caster;
        SkillHitType hitType;
        UnitCampType hit;
    };
    // The hit type is read relative to the caster: Enemy cast by the enemy camp lands on the
    // player, and Self cast by it lands on its own camp. Unkown picks the same side as Enemy, yet
    // the hit entity must still carry Unkown and not a replaced value.
    const Case cases[] = {
        {UnitCampType::player, SkillHitType::Enemy, UnitCampType::enemy},
        {UnitCampType::enemy, SkillHitType::Enemy, UnitCampType::player},
        {UnitCampType::enemy, SkillHitType::Unkown, UnitCampType::player},
        {UnitCampType::enemy, SkillHitType::Self, UnitCampType::enemy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int32_t>(c.caster) << " " << static_cast<int32_t>(c.hitType));
        const Entity host = world.Create(Unit_CampType{static_cast<int32_t>(c.caster)}, Props{});
        const Entity monster = Monster({-1, 0});
        // The hero uses collision bit 1 where the monster uses bit 2. Both stand 1 unit from the
        // centre, well within the range of 2, so the choice of side alone decides which of them is
        // hit.
        const ColliderRef ball = Collider::Create(CircleGeometry{{}, 0.5F}, CollisionFilter{1U << 1, ~0U, 0});
        const Entity hero = world.Create(Position2D({1, 0}), PhysicsColliderBlob{ball}, Unit_CampType{1},
                                         HealthComponent(100, 100, false, false, false), Props{});
        Frames(1);
        Recorder recorder;
        BattleEvents::onPhysicsEvent.Add(&recorder, &Recorder::On);
        DamageWhenDeadComponent blast = Blast(host);
        blast.campType = static_cast<int32_t>(c.caster);
        blast.hitType = static_cast<int32_t>(c.hitType);
        scene->killMonsterWithRange(blast, Vector2(0, 0));
        BattleEvents::onPhysicsEvent.Remove(&recorder, &Recorder::On);

        ASSERT_EQ(recorder.events.size(), 1U);
        EXPECT_EQ(recorder.events[0].EntityB, c.hit == UnitCampType::player ? hero : monster);
        EXPECT_EQ(world.Get<HitType>(recorder.events[0].EntityA).type, static_cast<int32_t>(c.hitType));
        // No dealer runs and no time passes after the blast, so the hit entity would live on into
        // the next round unless it is destroyed here.
        world.Destroy(recorder.events[0].EntityA);
        for (const Entity entity : {host, monster, hero}) {
            world.Destroy(entity);
        }
    }
}

TEST_F(BattleFieldTest, AFollowersAreaStrikeHitsWithTheStrengthOfTheUnitItFollows)
{
    // Skill 1301 strikes once all around within 2 units, at 100% of the attack.
    Testing::LoadTables({{"Skill", "id,group_id,lv,skill_type,skill_para,cool_down,targer_num,damage,damage_fix\n"
                                   "1301,13,1,1,200 360,1000,1,10000,10000"}});
    // Only the followed unit, root, gets the 30 attack; the follower itself has an empty buffer. A
    // loss of 30 health can therefore come only from root's properties.
    Props attack;
    attack.Resize(static_cast<int32_t>(UnitPropTypeIndex::PROPT_MAX));
    attack[static_cast<int32_t>(UnitPropTypeIndex::ATK)] = {30, true};
    const auto follower = Engine::MakeShared<Testing::FakeSkillHost>();
    follower->root = world.Create(Unit_CampType{1}, attack);
    follower->self = world.Create(Position2D({0, 0}), Unit_CampType{1}, Props{});
    const Entity near = Monster({1, 0});
    Frames(1);
    Recorder recorder;
    BattleEvents::onPhysicsEvent.Add(&recorder, &Recorder::On);
    PhysicsEventManager dealer(world);
    dealer.Init();
    // The adapter is given group 13 and then level 1, which together select row 1301. In
    // skill_para, 200 is the reach in hundredths of a unit and 360 the angle in degrees.
    const auto strike = Engine::MakeShared<SkillAdapter>(13, follower, true, false);
    strike->Init(1);
    OrvenKit::List<TargetInfo> targets;
    targets.Add({{1, 0}, near, false});
    // The list closes with an entry for where the caster itself stands, which has no entity. The
    // aims come before it.
    targets.Add({{}, Entity::Null, false});
    ASSERT_TRUE(strike->Use(&targets));
    BattleEvents::onPhysicsEvent.Remove(&recorder, &Recorder::On);

    ASSERT_EQ(recorder.events.size(), 1U);
    // These fields are read before the dealer's update, since a hit that has been dealt does not
    // last beyond the next step of the world.
    const SkillComponent& hit = world.Get<SkillComponent>(recorder.events[0].EntityA);
    EXPECT_EQ(hit.hostEntity, follower->self) << "the kill is the follower's";
    EXPECT_EQ(hit.propEntity, follower->root);
    dealer.Update();
    // The followed unit's 30 attack against no defence, at 100%.
    EXPECT_EQ(world.Get<HealthComponent>(near).hp, 70);
    strike->UnInit();
    dealer.UnInit();
}

TEST_F(BattleFieldTest, AnAreaStrikeHitsWithinItsRadiusAndAngleAndStrikesAgainOnItsDelays)
{
    // Each strikes the foes within 2.5 units and 90° of where it aims: 1501 at once, adding 5% of the target's full
    // health, 1601 its one aim three times 0.1 s apart, 1701 its two aims 0.1 s apart.
    Testing::LoadTables({{"Skill", "id,group_id,lv,skill_type,skill_para,cool_down,targer_num,target_type,targer_delay,"
                                   "damage,damage_fix,damage_pre,hit_type\n"
                                   "1501,15,1,1,250 90,1000,1,1,0,10000,10000,500,2\n"
                                   "1601,16,1,1,250 90,1000,3,0,100,10000,10000,0,2\n"
                                   "1701,17,1,1,250 90,1000,2,1,100,10000,10000,0,2"}});
    const auto host = Engine::MakeShared<Testing::FakeSkillHost>();
    host->self = world.Create(Position2D({0, 0}), Unit_CampType{1}, Props{});
    // A monster ahead, one above, and one ahead beyond the reach.
    const Entity ahead = Monster({2, 0});
    // This one lies at a right angle to the monster ahead, so an aim at either does not take in
    // the other. The third, at 3.5, has its nearest edge at 3.0, beyond the reach of 2.5.
    const Entity above = Monster({0, 2});
    Monster({3.5F, 0});
    Frames(1);
    Recorder recorder;
    BattleEvents::onPhysicsEvent.Add(&recorder, &Recorder::On);
    // Builds a list of directions with no entities in them, so the strikes must find their foes by
    // reach and angle. The closing entry for the caster's own place is added even when there are
    // no aims, which makes aimedAt({}) a list of one.
    const auto aimedAt = [](std::initializer_list<Vector2> aims) {
        OrvenKit::List<TargetInfo> targets;
        for (const Vector2 aim : aims) {
            targets.Add({aim, Entity::Null, false});
        }
        targets.Add({{}, Entity::Null, false});
        return targets;
    };
    using Hits = std::vector<std::vector<Entity>>;
    // Group 16 has a count of 3 and one aim, so it repeats that aim at 0, 0.1 and 0.2 s. Group 17
    // has a count of 2 and two aims, so it takes one at 0 s, the other at 0.1 s, and has nothing
    // left for the last tick.
    struct Case {
        int32_t group;
        OrvenKit::List<TargetInfo> targets;
        /// What is hit as it casts, and in each of the two ticks of 0.1 s after.
        Hits hits;
    };
    for (const Case& c : {Case{15, aimedAt({{1, 0}}), Hits{{ahead}, {}, {}}},
                          Case{16, aimedAt({{1, 0}}), Hits{{ahead}, {ahead}, {ahead}}},
                          Case{17, aimedAt({{1, 0}, {0, 1}}), Hits{{ahead}, {above}, {}}}}) {
        SCOPED_TRACE(c.group);
        const auto strike = Engine::MakeShared<SkillAdapter>(c.group, host, true, false);
        strike->Init(1);
        Hits hits;
        // Tick 0 is the cast itself; the two after it each advance the adapter by 0.1 s, which
        // matches the table's delay of 100. No dealer is started, so the monsters keep their
        // health and can be hit again by later cases.
        for (int32_t tick = 0; tick < 3; ++tick) {
            recorder.events.clear();
            if (tick == 0) {
                EXPECT_TRUE(strike->Use(&c.targets));
            } else {
                strike->Tick(0.1F);
            }
            // An entry is added even when a tick hits nothing, so the result has three lists and
            // an empty tick shows up in its own place.
            hits.emplace_back();
            for (const PhysicsEventData& hit : recorder.events) {
                hits.back().push_back(hit.EntityB);
                // The table gives damage_pre in ten-thousandths: 500 / 10000 = 0.05 for group 15,
                // and 0 for the others.
                EXPECT_FLOAT_EQ(world.Get<SkillComponent>(hit.EntityA).hurtPre, c.group == 15 ? 0.05F : 0);
                EXPECT_EQ(world.Get<HitType>(hit.EntityA).type, static_cast<int32_t>(SkillHitType::Enemy));
            }
        }
        EXPECT_EQ(hits, c.hits);
        strike->UnInit();
    }

    // With nothing to aim at but where it stands, it does not cast, and is ready again at once.
    const auto strike = Engine::MakeShared<SkillAdapter>(15, host, true, false);
    strike->Init(1);
    recorder.events.clear();
    const OrvenKit::List<TargetInfo> nothing = aimedAt({});
    EXPECT_FALSE(strike->Use(&nothing));
    EXPECT_FALSE(strike->isCooling());
    EXPECT_TRUE(recorder.events.empty());
    BattleEvents::onPhysicsEvent.Remove(&recorder, &Recorder::On);
}

TEST_F(BattleFieldTest, APausedBattleHoldsItsPushesCoolDownsChargesAndVolleys)
{
    // Every countdown in this test starts with 1 s left. The two running frames take 0.5 s, so
    // none runs out and the components read below are still there with a value to compare.
    const Entity pushed =
        world.Create(FaceDirComponent{.value = {1, 0}}, HitBackComponent{1, 6}, HitBackCoolDownComponent{1, 1});
    const Entity charger = world.Create(BeforeChargeComponent{.preSpeed = 2, .preAtk = 10, .time = 1},
                                        SpeedComponent{9}, FaceDirComponent{.value = {1, 0}}, SkillPropComponent{});
    const Entity skill = world.Create(MonsterSkillComponent{.coolDown = 2, .tick_coolDown = 1, .isCooling = true});
    const Entity volley = world.Create(DelayEmitComponent{.count = 2, .delay = 1, .time = 1}, SkillPropComponent{});
    const Entity buff = world.Create(BuffBornTimeComponent{1}, BuffCoolingComponent{0}, BuffCoolDownComponent{1},
                                     BuffIdComponent{1}, BuffHostComponent());
    // The time each has left.
    const auto left = [&] {
        return std::vector<float>{
            world.Get<HitBackComponent>(pushed).time,       world.Get<HitBackCoolDownComponent>(pushed).time,
            world.Get<BeforeChargeComponent>(charger).time, world.Get<MonsterSkillComponent>(skill).tick_coolDown,
            world.Get<DelayEmitComponent>(volley).time,     world.Get<BuffBornTimeComponent>(buff).value};
    };
    scene->Pause();
    Frames(2);
    // The comparison is exact because a paused countdown must not move at all. After resuming, the
    // same two frames must take 0.5 s from each, which also shows that the paused time is not made
    // up for.
    EXPECT_EQ(left(), std::vector<float>(6, 1));
    scene->Resume();
    Frames(2);
    EXPECT_THAT(left(), testing::Each(testing::FloatNear(0.5F, 1e-4F)));
}

TEST_F(BattleFieldTest, WhatAHitAndABlastTouchTakeTheBuffsAndEffectsOfTheSkillAndOfItsMissile)
{
    // Skill 1401 flies missile 31. On each hit the skill puts buff 41 and effect 51 (5 hurt) on what it touches, and
    // its missile buff 42 and effect 52 (7 hurt). Monster 11 is a common one, which the buffs and effects take.
    Testing::LoadTables(
        {{"Skill", "id,group_id,lv,skill_type,skill_para,buff_timing,add_buff_and,effect_timing,add_effect_and\n"
                   "1401,14,1,2,31,2,41 1 10000,2,51 1 10000"},
         {"SkillMissile", "id,buff_timing,add_buff_and,effect_timing,add_effect_and\n31,2,42 1 10000,2,52 1 10000"},
         {"SkillBuff", "id,refresh_type,target_type,life_time\n41,3,2,0\n42,3,2,0"},
         {"SkillEffect", "id,target_type,type,value_1\n51,2,210,5\n52,2,210,7"},
         {"Monster", "id,type\n11,0"}});
    Props attack;
    attack.Resize(static_cast<int32_t>(UnitPropTypeIndex::PROPT_MAX));
    attack[static_cast<int32_t>(UnitPropTypeIndex::ATK)] = {30, true};
    const Entity host = world.Create(Unit_CampType{1}, attack, SkillPropComponent{.atk = 30});
    const auto common = [&](Vector2 at) {
        const Entity monster = Monster(at);
        // The monster id leads to row 11 of the Monster table, whose type 0 makes it a common
        // monster that the buffs and effects accept.
        world.Add(monster, MonsterComponent{.monsterId = 11});
        return monster;
    };
    const Entity touched = common({4, 4});
    const Entity near = common({1, 0});
    const Entity far = common({5, 0});
    Frames(1);
    PhysicsEventManager dealer(world);
    dealer.Init();
    const auto hp = [&](Entity monster) { return world.Get<HealthComponent>(monster).hp; };
    // The first of the pair is the buff put on by the skill, the second the one put on by its
    // missile, so a failure shows which source was lost.
    const auto buffs = [](Entity monster) {
        return std::pair(BuffUtility::CheckExistBuff(monster, 41), BuffUtility::CheckExistBuff(monster, 42));
    };

    // The missile explodes as it ends: the monster it touches takes no damage of it, only what its hit puts on it.
    const Entity missile = world.Create(Position2D({4, 4}), Layer_Tag_Projectiles{}, Unit_CampType{1}, HitType{2},
                                        SkillComponent{.hostEntity = host, .propEntity = host, .skillId = 1401},
                                        DamageWhenDeadComponent{});
    BattleEvents::NotifyPhysicsEvent(PhysicsEventData{.EntityB = touched, .EntityA = missile},
                                     PhysicsEventState::OnceTrigger);
    dealer.Update();
    EXPECT_EQ(hp(touched), 100 - 5 - 7);
    EXPECT_EQ(buffs(touched), std::pair(true, true));

    // Its blast hits what lies within 2 units with 30 hurt, besides the same buffs and effects, and nothing beyond.
    DamageWhenDeadComponent blast = Blast(host);
    // The skill id ties the blast to row 1401 and through it to missile 31. The monster touched
    // earlier stands at (4, 4), about 5.7 units from the centre, so it is not hit a second time.
    blast.skillId = 1401;
    scene->killMonsterWithRange(blast, Vector2(0, 0));
    dealer.Update();
    EXPECT_EQ(hp(near), 100 - 5 - 7 - 30);
    EXPECT_EQ(buffs(near), std::pair(true, true));
    EXPECT_EQ(hp(far), 100);
    EXPECT_EQ(buffs(far), std::pair(false, false));

    // A monster's missile of the same skill puts nothing on what it hits.
    const Entity foes = world.Create(Position2D({5, 0}), Layer_Tag_Projectiles{}, Unit_CampType{2}, HitType{2},
                                     SkillComponent{.hostEntity = host, .propEntity = host, .skillId = 1401},
                                     DamageWhenDeadComponent{});
    // The far monster changes to camp 1 so that it is a foe of the camp 2 missile. It was out of
    // the blast's range and still has full health and no buffs, so whatever this hit put on it
    // would show.
    world.Edit<Unit_CampType>(far) = Unit_CampType{1};
    BattleEvents::NotifyPhysicsEvent(PhysicsEventData{.EntityB = far, .EntityA = foes}, PhysicsEventState::OnceTrigger);
    dealer.Update();
    EXPECT_EQ(hp(far), 100);
    EXPECT_EQ(buffs(far), std::pair(false, false));
    dealer.UnInit();
}

TEST_F(BattleFieldTest, TheMapRectangleIsCentredAndKeepsCompanionsInside)
{
    scene->SetMapRect(20, 12);
    EXPECT_EQ(scene->mapRect(), Vector4(0, 0, 0, 0)) << "without tiles the map has no border";
    SceneObject::Create("Tiles")->AddComponent<TilemapColliderGenerator>();
    scene->SetMapRect(20, 0);
    EXPECT_EQ(scene->mapRect(), Vector4(0, 0, 0, 0)) << "nor without a height";
    // With a width of 20 and a height of 12 the low corner is (-20 / 2, -12 / 2) = (-10, -6). The
    // stored rectangle is low corner, then width and height.
    scene->SetMapRect(20, 12);
    EXPECT_EQ(scene->mapRect(), Vector4(-10, -6, 20, 12));

    // The inner rectangle is (-9, -5) to (9, 5): what lies in it stays, what lies outside comes in.
    Vector2 inside(8.5f, -4.5f);
    EXPECT_FALSE(scene->CheckAndRandomMapPosition(inside));
    EXPECT_EQ(inside, Vector2(8.5f, -4.5f));
    // The new place is drawn at random, so the bounds are checked over many draws. The position is
    // changed in place, hence a fresh one on each round; the low edges are included and the high
    // ones are not.
    for (int32_t i = 0; i < 50; ++i) {
        Vector2 outside(30, 0);
        ASSERT_TRUE(scene->CheckAndRandomMapPosition(outside));
        ASSERT_GE(outside.x, -9);
        ASSERT_LT(outside.x, 9);
        ASSERT_GE(outside.y, -5);
        ASSERT_LT(outside.y, 5);
    }
    // Starting from (1, 1, 1) shows that a failed lookup overwrites the point with zero and does
    // not leave the caller's value.
    Vector3 point(1, 1, 1);
    EXPECT_FALSE(scene->TryGetSpawnPoint(3, point)) << "no spawn points in this battle";
    EXPECT_EQ(point, Vector3(0, 0, 0));
}

TEST_F(BattleFieldTest, TheMapsWallsStandOnTheBarrierLayer)
{
    // A floor of unit cells with the tile that its walls are drawn with.
    const Ref<SceneObject> map = SceneObject::Create("walls");
    map->AddComponent<Engine::Grid>();
    const Ref<SceneObject> layer = SceneObject::Create("wall tiles");
    layer->transform()->SetParent(map->transform());
    layer->AddComponent<Engine::Tilemap>();
    layer->AddComponent<Engine::TilemapRenderer>();
    const Ref<Engine::Tile> wall = Engine::Create<Engine::Tile>();
    map->AddComponent<TilemapColliderGenerator>()->m_defaultTile = wall;
    RunSeconds(0.1);
    scene->SetMapRect(20, 12);
    EXPECT_EQ(world.Query<Layer_Tag_Barrier>().Entities().size(), 4U) << "one wall on each side";
    EXPECT_TRUE(world.Query<Layer_Tag_CameraBounds>().Entities().empty());
    // The walls are drawn on the ring of cells from (-10, -6) to (9, 5), and nothing within or beyond them.
    const Ref<Engine::Tilemap> tiles = layer->GetComponent<Engine::Tilemap>();
    // A cell is named by its low corner, so a map from -10 with width 20 ends at cell -10 + 20 - 1
    // = 9 across, and at -6 + 12 - 1 = 5 up. The probes are two opposite corners, one cell on the
    // left side and one on the top.
    for (const Engine::Vector2Int cell : {Engine::Vector2Int(-10, -6), Engine::Vector2Int(9, 5),
                                          Engine::Vector2Int(-10, 0), Engine::Vector2Int(0, 5)}) {
        EXPECT_EQ(tiles->GetTile(cell), wall) << cell.x << " " << cell.y;
    }
    // These are the centre, the cell just inside the low corner, and one cell beyond the ring on
    // the left and on the right. They catch a ring that is too thick or shifted by one.
    for (const Engine::Vector2Int cell : {Engine::Vector2Int(0, 0), Engine::Vector2Int(-9, -5),
                                          Engine::Vector2Int(-11, -6), Engine::Vector2Int(10, 5)}) {
        EXPECT_FALSE(tiles->HasTile(cell)) << cell.x << " " << cell.y;
    }
}

TEST_F(BattleFieldTest, ASpawnPointIsKeptInsideTheMapAndOnItsCentreAlongEachSideShorterThanAThousand)
{
    const Ref<SceneObject> points = SceneObject::Create("SpawnRoot");
    for (const auto& [name, at] : {std::pair{"3", Vector3(1500, 1200, 0)}, std::pair{"4", Vector3(-3, 2, 0)},
                                   std::pair{"5", Vector3(-1500, -1200, 0)}}) {
        // A spawn point is found by its object's name, which is its number written out.
        const Ref<SceneObject> point = SceneObject::Create(name);
        point->transform()->SetParent(points->transform());
        point->transform()->SetPosition(at);
    }
    BattleSceneTestAccess::SetSpawnPoints(*scene, points->transform());
    struct Case {
        /// The map's low corner, width and height.
        Vector4 map;
        int32_t point;
        Vector3 at;
    };
    // Each side is judged on its own. A long side keeps the point half a unit inside: -1000 + 2000
    // - 0.5 = 999.5. A short side uses its middle: -4 + 20 / 2 = 6 across and -2 + 12 / 2 = 4 up.
    for (const Case& c : {
             // A map of no size leaves it where it lies.
             Case{{0, 0, 0, 0}, 3, {1500, 1200, 0}},
             // Longer than a thousand both ways: half a unit inside each edge.
             Case{{-1000, -1000, 2000, 2000}, 3, {999.5F, 999.5F, 0}},
             Case{{-1000, -1000, 2000, 2000}, 5, {-999.5F, -999.5F, 0}},
             Case{{-1000, -1000, 2000, 2000}, 4, {-3, 2, 0}},
             // Long across and short up, whose centre line is y = 4: on that line.
             Case{{-1000, -2, 2000, 12}, 3, {999.5F, 4, 0}},
             Case{{-1000, -2, 2000, 12}, 4, {-3, 4, 0}},
             // Short across and long up, whose centre line is x = 6.
             Case{{-4, -1000, 20, 2000}, 3, {6, 999.5F, 0}},
             Case{{-4, -1000, 20, 2000}, 4, {6, 2, 0}},
             // Short both ways: at the centre.
             Case{{-4, -2, 20, 12}, 3, {6, 4, 0}},
             Case{{-4, -2, 20, 12}, 5, {6, 4, 0}},
         }) {
        SCOPED_TRACE(testing::Message() << c.map.z << "x" << c.map.w << " #" << c.point);
        // The rectangle is written directly, since the scene's own SetMapRect centres the map on
        // the origin and could not give the off-centre ones used here.
        BattleSceneTestAccess::SetMapRect(*scene, c.map);
        Vector3 at;
        EXPECT_TRUE(scene->TryGetSpawnPoint(c.point, at));
        EXPECT_EQ(at, c.at);
    }
    Vector3 at;
    EXPECT_FALSE(scene->TryGetSpawnPoint(9, at)) << "no point 9";
}

TEST_F(BattleFieldTest, EachOfTheBattlesMapEffectsIsPutOn)
{
    // Neither has a row here, which each says as it is put on.
    auto args = MakeShared<BattleArgs>();
    args->mapEffect = {8, 9};
    // SetMapEffect takes no arguments and works from the battle's args, so these must be set
    // first.
    scene->SetBattleArgs(args);
    scene->SetMapEffect();
    for (const int32_t effect : {8, 9}) {
        // The logged line is the proof that an effect was reached. It must be there exactly once
        // for each id, so both a skipped effect and one put on twice would fail.
        EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(MapEffectUtility::kNoRowLine, effect)), 1) << effect;
    }
}

TEST_F(BattleFieldTest, AMonsterPutOutsideTheMapComesInsideAndNoCloserThanFiveToTheHero)
{
    SceneObject::Create("Tiles")->AddComponent<TilemapColliderGenerator>();
    // A 60 by 14 map runs from (-30, -7) to (30, 7), and the inner rectangle is one unit smaller
    // on each side.
    scene->SetMapRect(60, 14);
    Vector2 put(40, 1);
    scene->CheckAndFixPosition(put);
    EXPECT_EQ(put, Vector2(40, 1)) << "without a hero, nothing to keep away from";

    // The inner rectangle is (-29, -6) to (29, 6), and the hero stands in its middle.
    auto hero = MakeShared<PlayerUnit>();
    hero->Init(world.Create(Position2D({0, 0})), SceneObject::Create("hero")->transform(), 1);
    BattleSceneTestAccess::SetHero(*scene, hero);
    struct Case {
        Vector2 put;
        Vector2 least, most;
    };
    // Put at (40, 1), the monster comes in to between 29 - 6 = 23 and 28.5 across. Along y a push
    // of at least 5 from the hero meets the limit of 6 - 1 = 5, so y is 5 on every draw. The sign
    // of y is kept, giving -5 for the mirrored case.
    for (const Case& c : {
             // On the inner edges it stays.
             Case{{29, -6}, {29, -6}, {29, -6}},
             Case{{-29, 6}, {-29, 6}, {-29, 6}},
             // Brought in across x by a margin of up to 6, and pushed 5 to 15 away from the hero along y, but no
             // nearer than a unit to the edge.
             Case{{40, 1}, {23, 5}, {28.5F, 5}},
             Case{{-40, -1}, {-28.5F, -5}, {-23, -5}},
         }) {
        SCOPED_TRACE(testing::Message() << c.put.x << "," << c.put.y);
        // The margin and the push are random, so each case is drawn repeatedly, starting from the
        // original position each time.
        for (int32_t draw = 0; draw < 20; ++draw) {
            Vector2 pos = c.put;
            scene->CheckAndFixPosition(pos);
            EXPECT_GE(pos.x, c.least.x);
            EXPECT_LE(pos.x, c.most.x);
            EXPECT_GE(pos.y, c.least.y);
            EXPECT_LE(pos.y, c.most.y);
        }
    }
    // Takes the hero out of the scene before the fixture uninitialises the world that holds the
    // hero's entity.
    BattleSceneTestAccess::SetHero(*scene, nullptr);
}

TEST_F(BattleFieldTest, TheExperienceOnTheGroundFliesOnlyToALivingHeroInABattleThatRuns)
{
    auto hero = MakeShared<PlayerUnit>();
    hero->Init(world.Create(Position2D({0, 0})), SceneObject::Create("hero")->transform(), 1);
    // Attraction counts hundredths of a unit: the hero draws in what lies within 4.
    hero->AddProp(UnitPropTypeIndex::ATTRACT, 400);
    enum class Battle { Running, Paused, HeroDead, NoHero };
    // Running comes last on purpose: it succeeds only if the pause and the death of the earlier
    // rounds were truly undone by Resume and Revive.
    for (const Battle battle : {Battle::Paused, Battle::HeroDead, Battle::NoHero, Battle::Running}) {
        SCOPED_TRACE(static_cast<int32_t>(battle));
        BattleSceneTestAccess::SetHero(*scene, battle == Battle::NoHero ? nullptr : hero);
        if (battle == Battle::Paused) {
            scene->Pause();
        }
        if (battle == Battle::HeroDead) {
            static_cast<CharacterUnit&>(*hero).MarkDead();
        }
        // The item lies 3 units from the hero, within the reach of 400 / 100 = 4, so distance
        // never explains why it stays. A new one is made for each round, so no movement carries
        // over.
        const Entity exp = world.Create(Position2D({3, 0}), ItemAuth());
        Frames(1);
        EXPECT_EQ(world.Get<ItemAuth>(exp).move, battle == Battle::Running);
        EXPECT_EQ(world.Get<Position2D>(exp).Value != Vector2(3, 0), battle == Battle::Running);
        world.Destroy(exp);
        scene->Resume();
        if (battle == Battle::HeroDead) {
            hero->Revive();
        }
    }
    BattleSceneTestAccess::SetHero(*scene, nullptr);
}

TEST_F(BattleFieldTest, AnArenaHitTakesTheSkillsPvpDamageLessTheTargetsReduction)
{
    // 1000 attack at a tenth of its bonus, the least, deals 100 outside the arena. In it, (10000 + 5000 - 3000) / 10000
    // of that, and never less than a tenth of it.
    SkillPropComponent prop;
    // The skill's side of the sum lives on its own entity, and the target's reductions in a
    // property buffer on another.
    prop.atk = 1000;
    prop.pvp_damage = 5000;
    const Entity skill = world.Create(prop);
    struct Case {
        BattleArgs::Type type;
        float reduction, hurt;
    };
    // In the arena a reduction of 3000 gives 100 × 12000 / 10000 = 120. One of 20000 would make
    // the factor negative, (10000 + 5000 - 20000) / 10000 = -0.5, so the floor of a tenth applies
    // and 10 is dealt. Outside the arena neither value counts.
    for (const Case& c : {Case{BattleArgs::Type::Main, 3000, 100}, Case{BattleArgs::Type::Arena, 3000, 120},
                          Case{BattleArgs::Type::Arena, 20000, 10}}) {
        SCOPED_TRACE(c.reduction);
        auto args = MakeShared<BattleArgs>();
        args->type = c.type;
        // The damage rule is not handed the battle type as an argument; it depends on the args set
        // on the scene, so they must be in place before the call.
        scene->SetBattleArgs(args);
        Props props;
        props.Resize(static_cast<int32_t>(UnitPropTypeIndex::PROPT_MAX));
        // A general reduction of 20000 is twice the full 10000, which forces the bonus down to its
        // least, a tenth, and gives the base of 1000 × 0.1 = 100.
        props[static_cast<int32_t>(UnitPropTypeIndex::HURT_DOWN)] = {20000, true};
        props[static_cast<int32_t>(UnitPropTypeIndex::PVP_REDUCE)] = {c.reduction, true};
        EXPECT_FLOAT_EQ(DamageRule::CaculatHurt(world, skill, world.Create(props), 0, 1).hurt, c.hurt);
    }
}

} // namespace
} // namespace TansyGame
