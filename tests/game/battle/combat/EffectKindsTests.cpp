#include "engine/core/DelegateTarget.h"
#include "engine/scene/SceneObject.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/BuffUtility.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/combat/MapEffectUtility.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/units/JoystickUnitTarget.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/MissileUtility.h"
#include "game/units/skills/SkillAdapter.h"
#include "sprites/sheets/SpriteComponents.h"
#include "sprites/sheets/SpriteTweens.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <functional>
#include <vector>

namespace TansyGame {
namespace {

using namespace ECS;
using Index = UnitPropTypeIndex;
using Props = Engine::EntityBuffer<PropElementData>;
using Rook::Fix2D::PhysicsMass;
using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;

// Every effect reaches players and normal monsters (monster 11). Effects 1 to 7 change a property by 10 and by half of
// it: the attack, the critical chance, the critical damage, the damage bonus, the speed, the defence; 6 the hit points
// by 10 and a tenth of the most. Effect 8 changes the share of gold picked up by 100 and 5 %, 9 the attack by 100 and
// 5 %. Effect 10 gives passive 30; 11 makes its target cast skill 4501; 12 gives skill 4401 (group 44, two levels, of
// a follower's when the hero draws it) as a skill of the target's own and 13 the same with a B of 2, which gives
// nothing. Effects 14 to 17 act on skill group 42 (a damage of 20000): its damage by 500 and 10 %, 200 ms off its
// cool-down, its cool-downs a fifth shorter; 18 doubles the speed of
// missile 1 of group 43, and 19 names missile 2. Effect 20 freezes, 21 knocks back 2 units in 0.5 s, 22 hops half a
// unit in 0.4 s, 23 makes invulnerable, 24 narrows the hero's view to 40 %, 25 offers the hero a skill. Effect 26 gives
// passive 30 by the row of its second level; 27 makes group 42's cool-downs a ten-thousandth shorter, and 28 changes
// its missile's speed by nothing and 32 by the least; 29 grants group 46 from the skill pool; 30 hurts by 10 and a
// tenth of the attack; 31 heals a fifth of the most. Effect 33 gives buff 5, which stacks up to nine; 34 and 35
// change properties that the tables' ids 0 and 999 do not name. Effects 36 to 38 act as 14, 16 and 17 on groups 47
// and 48, which the hero does not hold at first; 39 doubles the speed of missile 1 of group 49, whose two levels
// both fire it.
// The battle's map effects: 1 to 3 give the hero passive row 31 (group 30), buff 5 and effect 9; 4 to 6 give the
// rival passive group 30, buff 5 and effect 9; 7 takes row 31 as the rival's group, which has none; 8 names no
// receiver, 9 a value of 0, and 10 the bosses of a time line that is not there. 11 and 12 hurt the hero and the
// rival by effect 30, whose damage comes from its giver.
const Testing::InlineTables kTables{
    {"SkillEffect",
     "id,target_type,type,value_1,value_2,value_3\n"
     "1,3,220,103,10,5000\n2,3,220,107,10,5000\n3,3,220,109,10,5000\n4,3,220,111,10,5000\n"
     "5,3,220,105,10,5000\n6,3,220,101,10,1000\n7,3,220,104,10,5000\n"
     "8,3,220,302,100,500\n9,3,220,103,100,500\n"
     "10,3,2,30,0,0\n11,3,4,4501,0,0\n12,3,5,4401,1,0\n13,3,5,4401,2,0\n"
     "14,3,9,42,500,1000\n15,3,10,42,-200,0\n16,3,11,42,2000,0\n17,3,12,43,1,20000\n"
     "18,3,12,43,2,20000\n"
     "20,3,100,0,0,0\n21,3,110,200,500,0\n22,3,111,50,400,0\n23,3,113,0,0,0\n"
     "24,3,7,40,0,0\n25,3,8,0,0,0\n26,3,2,31,0,0\n27,3,11,42,1,0\n28,3,12,43,1,0\n29,3,5,4601,0,0\n"
     "30,3,210,10,1000,0\n31,3,200,2000,0,0\n32,3,12,43,1,1\n33,3,1,5,0,0\n34,3,220,0,10,5000\n"
     "35,3,220,999,10,5000\n36,3,9,47,500,1000\n37,3,11,47,2000,0\n38,3,12,48,1,20000\n39,3,12,49,1,20000"},
    {"SkillBuff", "id,refresh_type,refresh_num,life_time,target_type\n5,2,9,0,3"},
    {"MapsEffect",
     "id,type,value_1\n1,1,31\n2,2,5\n3,3,9\n4,8,30\n5,9,5\n6,10,9\n7,8,31\n8,11,30\n9,2,0\n10,4,30\n11,3,30\n"
     "12,10,30"},
    {"Monster", "id,type\n11,0"},
    {"Skill", "id,group_id,lv,next_id,skill_type,skill_para,cool_down,damage_fix,minor_role\n"
              "4201,42,1,0,0,,1000,20000,0\n4301,43,1,0,2,1 1 0,1000 0 0,10000,0\n"
              "4401,44,1,4402,0,,1000,0,201\n4402,44,2,0,0,,1000,0,201\n4501,45,1,0,0,,1000,0,0\n"
              "4601,46,1,0,0,,1000,0,0\n4701,47,1,0,0,,1000,20000,0\n4801,48,1,0,2,1 1 0,1000 0 0,10000,0\n"
              "4901,49,1,4902,2,1 1 0,1000 0 0,10000,0\n4902,49,2,0,2,1 1 0,1000 0 0,10000,0"},
    {"SkillMissile", "id,missile_speed,missile_long,missile_life,damage\n1,1000,2000,1,10000"},
    {"SkillPassive", "id,group_id,lv,next_id\n30,30,1,31\n31,30,2,0"},
};

/// A battle whose hero is a unit of the scene, with skill groups 42, 43 and 46, an attack and a share of gold picked up
/// of 1000 each, a damage bonus of 30 % and a care of 10 %, and plain monsters that carry only their entity's figures.
class EffectKindsTest : public Testing::KitTest, public Engine::EventTarget {
protected:
    EffectKindsTest()
    {
        Testing::LoadTables(kTables);
        game.Init();
        MissileUtility::SetBodySource(
            [this](const DBConfig::SkillMissile&, Vector2 pos, Vector2) { return world.Create(Position2D(pos)); });
        scene = BattleScene::Create();
        BattleSceneTestAccess::MakeUnits(*scene);
        hero = Engine::MakeShared<PlayerUnit>();
        hero->Init(world.Create(PlayerAuth{}, Position2D({0, 0}), PhysicsVelocity(),
                                HealthComponent(1000, 1000, false, false, false), Figures()),
                   Engine::SceneObject::Create("hero")->transform(), 0);
        scene->AddUnit(hero);
        BattleSceneTestAccess::SetHero(*scene, hero);
        // Steered, as the hero of a battle is, and so able to move.
        hero->ResetBaseProp(Index::SPEED, 300);
        hero->BindJoystickTarget(Engine::SceneObject::Create("stick")->AddComponent<JoystickUnitTarget>());
        hero->ResetBaseProp(Index::ATK, 1000);
        hero->ResetBaseProp(Index::GOLD_GOT, 1000);
        hero->ResetBaseProp(Index::HURT_UP, 3000);
        hero->ResetBaseProp(Index::RECOVERY_CARE, 1000);
        for (const int32_t group : {42, 43, 46}) {
            hero->AddActiveSkill(group, true, 1, true);
        }
    }
    void TearDown() override
    {
        BattleSceneTestAccess::SetHero(*scene, nullptr);
        hero->UnInit();
        MissileUtility::SetBodySource(nullptr);
        game.UnInit();
        KitTest::TearDown();
    }

    /// The figures of a monster's elements: attack 100, critical chance 200, critical damage 300, damage bonus 400,
    /// speed 4, defence 50.
    static Props Figures()
    {
        Props props;
        props.Resize(static_cast<int32_t>(Index::PROPT_MAX));
        for (const auto& [index, value] : {std::pair{Index::ATK, 100.0f},
                                           {Index::CRIT, 200.0f},
                                           {Index::CRIT_HURT, 300.0f},
                                           {Index::HURT_UP, 400.0f},
                                           {Index::SPEED, 4.0f},
                                           {Index::DEF, 50.0f}}) {
            props[static_cast<int32_t>(index)] = {value, true};
        }
        return props;
    }
    /// A normal monster of attack 100, speed 3 and 500 of 1000 hit points, pushed with an inverse mass of 0.5.
    Entity Monster()
    {
        const Entity monster =
            world.Create(MonsterComponent{.monsterId = 11}, Position2D({2, 3}), Figures(),
                         HealthComponent(1000, 500, false, false, false), SkillPropComponent{.atk = 100},
                         SpeedComponent{3}, StopMoveComponent{}, FaceDirComponent{}, PhysicsMass{.InverseMass = 0.5f});
        world.Add(monster, SSR::SpriteSheetScale{{1, 1, 1, 0.3f}});
        return monster;
    }
    float SkillFigure(int32_t group, float (SkillAdapter::*figure)() const) const
    {
        const Shared<SkillAdapter> skill = hero->GetSkillWithGroup(group);
        return skill ? ((*skill).*figure)() : -1;
    }
    float Level(int32_t group) const
    {
        const Shared<ISkill> skill = hero->TryGetExistSkill(group);
        return skill ? static_cast<float>(skill->level()) : 0;
    }

    GameWorld& game = GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    Ref<BattleScene> scene;
    Shared<PlayerUnit> hero;
};

TEST_F(EffectKindsTest, EachKindChangesWhatItNamesByItsCountAndItsEndTakesBackOnlyWhatLasts)
{
    const auto prop = [](float SkillPropComponent::* field) {
        return [field](Engine::EntityWorld& w, Entity e) { return w.Get<SkillPropComponent>(e).*field; };
    };
    using Read = std::function<float(Engine::EntityWorld&, Entity)>;
    using Step = std::function<void(Entity)>;
    struct Case {
        const char* what;
        int32_t effect;
        int32_t count;
        bool onHero;
        Read read;
        float given;
        float ended;
        /// Before it is given, and between its coming and its end.
        Step first = {};
        Step meanwhile = {};
    };
    const Read speed = [](Engine::EntityWorld& w, Entity e) { return w.Get<SpeedComponent>(e).value; };
    const Read hp = [](Engine::EntityWorld& w, Entity e) { return w.Get<HealthComponent>(e).hp; };
    const Read hpAndEnd = [&](Engine::EntityWorld& w, Entity e) {
        const LifeAuth* life = w.Find<LifeAuth>(e);
        return hp(w, e) + (life && life->deadCountDown && life->lifeTime == 0 ? 1000.0f : 0.0f);
    };
    const Read all = [&](Engine::EntityWorld& w, Entity e) {
        const SkillPropComponent& p = w.Get<SkillPropComponent>(e);
        return p.atk + p.critValue + p.crithurt + p.hurtUp + speed(w, e) + hp(w, e);
    };
    const auto figure = [this](Index index) { return [this, index](auto&, Entity) { return hero->GetProp(index); }; };
    const auto skill = [this](int32_t group, float (SkillAdapter::*f)() const) {
        return [this, group, f](auto&, Entity) { return SkillFigure(group, f); };
    };
    const auto level = [this](int32_t group) { return [this, group](auto&, Entity) { return Level(group); }; };
    const Shared<SkillAdapter> group42 = hero->GetSkillWithGroup(42);
    ASSERT_TRUE(group42 && hero->GetSkillWithGroup(43));
    for (const Case& c : {
             // A plain monster's own figures: twice 10 and twice half of its element.
             Case{"the attack", 1, 2, false, prop(&SkillPropComponent::atk), 100 + 120, 100},
             Case{"the critical chance", 2, 2, false, prop(&SkillPropComponent::critValue), 220, 0},
             Case{"the critical damage", 3, 2, false, prop(&SkillPropComponent::crithurt), 320, 0},
             Case{"the damage bonus", 4, 2, false, prop(&SkillPropComponent::hurtUp), 420, 0},
             Case{"the speed", 5, 2, false, speed, 3 + 24, 3},
             Case{"the hit points, by a share of the most", 6, 2, false, hp, 500 + 220, 500},
             Case{"the defence, which such a monster lacks", 7, 2, false, all, 603, 603},
             Case{"the attack of an element that does not count", 1, 2, false, all, 603, 603,
                  [this](Entity e) { world.Edit<Props>(e)[static_cast<int32_t>(Index::ATK)].valid = false; }},
             Case{"a property of id 0", 34, 2, false, all, 603, 603},
             Case{"a property of an id that names none", 35, 2, false, all, 603, 603},
             Case{"a property of an id that names none, on the hero", 35, 2, true, figure(Index::ATK), 1000, 1000},
             // The hero's figures, on its bases of 1000: a special one keeps its value at the end.
             Case{"the hero's attack", 9, 2, true, figure(Index::ATK), 1000 + 2 * 150, 1000},
             Case{"the hero's gold picked up", 8, 1, true, figure(Index::GOLD_GOT), 1150, 1100},
             // Skills of the hero's own.
             Case{"a passive, a level each time", 10, 2, true, level(30), 2, 0},
             Case{"a passive named by a later level's row", 26, 1, true, level(30), 1, 0},
             Case{"a skill to cast, once", 11, 3, true,
                  [this](auto&, Entity) {
                      Shared<SkillAdapter> cast;
                      return hero->holdSkills().TryGet(45, cast) ? static_cast<float>(cast->level()) : 0;
                  },
                  1, 1},
             Case{"a skill of its own, a level each time", 12, 2, true, level(44), 2, 0},
             Case{"a skill for no one", 13, 2, true, level(44), 0, 0},
             Case{"a skill's damage", 14, 2, true, [&](auto&, Entity) { return group42->GetProp(Index::SKILL_DAMAGE); },
                  20000 + 1000 + 4000, 20000},
             Case{"a skill's damage on a monster, which holds no skills", 14, 2, false, all, 603, 603},
             Case{"a missile's speed on a monster", 17, 1, false, all, 603, 603},
             Case{"what is left of a cool-down, also at its end", 15, 2, true, skill(42, &SkillAdapter::coolTime), 0.6f,
                  0.2f},
             Case{"every cool-down", 16, 2, true, skill(42, &SkillAdapter::coolDown), 0.6f, 1},
             Case{"every cool-down, by the least", 27, 1, true, skill(42, &SkillAdapter::coolDown), 0.9999f, 1},
             Case{"its missile's speed", 17, 1, true, skill(43, &SkillAdapter::missileSpeed), 20, 10},
             Case{"another missile's speed", 18, 1, true, skill(43, &SkillAdapter::missileSpeed), 10, 10},
             Case{"its missile's speed by nothing", 28, 1, true, skill(43, &SkillAdapter::missileSpeed), 10, 10},
             Case{"its missile's speed by the least", 32, 1, true, skill(43, &SkillAdapter::missileSpeed), 0.001f, 10},
             // The pool is no part of this battle: only the end of its grant shows, and takes the group away.
             Case{"a skill of the pool", 29, 1, true, level(46), 1, 0},
             // From the hero: twice 10 and twice a tenth of its 1000, and 30 % more; healed by its care as well.
             Case{"hurt by the hero", 30, 2, false, hp, 500 - 286, 500 - 286},
             Case{"hurt by the hero while invulnerable", 30, 2, false, hp, 500, 500,
                  [this](Entity e) { world.Edit<HealthComponent>(e).ignorHurt = true; }},
             // Its hit points left, and a thousand more once it is ended.
             Case{"hurt to nothing, and so ended", 30, 2, false, hpAndEnd, 1000, 1000,
                  [this](Entity e) { world.Edit<HealthComponent>(e).hp = 286; }},
             Case{"hurt to a point, and so left standing", 30, 2, false, hpAndEnd, 1, 1,
                  [this](Entity e) { world.Edit<HealthComponent>(e).hp = 287; }},
             Case{"healed by its own care", 31, 1, true, hp, 800, 800,
                  [this](Entity e) { world.Edit<HealthComponent>(e).hp = 500; }},
             Case{"a buff, once for each count, and not taken back", 33, 2, false,
                  [](auto&, Entity e) { return static_cast<float>(BuffUtility::GetCountBuff(e, 5)); }, 2, 2},
             // What is done to a monster's body.
             Case{"frozen", 20, 1, false,
                  [](Engine::EntityWorld& w, Entity e) {
                      const bool facing = w.Get<FaceDirComponent>(e).CheckLockState(FaceDirComponent::LockByIce);
                      return (facing ? 100.0f : 0.0f) + (w.Get<StopMoveComponent>(e).value ? 10.0f : 0.0f) +
                             w.Get<PhysicsMass>(e).InverseMass;
                  },
                  110, 0.5f},
             // A facing locked by its own rule keeps its bits; the monster is still stopped and pinned.
             Case{"frozen with its facing locked", 20, 1, false,
                  [](Engine::EntityWorld& w, Entity e) {
                      const bool facing = w.Get<FaceDirComponent>(e).CheckLockState(FaceDirComponent::LockByIce);
                      return (facing ? 100.0f : 0.0f) + (w.Get<StopMoveComponent>(e).value ? 10.0f : 0.0f) +
                             w.Get<PhysicsMass>(e).InverseMass;
                  },
                  10, 0.5f,
                  [this](Entity e) { world.Edit<FaceDirComponent>(e).SetLockState(FaceDirComponent::Lock, true); }},
             // The hero, stopped as it casts, is no monster to freeze.
             Case{"the hero, which freezing leaves alone", 20, 1, true,
                  [](Engine::EntityWorld& w, Entity e) { return w.Get<StopMoveComponent>(e).value ? 1.0f : 0.0f; }, 0,
                  0, [this](Entity e) { world.Add(e, StopMoveComponent{}); }},
             // Once the knock-back system has spent it, its end brings no other.
             Case{"knocked back, at its own speed and more", 21, 1, false,
                  [](Engine::EntityWorld& w, Entity e) {
                      const HitBackComponent* back = w.Find<HitBackComponent>(e);
                      return back ? back->speed * 10 + back->time : 0;
                  },
                  70.5f, 70, {}, [this](Entity e) { world.Edit<HitBackComponent>(e).time = 0; }},
             Case{"invulnerable", 23, 1, false,
                  [](Engine::EntityWorld& w, Entity e) { return w.Get<HealthComponent>(e).ignorHurt ? 1.0f : 0.0f; }, 1,
                  0},
         }) {
        SCOPED_TRACE(c.what);
        // From the one unit to the other.
        const Entity target = c.onHero ? hero->entity() : Monster();
        const Entity host = c.onHero ? Monster() : hero->entity();
        group42->RestCd();
        group42->StartCoolDown();
        if (c.first) {
            c.first(target);
        }
        EffectUtility::DoEffect(host, target, c.effect, Entity{}, false, c.count);
        EXPECT_FLOAT_EQ(c.read(world, target), c.given);
        if (c.meanwhile) {
            c.meanwhile(target);
        }
        EffectUtility::DoEffect(host, target, c.effect, Entity{}, true, c.count);
        EXPECT_FLOAT_EQ(c.read(world, target), c.ended);
    }
}

TEST_F(EffectKindsTest, AnEffectOnASkillNotYetHeldComesWithItByItsCountUnlessItEndedBefore)
{
    struct Case {
        const char* what;
        int32_t effect;
        int32_t group;
        std::function<float(SkillAdapter&)> read;
        float given;
        float plain;
    };
    for (const Case& c : {
             Case{"its damage", 36, 47, [](SkillAdapter& s) { return s.GetProp(Index::SKILL_DAMAGE); },
                  20000 + 1000 + 4000, 20000},
             Case{"every cool-down", 37, 47, [](SkillAdapter& s) { return s.coolDown(); }, 0.6f, 1},
             Case{"its missile's speed", 38, 48, [](SkillAdapter& s) { return s.missileSpeed(); }, 40, 10},
         }) {
        SCOPED_TRACE(c.what);
        for (const bool endedBefore : {false, true}) {
            SCOPED_TRACE(endedBefore ? "ended before the skill came" : "lasting");
            EffectUtility::DoEffect(hero->entity(), hero->entity(), c.effect, Entity{}, false, 1);
            EffectUtility::DoEffect(hero->entity(), hero->entity(), c.effect, Entity{}, false, 1);
            if (endedBefore) {
                EffectUtility::DoEffect(hero->entity(), hero->entity(), c.effect, Entity{}, true, 1);
            }
            const Shared<SkillAdapter> skill = hero->AddActiveSkill(c.group, true, 1, true);
            ASSERT_TRUE(skill);
            EXPECT_FLOAT_EQ(c.read(*skill), endedBefore ? c.plain : c.given);
            EXPECT_FALSE(hero->delaySkillEffects().ContainsKey(c.group));
            hero->DelSkill(c.group, true);
        }
    }
}

TEST_F(EffectKindsTest, AMissilesSpeedChangeLastsThroughALevelThatFiresTheSameMissile)
{
    const Shared<SkillAdapter> skill = hero->AddActiveSkill(49, true, 1, true);
    ASSERT_TRUE(skill);
    EffectUtility::DoEffect(hero->entity(), hero->entity(), 39, Entity{}, false, 1);
    EXPECT_FLOAT_EQ(skill->missileSpeed(), 20);
    hero->AddActiveSkill(49, true, 1, true);
    EXPECT_EQ(skill->level(), 2);
    EXPECT_FLOAT_EQ(skill->missileSpeed(), 20);
}

TEST_F(EffectKindsTest, EachMapEffectReachesTheHeroOrTheRivalItNames)
{
    const auto rival = Engine::MakeShared<PlayerUnit>();
    rival->Init(world.Create(PlayerAuth{}, Position2D({4, 0}), PhysicsVelocity(),
                             HealthComponent(1000, 1000, false, false, false), Figures()),
                Engine::SceneObject::Create("rival")->transform(), 0);
    scene->AddUnit(rival);
    rival->ResetBaseProp(Index::ATK, 1000);
    struct Look {
        float passive;
        int32_t buffs;
        float attack;
        bool operator==(const Look&) const = default;
    };
    const auto look = [](const Shared<PlayerUnit>& unit) {
        const Shared<ISkill> passive = unit->TryGetExistSkill(30);
        return Look{passive ? static_cast<float>(passive->level()) : 0, BuffUtility::GetCountBuff(unit->entity(), 5),
                    unit->GetProp(Index::ATK)};
    };
    const Look untouched{0, 0, 1000};
    struct Case {
        const char* what;
        int32_t row;
        bool withHero;
        bool withRival;
        Look hero;
        Look rival;
    };
    for (const Case& c : {
             Case{"the hero's passive, by the group of its row", 1, true, true, {1, 0, 1000}, untouched},
             Case{"the hero's buff", 2, true, true, {0, 1, 1000}, untouched},
             Case{"the hero's effect", 3, true, true, {0, 0, 1150}, untouched},
             Case{"the rival's passive, by its group", 4, true, true, untouched, {1, 0, 1000}},
             Case{"the rival's buff", 5, true, true, untouched, {0, 1, 1000}},
             Case{"the rival's effect", 6, true, true, untouched, {0, 0, 1150}},
             Case{"the rival's passive of a group that has none", 7, true, true, untouched, untouched},
             Case{"no receiver", 8, true, true, untouched, untouched},
             Case{"a value of 0", 9, true, true, untouched, untouched},
             Case{"the bosses without a time line", 10, true, true, untouched, untouched},
             Case{"the hero's passive without a hero", 1, false, true, untouched, untouched},
             Case{"the hero's buff without a hero", 2, false, true, untouched, untouched},
             Case{"the hero's effect without a hero", 3, false, true, untouched, untouched},
             Case{"the rival's passive without a rival", 4, true, false, untouched, untouched},
             Case{"the rival's buff without a rival", 5, true, false, untouched, untouched},
             Case{"the rival's effect without a rival", 6, true, false, untouched, untouched},
         }) {
        SCOPED_TRACE(c.what);
        BattleSceneTestAccess::SetHero(*scene, c.withHero ? hero : nullptr);
        BattleSceneTestAccess::SetRival(*scene, c.withRival ? rival : nullptr);
        MapEffectUtility::AddMapEffect(c.row);
        EXPECT_EQ(look(hero), c.hero);
        EXPECT_EQ(look(rival), c.rival);
        if (c.rival.buffs > 0) {
            const auto& buffs = world.Get<Engine::EntityBuffer<BuffsComponent>>(rival->entity());
            EXPECT_EQ(world.Get<BuffHostComponent>(buffs[0].entity).host, rival->entity()) << "its own giver";
        }
        if (c.hero.buffs > 0) {
            const auto& buffs = world.Get<Engine::EntityBuffer<BuffsComponent>>(hero->entity());
            EXPECT_EQ(world.Get<BuffHostComponent>(buffs[0].entity).host, Entity{}) << "no giver";
        }
        // Back as it was for the next row.
        for (const Shared<PlayerUnit>& unit : {hero, rival}) {
            unit->DelSkill(30, true);
            while (BuffUtility::CheckExistBuff(unit->entity(), 5)) {
                BuffUtility::DeleteBuff(unit->entity(), 5);
            }
            if (look(unit).attack != untouched.attack) {
                EffectUtility::DoEffect(Entity{}, unit->entity(), 9, Entity{}, true, 1);
            }
        }
    }

    // The hero's effect has no giver, and so hurts nothing; the rival's is its own: 10 and a tenth of its 1000.
    BattleSceneTestAccess::SetHero(*scene, hero);
    BattleSceneTestAccess::SetRival(*scene, rival);
    MapEffectUtility::AddMapEffect(11);
    MapEffectUtility::AddMapEffect(12);
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(hero->entity()).hp, 1000);
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(rival->entity()).hp, 1000 - 110);
    BattleSceneTestAccess::SetRival(*scene, nullptr);
    rival->UnInit();
}

TEST_F(EffectKindsTest, AnEffectOnASkillNotYetHeldComesByItsCountWithTheSkillTheHeroIsHandedToCast)
{
    EffectUtility::DoEffect(hero->entity(), hero->entity(), 36, Entity{}, false, 1);
    EffectUtility::DoEffect(hero->entity(), hero->entity(), 36, Entity{}, false, 1);
    const Shared<SkillAdapter> held = hero->GetOrAddSkillWithNoTick(4701);
    ASSERT_TRUE(held);
    EXPECT_FLOAT_EQ(held->GetProp(Index::SKILL_DAMAGE), 20000 + 1000 + 4000);
    EXPECT_FALSE(hero->delaySkillEffects().ContainsKey(47));
}

TEST_F(EffectKindsTest, AnEffectTakenByAHeldSkillIsNotGivenAgainWhenTheSkillComesBack)
{
    EffectUtility::DoEffect(hero->entity(), hero->entity(), 14, Entity{}, false, 1);
    EXPECT_FLOAT_EQ(hero->GetSkillWithGroup(42)->GetProp(Index::SKILL_DAMAGE), 20000 + 500 + 2000);
    hero->DelSkill(42, true);
    const Shared<SkillAdapter> again = hero->AddActiveSkill(42, true, 1, true);
    ASSERT_TRUE(again);
    EXPECT_FLOAT_EQ(again->GetProp(Index::SKILL_DAMAGE), 20000);
}

TEST_F(EffectKindsTest, AHopLiftsTheSpriteOffItsShadowAndBackInTwoHalvesOfItsTime)
{
    const Entity monster = Monster();
    EffectUtility::DoEffect(monster, monster, 22, Entity{}, false, 1);
    world.commands().Playback(world);
    ASSERT_TRUE(world.Has<SSR::TweenDistanceWithShadow>(monster));
    const SSR::TweenDistanceWithShadow hop = world.Get<SSR::TweenDistanceWithShadow>(monster);
    EXPECT_FLOAT_EQ(hop.from, 0.3f) << "from where the sprite stands";
    EXPECT_FLOAT_EQ(hop.to, 0.5f);
    EXPECT_FLOAT_EQ(hop.back, 0.3f);
    EXPECT_FLOAT_EQ(hop.duration, 0.2f);
    EXPECT_EQ(hop.times, 2);
    EXPECT_TRUE(hop.pingPong);
    // A hop in the middle of one comes back to where the first began.
    world.Edit<SSR::SpriteSheetScale>(monster).value.w = 0.45f;
    EffectUtility::DoEffect(monster, monster, 22, Entity{}, true, 1);
    world.commands().Playback(world);
    EXPECT_FLOAT_EQ(world.Get<SSR::TweenDistanceWithShadow>(monster).from, 0.3f);
}

TEST_F(EffectKindsTest, AnEffectOnTheBattleNarrowsTheHerosViewUntilItEndsAndOffersASkillOnlyAsItComes)
{
    const Ref<BattleUIOpt> display = BattleUIOpt::sharedInstance();
    struct View {
        float size;
        bool back;
        bool shown;
        bool operator==(const View&) const = default;
    };
    std::vector<View> views;
    display->onPlayerViewChanged.Add(this,
                                     [&](float size, bool back, bool shown) { views.push_back({size, back, shown}); });
    int32_t offers = 0;
    Sig().Battle.LevelUp.Add(this, [&] { ++offers; });
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "ended" : "given");
        EffectUtility::DoEffect(hero->entity(), hero->entity(), 24, Entity{}, remove, 1);
        EffectUtility::DoEffect(hero->entity(), hero->entity(), 25, Entity{}, remove, 1);
        EXPECT_EQ(views.back(), (View{0.4f, remove, true}));
        EXPECT_EQ(offers, 1) << "as it comes, and not again at its end";
    }
    EXPECT_EQ(views.size(), 2U);
    display->onPlayerViewChanged.RemoveAll(this);
    Sig().Battle.LevelUp.RemoveAll(this);
}

} // namespace
} // namespace TansyGame
