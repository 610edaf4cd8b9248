/*
 * Feeds PhysicsEventManager contacts made by hand and reads the outcome from components, contact
 * counts and battle events. OnPhysicsEvent queues a touch, Update deals what is queued, and Tick
 * deals lasting contacts again after their cool-down; a leave ends its contact at once. In a hit
 * the victim comes first and the striker second, except between two monsters, where a random draw
 * picks the striker. The fixture seeds the shared random generator for that reason, and starts the
 * shared GameWorld before the manager.
 */
#include "game/battle/physics/PhysicsEventManager.h"

#include "engine/core/DelegateTarget.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tools/RandomHelper.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

using Engine::EntityBuffer;
using Rook::Fix2D::Position2D;
using namespace ECS;

// Members are made in the order they are declared, so the manager already holds its reference to
// the world when the constructor body starts the game and then the manager.
struct PhysicsEventManagerTest : Testing::KitTest {
    PhysicsEventManagerTest()
    {
        game.Init();
        events.Init();
        // The generator is shared by the whole process. A fixed seed keeps the draws of one test
        // independent of the tests that ran before it.
        RandomHelper::random() = XorShiftRandom(12345);
    }
    // The world is a service of the run, so it is let go before the run stops.
    void TearDown() override
    {
        // The reverse of the order in the constructor: the manager lets go while the world it
        // refers to is still up.
        events.UnInit();
        game.UnInit();
        Testing::KitTest::TearDown();
    }

    // A unit with properties only: no health, camp or layer, so it suits direct calls of
    // CaculatHurt but not contacts. Properties sit in a buffer indexed by their type, which is why
    // it is sized before any are set.
    Entity Target(std::initializer_list<std::pair<UnitPropTypeIndex, float>> values)
    {
        EntityBuffer<PropElementData> props;
        props.Resize(200);
        for (const auto& [type, value] : values) {
            props[static_cast<int32_t>(type)] = {value, true};
        }
        return world.Create(props);
    }

    /// A monster whose blow deals `atk`, less `share` of its victim's most hit points when that is negative.
    Entity Monster(int32_t camp, float hp, float atk, float share = 0)
    {
        // The properties stay unset, so the monster has no defence and a blow lands at its full
        // value. The cool-down of 0.5 is the time between two deals of a lasting contact.
        EntityBuffer<PropElementData> props;
        props.Resize(200);
        SkillPropComponent prop;
        prop.atk = atk;
        prop.damagePre = share;
        return world.Create(Layer_Tag_Monster{}, Unit_CampType{camp}, Position2D({0, 0}),
                            HealthComponent(hp, hp, false, false, false), prop, props, DamageCoolDownComponent{0.5f});
    }

    // A hero has no attack of its own here and so can only be the victim. Its camp is 1, the same
    // as that of the friendly monsters and of the shots from Projectile.
    Entity Hero(float hp)
    {
        EntityBuffer<PropElementData> props;
        props.Resize(200);
        return world.Create(Layer_Tag_Player{}, Unit_CampType{1}, Position2D({0, 0}),
                            HealthComponent(hp, hp, false, false, false), props);
    }

    /// A shot of the hero's camp that hits for 10, through `distory` targets.
    Entity Projectile(int32_t distory)
    {
        // With these factors the attack goes through unscaled: 10 off a target without defence.
        // The skill has no id, so a test about skill effects or passives must set one.
        SkillComponent skill;
        skill.distory = distory;
        skill.hurt = 1;
        skill.hurtFix = 10000;
        SkillPropComponent prop;
        prop.atk = 10;
        return world.Create(Layer_Tag_Projectiles{}, Unit_CampType{1}, Position2D({0, 0}), skill, prop);
    }

    GameWorld& game = GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    PhysicsEventManager events{world};
};

// In the first case the share gives 0.01 x 2000 = 20 and the attack (500 - 100) x 1.5 = 600. The
// bonuses of 2000 and 1500 less the defences of 500 and 300 leave 2700. The race bonus of 800
// against a defence of 1000 counts as 0, not -200. So 600 x 1.27 + 20 = 782.
TEST_F(PhysicsEventManagerTest, TheDamageRuleAddsBonusesCritsAndAShareOfMaxHp)
{
    using T = UnitPropTypeIndex;
    SkillPropComponent prop;
    prop.atk = 500;
    prop.hurtUp = 2000;
    prop.damagePre = 0.01f;
    prop.monster_elite_hurt = 1500;
    prop.race_insect_hurt = 800;
    const Entity skill = world.Create(prop);
    const Entity elite = Target({{T::DEF, 100}, {T::HURT_DOWN, 500}, {T::TYPE_DEF, 300}, {T::RACE_TYPE_DEF, 1000}});
    world.Add(elite, MonsterComponent{});
    world.Add(elite, MonsterTypeComponent{1});
    world.Add(elite, MonsterRaceComponent{3});
    // 0.01 x 2000 + (500 - 100) x 1.5 x (1200 + 1500 + 0 + 10000) / 10000
    auto hurt = PhysicsEventManager::CaculatHurt(world, skill, Entity{}, elite, 2000, 1.5f);
    EXPECT_FLOAT_EQ(hurt.hurt, 782);
    EXPECT_FALSE(hurt.crit);

    // A sure critical test; the hit is critical only above the target's resistance.
    SkillPropComponent crit;
    // A critValue of 10000 passes the test whatever is drawn, so what decides below is crithurt
    // against the target's resistance alone: 5000 - 1000 = 4000 adds 0.4 to the factor.
    crit.atk = 100;
    crit.critValue = 10000;
    crit.crithurt = 5000;
    const Entity critSkill = world.Create(crit);
    const Entity tough = Target({{T::DEF, 200}, {T::CRIT_HURT_DEF, 1000}});
    hurt = PhysicsEventManager::CaculatHurt(world, critSkill, Entity{}, tough, 0, 10);
    EXPECT_FLOAT_EQ(hurt.hurt, 14); // attack floors at 1; 1.4 x 1 x 10
    EXPECT_TRUE(hurt.crit);
    // One value below the resistance of 1000 and one equal to it: the comparison is strict, and
    // both fall back to the plain hurt of 1 x 10.
    for (const float crithurt : {500.0f, 1000.0f}) {
        SCOPED_TRACE(crithurt);
        world.Edit<SkillPropComponent>(critSkill).crithurt = crithurt;
        hurt = PhysicsEventManager::CaculatHurt(world, critSkill, Entity{}, tough, 0, 10);
        EXPECT_FLOAT_EQ(hurt.hurt, 10);
        EXPECT_FALSE(hurt.crit) << "no more than the resistance";
    }

    // The bonus never falls below a tenth; pvp values count for nothing outside the arena.
    SkillPropComponent weak;
    weak.atk = 1000;
    weak.pvp_damage = 5000;
    const Entity weakSkill = world.Create(weak);
    // A reduction of 20000 would take the factor to 1 - 2 = -1; the floor of 0.1 makes it 1000 x
    // 0.1 = 100.
    const Entity armoured = Target({{T::HURT_DOWN, 20000}, {T::PVP_REDUCE, 3000}});
    EXPECT_FLOAT_EQ(PhysicsEventManager::CaculatHurt(world, weakSkill, Entity{}, armoured, 0, 1).hurt, 100);

    // Without properties nothing is dealt and nothing is drawn.
    const uint32_t state = RandomHelper::random().state();
    // The new monster has no property buffer. Even the share of its 2000 hit points is not dealt,
    // and the unchanged generator state shows that the call returns before its random draw, so
    // later draws keep their sequence.
    hurt = PhysicsEventManager::CaculatHurt(world, skill, Entity{}, world.Create(MonsterComponent{}), 2000, 1);
    EXPECT_EQ(hurt.hurt, 0);
    EXPECT_EQ(RandomHelper::random().state(), state);
}

TEST_F(PhysicsEventManagerTest, AFloodKeepsTheNewestThousandAndAFrameDealsAtMostAThousand)
{
    // A real hit first and last, and contacts of entities long gone between them: the first is the one given up.
    const Entity first = Monster(2, 100, 1);
    const Entity last = Monster(2, 100, 1);
    events.OnPhysicsEvent({first, Projectile(1), {}}, PhysicsEventState::OnceTrigger);
    // With the first hit these make 1000 events, so the one queued after them is the 1001st and
    // pushes out the oldest. Each pair is different, so the count does not hinge on how repeated
    // pairs are treated.
    for (int32_t i = 0; i < 999; ++i) {
        events.OnPhysicsEvent({Entity{1000 + i, 1}, Entity{i + 1, 1}, {}}, PhysicsEventState::TriggerEnter);
    }
    events.OnPhysicsEvent({last, Projectile(1), {}}, PhysicsEventState::OnceTrigger);
    EXPECT_EQ(events.eventCount(), 1000);
    events.Update();
    // A single Update works through all 1000, including the contacts whose entities cannot be
    // found, and still reaches the real hit at the end.
    EXPECT_EQ(events.eventCount(), 0);
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(first).hp, 100);
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(last).hp, 90);
}

// Bonuses count in ten-thousandths, so with an attack of 10000 each point of bonus adds one point
// of hurt. That makes the expected numbers plain sums: type 0 and race 1 give 10000 + 1000 + (100
// - 50) = 11050.
TEST_F(PhysicsEventManagerTest, EachRaceAndKindOfMonsterTakesItsOwnBonus)
{
    using T = UnitPropTypeIndex;
    SkillPropComponent prop;
    prop.atk = 10000;
    prop.monster_normal_hurt = 1000;
    prop.monster_elite_hurt = 2000;
    prop.monster_master_hurt = 3000;
    prop.race_human_hurt = 100;
    prop.race_corpse_hurt = 200;
    prop.race_insect_hurt = 300;
    prop.race_animal_hurt = 400;
    prop.race_ghost_hurt = 500;
    prop.race_machinery_hurt = 600;
    const Entity skill = world.Create(prop);
    struct Case {
        int32_t type, race;
        float hurt;
    };
    // The attack is 10000, so the hurt is 10000 plus both bonuses; the race's defence of 50 comes off its bonus.
    const Case cases[] = {{0, 1, 11050}, {1, 2, 12150}, {2, 3, 13250}, {3, 4, 13350}, {4, 5, 10450},
                          {5, 6, 10550}, {0, 0, 11000}, {0, 7, 11000}, {-1, 1, 10050}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", race " << c.race);
        const Entity monster = Target({{T::RACE_TYPE_DEF, 50}});
        world.Add(monster, MonsterComponent{});
        world.Add(monster, MonsterTypeComponent{c.type});
        world.Add(monster, MonsterRaceComponent{c.race});
        EXPECT_FLOAT_EQ(PhysicsEventManager::CaculatHurt(world, skill, Entity{}, monster, 0, 1).hurt, c.hurt);
    }
}

TEST_F(PhysicsEventManagerTest, AProtectedHeroIsNotHurtByTouchAndTheContactEnds)
{
    const Entity hero = Hero(100);
    // The time left is what protects, not the presence of the component: further down it is set to
    // 0 with the component still in place, and the hero can be hurt.
    world.Add(hero, ProtectedComponent{1});
    const Entity monster = Monster(2, 100, 30);
    events.OnPhysicsEvent({hero, monster, {}}, PhysicsEventState::CollisionEnter);
    events.Update();
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(hero).hp, 100);
    // The contact is not kept, so a hero who stays in touch is not hurt when the protection ends.
    // It takes a new enter.
    EXPECT_EQ(events.tickEventCount(), 0);

    // Once the protection has run out, the next touch hurts and lasts.
    world.Edit<ProtectedComponent>(hero).time = 0;
    events.OnPhysicsEvent({hero, monster, {}}, PhysicsEventState::CollisionEnter);
    events.Update();
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(hero).hp, 70);
    EXPECT_EQ(events.tickEventCount(), 1);

    // A lasting contact ends at its next deal once the hero is protected again, as after a revive.
    world.Edit<ProtectedComponent>(hero).time = 1;
    // 0.6 is past the monster's cool-down of 0.5, so the contact comes up to be dealt, finds the
    // hero protected and is dropped.
    events.Tick(0.6f);
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(hero).hp, 70);
    EXPECT_EQ(events.tickEventCount(), 0);
}

TEST_F(PhysicsEventManagerTest, AHitShowsThroughTheBattlesEventsWithItsNumberAndTheBarsThatFollowIt)
{
    // Declared before the listener, so the vector outlives it: locals are destroyed in reverse
    // order, and the handler writes into this vector by reference.
    std::vector<HurtShown> shown;
    const Engine::EventTarget listener;
    BattleEvents::onUnitHurted.Add(&listener, [&shown](HurtShown hurt) { shown.push_back(hurt); });

    const Entity hero = Hero(100);
    events.OnPhysicsEvent({hero, Monster(2, 100, 30), {}}, PhysicsEventState::OnceTrigger);
    events.Update();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].unit, hero);
    EXPECT_FLOAT_EQ(shown[0].hurt, 30);
    EXPECT_EQ(shown[0].prefix, "-");
    EXPECT_EQ(shown[0].colour, Color(1, 56.0f / 255, 1.0f / 255, 1));
    EXPECT_TRUE(shown[0].showsHealth);
    EXPECT_FALSE(shown[0].onMonster) << "a hero's sprite neither flashes nor squashes";

    // The hero's shots: numbers without a sign, in the hits' yellow, and a health bar only for a boss.
    const Entity monster = Monster(2, 100, 1);
    const Entity boss = Monster(2, 100, 1);
    world.Add(boss, BossComponent{});
    // Both hits are queued before one Update, and they are shown in the order they were queued.
    // The checks by index below rely on that.
    for (const Entity target : {monster, boss}) {
        events.OnPhysicsEvent({target, Projectile(1), {}}, PhysicsEventState::OnceTrigger);
    }
    events.Update();
    ASSERT_EQ(shown.size(), 3U);
    for (const size_t i : {1U, 2U}) {
        EXPECT_FLOAT_EQ(shown[i].hurt, 10);
        EXPECT_EQ(shown[i].prefix, "");
        EXPECT_EQ(shown[i].colour, Color(252.0f / 255, 219.0f / 255, 0, 1));
        EXPECT_TRUE(shown[i].onMonster);
    }
    EXPECT_EQ(shown[1].unit, monster);
    EXPECT_FALSE(shown[1].showsHealth);
    EXPECT_EQ(shown[2].unit, boss);
    EXPECT_TRUE(shown[2].showsHealth);
    EXPECT_EQ(shown[1].skillId, 0) << "a shot of no skill plays no hit effect";

    // A foe's skill shows its number on the target, and its hit effect where the shot struck.
    const Entity shot = Projectile(1);
    // Set replaces the camp and the place that Projectile gave the shot. From camp 2 it can strike
    // the friendly monster of camp 1.
    world.Set(shot, Unit_CampType{2});
    world.Set(shot, Position2D({3, 4}));
    world.Edit<SkillComponent>(shot).skillId = 41;
    world.Edit<SkillComponent>(shot).showHurtInTarget = true;
    const Entity friendly = Monster(1, 100, 1);
    world.Set(friendly, Position2D({-1, 2}));
    events.OnPhysicsEvent({friendly, shot, {}}, PhysicsEventState::OnceTrigger);
    events.Update();
    ASSERT_EQ(shown.size(), 4U);
    EXPECT_EQ(shown[3].unit, friendly);
    // The shot and the target stand apart so that the two places can be told from each other: the
    // number goes to the target at (-1, 2), the hit effect to the shot at (3, 4).
    EXPECT_EQ(shown[3].position, Vector2(-1, 2));
    EXPECT_EQ(shown[3].skillId, 41);
    EXPECT_EQ(shown[3].struck, Vector2(3, 4));
}

TEST_F(PhysicsEventManagerTest, TheHerosSkillShotTellsTheBattleWhatItHitForThePassivesThatListen)
{
    // One report of a hit. The defaulted comparison lets whole lists be compared, so an extra
    // report fails the test as much as a wrong one.
    struct Hit {
        int32_t skill;
        Entity shot;
        Entity host;
        Entity target;
        bool operator==(const Hit&) const = default;
    };
    std::vector<Hit> hits;
    const Engine::EventTarget listener;
    BattleEvents::onSkillHitTarget.Add(&listener, [&hits](int32_t skill, Entity shot, Entity host, Entity target) {
        hits.push_back({skill, shot, host, target});
    });
    const Entity host = Hero(100);
    const Entity shot = Projectile(1);
    world.Edit<SkillComponent>(shot).skillId = 41;
    // The host is set on the shot itself, and the report names it next to the shot, so a listener
    // can tell whose skill hit.
    world.Edit<SkillComponent>(shot).hostEntity = host;
    const Entity monster = Monster(2, 100, 1);
    events.OnPhysicsEvent({monster, shot, {}}, PhysicsEventState::OnceTrigger);
    // A shot of no skill, and a foe's skill, tell nothing.
    events.OnPhysicsEvent({Monster(2, 100, 1), Projectile(1), {}}, PhysicsEventState::OnceTrigger);
    const Entity foes = Projectile(1);
    world.Set(foes, Unit_CampType{2});
    world.Edit<SkillComponent>(foes).skillId = 41;
    events.OnPhysicsEvent({Monster(1, 100, 1), foes, {}}, PhysicsEventState::OnceTrigger);
    events.Update();
    // Update deals the hits but the reports wait for the frame's late update, so the list would
    // still be empty without this.
    RunFrames();
    EXPECT_EQ(hits, (std::vector<Hit>{{41, shot, host, monster}})) << "told in the frame's late update";
}

TEST_F(PhysicsEventManagerTest, MonstersOfTwoCampsHurtEachOtherUntilTheyPart)
{
    const Entity enemy = Monster(2, 100, 30);
    const Entity friendly = Monster(1, 100, 30);
    // Goes in through BattleEvents rather than the manager, which shows that the manager hears
    // contacts announced there once it has been started.
    BattleEvents::NotifyPhysicsEvent({friendly, enemy, {}}, PhysicsEventState::CollisionEnter);
    events.Update();
    EXPECT_EQ(events.tickEventCount(), 1);
    // Which of the two strikes is drawn at random, so only the sum of their hit points is certain:
    // 200 - 30 = 170.
    const float total = [&] {
        return world.Get<HealthComponent>(enemy).hp + world.Get<HealthComponent>(friendly).hp;
    }();
    EXPECT_FLOAT_EQ(total, 170); // one of them took 30

    // Neither step alone reaches the cool-down of 0.5, but the time adds up to 0.6 and the contact
    // is dealt a second time.
    events.Tick(0.3f);
    events.Tick(0.3f); // past the half-second cool-down: dealt again
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(enemy).hp + world.Get<HealthComponent>(friendly).hp, 140);

    BattleEvents::NotifyPhysicsEvent({friendly, enemy, {}}, PhysicsEventState::CollisionLeave);
    // No Update comes between: a leave is not queued but takes the contact off at once.
    EXPECT_EQ(events.tickEventCount(), 0);
}

TEST_F(PhysicsEventManagerTest, AMonsterThatAMonsterOfTheOtherCampStrikesDownDiesAtNoHitPointsLeft)
{
    // A blow of 30 leaves a monster of 30 hit points none, and it dies; one of 31 lives on with 1. Each blow shows its
    // number. A blow whose share of the victim's health takes back all it deals (1 - 64 / 64) is no blow: no number.
    struct Case {
        float hp, atk, share, dealt;
        bool dies;
        size_t numbers;
    };
    // The share of 1 / 64 is a power of two, so -1 / 64 x 64 + 1 comes to exactly 0 in floating
    // point, with no remainder that could count as a small blow.
    for (const Case& c :
         {Case{30, 30, 0, 30, true, 1}, Case{31, 30, 0, 30, false, 1}, Case{64, 1, -1.0F / 64, 0, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.hp << " struck by " << c.atk << " less " << -c.share << " of it");
        // Both monsters get the same health and blow, so the expectations hold whichever of them
        // the draw picks.
        const Entity enemy = Monster(2, c.hp, c.atk, c.share);
        const Entity friendly = Monster(1, c.hp, c.atk, c.share);
        const Engine::EventTarget listener;
        std::vector<Entity> told;
        std::vector<HurtShown> shown;
        BattleEvents::onBeforeMonsterDead.Add(&listener, [&told](Entity dying) { told.push_back(dying); });
        BattleEvents::onUnitHurted.Add(&listener, [&shown](HurtShown hurt) { shown.push_back(hurt); });
        BattleEvents::NotifyPhysicsEvent({friendly, enemy, {}}, PhysicsEventState::CollisionEnter);
        events.Update();
        // The death is announced while frames run, not inside Update, so the list of the dying is
        // read only after this.
        RunFrames();
        // The one that lost hit points is the one struck. When the blow deals nothing neither has
        // lost any, and either will do for the checks.
        const Entity struck = world.Get<HealthComponent>(enemy).hp < c.hp ? enemy : friendly;
        EXPECT_FLOAT_EQ(world.Get<HealthComponent>(struck).hp, c.hp - c.dealt);
        EXPECT_FLOAT_EQ(world.Get<HealthComponent>(enemy).hp + world.Get<HealthComponent>(friendly).hp,
                        2 * c.hp - c.dealt);
        EXPECT_EQ(told, c.dies ? std::vector<Entity>{struck} : std::vector<Entity>{});
        EXPECT_EQ(shown.size(), c.numbers);
        // Ends the contact before the next case, so that no pair of an earlier case is left in the
        // manager.
        BattleEvents::NotifyPhysicsEvent({friendly, enemy, {}}, PhysicsEventState::CollisionLeave);
    }
}

TEST_F(PhysicsEventManagerTest, AMonstersTouchThatDealsNothingShowsTheHeroNoNumber)
{
    // The same blow against the hero: 1 dealt, less 1 / 64 of its 64 hit points.
    const Engine::EventTarget listener;
    std::vector<HurtShown> shown;
    BattleEvents::onUnitHurted.Add(&listener, [&shown](HurtShown hurt) { shown.push_back(hurt); });
    // With 64 hit points a share of -1 / 64 takes back the whole blow: 1 - 1 = 0. With -1 / 128 it
    // takes back half, so 0.5 is dealt and shown.
    for (const auto& [share, numbers] : {std::pair{-1.0F / 64, size_t{0}}, std::pair{-1.0F / 128, size_t{1}}}) {
        SCOPED_TRACE(share);
        shown.clear();
        const Entity hero = Hero(64);
        const Entity monster = Monster(2, 100, 1, share);
        events.OnPhysicsEvent({hero, monster, {}}, PhysicsEventState::CollisionEnter);
        events.Update();
        EXPECT_FLOAT_EQ(world.Get<HealthComponent>(hero).hp, 64 - (numbers == 0 ? 0.0F : 0.5F));
        EXPECT_EQ(shown.size(), numbers);
        events.OnPhysicsEvent({hero, monster, {}}, PhysicsEventState::CollisionLeave);
    }
}

TEST_F(PhysicsEventManagerTest, AMonstersTouchHurtsTheHeroUnlessOneOfThemIsOutOfTheFight)
{
    // A touch of 30 on a hero of 100: none from a frozen monster or one still coming into the battle, none to a hero
    // already down or beyond harm; the contact lasts all the same, to be dealt again.
    struct Case {
        // `left` is what the hero should have afterwards. It also decides the count of numbers:
        // one is expected only when `left` is below `hp`.
        std::string_view name;
        bool frozen, spawning;
        float hp;
        bool beyondHarm;
        float left;
    };
    for (const Case& c : {Case{"plain", false, false, 100, false, 70}, Case{"frozen", true, false, 100, false, 100},
                          Case{"spawning", false, true, 100, false, 100}, Case{"down", false, false, 0, false, 0},
                          Case{"beyond harm", false, false, 100, true, 100}}) {
        SCOPED_TRACE(c.name);
        const Entity hero = Hero(100);
        // Set after the hero is made, so only the current hit points change and the maximum stays
        // 100 in the case of a hero who is down.
        world.Edit<HealthComponent>(hero).hp = c.hp;
        world.Edit<HealthComponent>(hero).ignorHurt = c.beyondHarm;
        const Entity monster = Monster(2, 100, 30);
        if (c.frozen) {
            FaceDirComponent face;
            face.lockState = FaceDirComponent::LockByIce;
            world.Add(monster, face);
        }
        if (c.spawning) {
            world.Add(monster, MonsterBornTimeComponent{0.5F});
        }
        const Engine::EventTarget listener;
        size_t shown = 0;
        BattleEvents::onUnitHurted.Add(&listener, [&shown](HurtShown) { ++shown; });
        // Counted from the value before the touch, so the check asks only whether this contact was
        // added.
        const int32_t before = events.tickEventCount();
        events.OnPhysicsEvent({hero, monster, {}}, PhysicsEventState::CollisionEnter);
        events.Update();
        EXPECT_FLOAT_EQ(world.Get<HealthComponent>(hero).hp, c.left);
        EXPECT_EQ(shown, c.left < c.hp ? 1U : 0U);
        // The contact is kept even when nothing was dealt, unlike the touch of a hero under
        // ProtectedComponent, so it can hurt once the monster thaws or has come in.
        EXPECT_EQ(events.tickEventCount(), before + 1);
        events.OnPhysicsEvent({hero, monster, {}}, PhysicsEventState::CollisionLeave);
    }
}

TEST_F(PhysicsEventManagerTest, MonstersOfTwoCampsHurtEachOtherOnlyWhileBothAreInTheFight)
{
    // Each touch draws which of the two strikes: at 50 or more the enemy, else the friendly one. One still coming into
    // the battle (a time of birth left) strikes nothing, though it may be struck; a friendly one beyond harm strikes
    // nothing and ends the contact; one beyond harm or down is not struck. Each blow shows its number.
    constexpr float kNone = -1;
    struct Case {
        std::string_view name;
        float enemyBirth, friendlyBirth;
        bool beyondHarm, down;
    };
    for (const Case& c :
         {Case{"plain", kNone, kNone, false, false}, Case{"born", 0, 0, false, false},
          Case{"both coming", 0.5F, 0.5F, false, false}, Case{"the enemy coming", 0.5F, kNone, false, false},
          Case{"beyond harm", kNone, kNone, true, false}, Case{"down", kNone, kNone, false, true}}) {
        // Collects which sides have struck in the eight touches of a case. Both must turn up, or
        // one branch of the expectations would go unchecked.
        std::set<bool> strikers;
        RandomHelper::random() = XorShiftRandom(12345);
        for (int32_t touch = 0; touch < 8; ++touch) {
            SCOPED_TRACE(testing::Message() << c.name << ", touch " << touch);
            // A copy of the generator, so looking ahead does not use up the draw that Update will
            // make. It is copied afresh at each touch because Update moves the real one on. The
            // forecast holds only while the choice of the striker is the first draw of the deal.
            XorShiftRandom draw = RandomHelper::random();
            const bool enemyStrikes = draw.NextInt(100) >= 50;
            strikers.insert(enemyStrikes);
            const Entity enemy = Monster(2, 100, 30);
            const Entity friendly = Monster(1, 100, 30);
            for (const auto& [monster, birth] :
                 {std::pair{enemy, c.enemyBirth}, std::pair{friendly, c.friendlyBirth}}) {
                if (birth != kNone) {
                    world.Add(monster, MonsterBornTimeComponent{birth});
                }
                world.Edit<HealthComponent>(monster).ignorHurt = c.beyondHarm;
                world.Edit<HealthComponent>(monster).hp = c.down ? 0 : 100;
            }
            // In each pair only the victim may lose hit points; the other is checked as well, so
            // that a blow struck both ways would fail.
            const Entity victim = enemyStrikes ? friendly : enemy;
            const Entity other = enemyStrikes ? enemy : friendly;
            // Only the striker's time of birth matters. With the enemy alone still coming in, the
            // friendly one's blow still lands on it, while the enemy's own does not.
            const bool coming = (enemyStrikes ? c.enemyBirth : c.friendlyBirth) > 0;
            const Engine::EventTarget listener;
            size_t shown = 0;
            BattleEvents::onUnitHurted.Add(&listener, [&shown](HurtShown) { ++shown; });
            const int32_t before = events.tickEventCount();
            events.OnPhysicsEvent({friendly, enemy, {}}, PhysicsEventState::CollisionEnter);
            events.Update();
            const bool struck = !coming && !c.beyondHarm && !c.down;
            EXPECT_FLOAT_EQ(world.Get<HealthComponent>(victim).hp, struck ? 70 : c.down ? 0 : 100);
            EXPECT_FLOAT_EQ(world.Get<HealthComponent>(other).hp, c.down ? 0 : 100);
            EXPECT_EQ(shown, struck ? 1U : 0U);
            // The two sides differ here: when the draw picks the friendly one and it is beyond
            // harm, the contact is dropped, but with the enemy as striker it is kept.
            const bool ends = c.beyondHarm && !enemyStrikes;
            EXPECT_EQ(events.tickEventCount(), before + (ends ? 0 : 1));
            events.OnPhysicsEvent({friendly, enemy, {}}, PhysicsEventState::CollisionLeave);
        }
        EXPECT_EQ(strikers.size(), 2U) << "each side strikes in some draw";
    }
}

TEST_F(PhysicsEventManagerTest, EachHitTypeStrikesItsOwnTargets)
{
    // A shot of the hero's camp, cast by `host`, against: an enemy, a friend, the caster's own summon, another's summon
    // in the hero's camp, a summon of the enemy's, and the caster itself.
    const Entity host = Monster(1, 1000, 1);
    const Entity other = Monster(1, 1000, 1);
    const auto target = [&](int32_t camp, Entity summoner) {
        // Without a summoner the monster gets no SummonTag and counts as an ordinary one of its
        // camp.
        const Entity made = Monster(camp, 1000, 1);
        if (!summoner.IsNull()) {
            world.Add(made, SummonTag{summoner});
        }
        return made;
    };
    const Entity targets[] = {target(2, {}), target(1, {}), target(1, host), target(1, other), target(2, other), host};
    struct Case {
        int32_t hitType;
        std::string_view struck;
    };
    // One mark for each target, in the order of the list above. An enemy's summon is struck under
    // 0, 2 and 8 but not under 4 or 16. Combined bits do not add up their targets: 1 wins over 2,
    // and 4 over 16, as in "x.x..." where another's summon is left out.
    for (const Case& c : {Case{0, "x...x."}, Case{1, ".....x"}, Case{2, "x...x."}, Case{4, "x.x..."}, Case{8, "x...x."},
                          Case{16, "x.xx.."}, Case{1 | 2, ".....x"}, Case{4 | 16, "x.x..."}}) {
        SCOPED_TRACE(c.hitType);
        std::string struck;
        for (const Entity aimed : targets) {
            const float hp = world.Get<HealthComponent>(aimed).hp;
            // A fresh shot for each target, with no limit on what it goes through, so an earlier
            // hit cannot affect the next one.
            const Entity shot = Projectile(-1);
            world.Edit<SkillComponent>(shot).hostEntity = host;
            world.Add(shot, HitType{c.hitType});
            events.OnPhysicsEvent({aimed, shot, {}}, PhysicsEventState::OnceTrigger);
            events.Update();
            struck += world.Get<HealthComponent>(aimed).hp < hp ? 'x' : '.';
        }
        EXPECT_EQ(struck, c.struck);
    }
}

TEST_F(PhysicsEventManagerTest, AContactOfARecycledEntityIsNotTheDeadOnes)
{
    const Entity enemy = Monster(2, 1000, 1);
    Entity friendly = Monster(1, 1000, 1);
    events.OnPhysicsEvent({friendly, enemy, {}}, PhysicsEventState::CollisionEnter);
    events.Update();
    ASSERT_EQ(events.tickEventCount(), 1);

    world.Destroy(friendly);
    const Entity reborn = Monster(1, 1000, 1);
    // The test depends on the world handing out the freed index again. If it did not, the two
    // entities would differ by index and the checks below would prove nothing.
    ASSERT_EQ(reborn.index, friendly.index);
    // The new entity's leave must not end the old pair, nor its enter join it.
    events.OnPhysicsEvent({reborn, enemy, {}}, PhysicsEventState::CollisionLeave);
    EXPECT_EQ(events.tickEventCount(), 1);
    events.OnPhysicsEvent({reborn, enemy, {}}, PhysicsEventState::CollisionEnter);
    events.Update();
    // Two pairs now stand side by side, the same by index but not by entity: the old one, whose
    // monster is gone, and the new one.
    EXPECT_EQ(events.tickEventCount(), 2);
    // The dead one's pair is dropped at its next deal.
    events.Tick(0.6f);
    EXPECT_EQ(events.tickEventCount(), 1);
}

TEST_F(PhysicsEventManagerTest, APiercingProjectileEndsWhenItsCountRunsOut)
{
    const Entity a = Monster(2, 1000, 1);
    const Entity b = Monster(2, 1000, 1);
    const struct {
        int32_t distory;
        int32_t leftAfterFirst;
        bool endsOnFirst;
        bool endsOnSecond;
    } cases[] = {{2, 1, false, true}, {-1, -1, false, false}, {0, 0, true, true}};
    for (const auto& c : cases) {
        const Entity shot = Projectile(c.distory);
        events.OnPhysicsEvent({a, shot, {}}, PhysicsEventState::OnceTrigger);
        events.Update();
        // A spent shot is not destroyed on the spot but given a LifeAuth, so having one is the
        // sign that it has ended.
        EXPECT_EQ(world.Has<LifeAuth>(shot), c.endsOnFirst) << c.distory;
        if (!c.endsOnFirst) {
            EXPECT_EQ(world.Get<SkillComponent>(shot).distory, c.leftAfterFirst);
        }
        events.OnPhysicsEvent({b, shot, {}}, PhysicsEventState::OnceTrigger);
        events.Update();
        EXPECT_EQ(world.Has<LifeAuth>(shot), c.endsOnSecond) << c.distory;
    }
    // The first hit of each of the three shots landed, even that of the shot with a count of 0:
    // 1000 - 3 x 10.
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(a).hp, 970);
}

TEST_F(PhysicsEventManagerTest, AShotThatStrikesOnceInARowDealsToEachTargetOnlyWhenItComesBetweenOthers)
{
    const Entity a = Monster(2, 1000, 1);
    const Entity b = Monster(2, 1000, 1);
    const Entity shot = Projectile(-1);
    world.Add(shot, DamageOnceComponent{});
    struct Case {
        Entity target;
        float aLeft, bLeft;
    };
    // The shot remembers only the target it struck last. The second touch of the first monster
    // deals nothing, but a hit on the other one in between lets the fourth touch deal again: 990
    // to 980.
    for (const Case& c : {Case{a, 990, 1000}, Case{a, 990, 1000}, Case{b, 990, 990}, Case{a, 980, 990}}) {
        events.OnPhysicsEvent({c.target, shot, {}}, PhysicsEventState::OnceTrigger);
        events.Update();
        EXPECT_FLOAT_EQ(world.Get<HealthComponent>(a).hp, c.aLeft);
        EXPECT_FLOAT_EQ(world.Get<HealthComponent>(b).hp, c.bLeft);
    }
}

TEST_F(PhysicsEventManagerTest, AKnockBackPushesAtThreeTimesTheSpeedOrTwiceAsTheMonsterDiesThenCoolsDown)
{
    struct Case {
        const char* name;
        // A shot deals 10, so 100 hit points survive it and 5 do not. At a speed of 2 the push is
        // 2 x 3 = 6 for the living and 2 x 2 = 4 for the dying.
        float hp;
        float coolDown;
        std::optional<float> pushedAt;
    };
    const Case cases[] = {
        {"hurt", 100, 1, 6},
        {"killed", 5, 1, 4},
        {"never knocked back", 100, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity monster = Monster(2, c.hp, 1);
        world.Add(monster, HitBackCoolDownComponent{.time = 0, .internalTime = c.coolDown});
        world.Add(monster, SpeedComponent{2});
        const auto hit = [&] {
            const Entity shot = Projectile(5);
            world.Edit<SkillComponent>(shot).hitBack = true;
            events.OnPhysicsEvent({monster, shot, {}}, PhysicsEventState::OnceTrigger);
            events.Update();
        };
        hit();
        ASSERT_EQ(world.Has<HitBackComponent>(monster), c.pushedAt.has_value());
        if (!c.pushedAt) {
            continue;
        }
        EXPECT_FLOAT_EQ(world.Get<HitBackComponent>(monster).speed, *c.pushedAt);
        EXPECT_FLOAT_EQ(world.Get<HitBackComponent>(monster).time, 0.1F);
        EXPECT_FLOAT_EQ(world.Get<HitBackCoolDownComponent>(monster).time, c.coolDown);
        // Taken off by hand, so that the component could come back only through a new push. No
        // time has passed, so the cool-down of 1 is still whole and the second hit must not bring
        // it back.
        world.Remove<HitBackComponent>(monster);
        hit();
        EXPECT_FALSE(world.Has<HitBackComponent>(monster)) << "cooling down";
    }
}

TEST_F(PhysicsEventManagerTest, AMonsterOfEndlessHealthKeepsItAndAUnitDiesOnce)
{
    const Entity endless = Monster(2, 100, 1);
    // The blow still goes through the usual hit; only the loss of hit points is held back, so the
    // monster stays at 100.
    world.Edit<HealthComponent>(endless).hpInfinite = true;
    events.OnPhysicsEvent({endless, Projectile(1), {}}, PhysicsEventState::OnceTrigger);
    events.Update();
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(endless).hp, 100);
    const Entity brittle = Monster(2, 5, 1);
    events.OnPhysicsEvent({brittle, Projectile(1), {}}, PhysicsEventState::OnceTrigger);
    events.Update();
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(brittle).hp, 0) << "a blow of 10 leaves none, not less";

    // A unit that is not a hero goes a tenth of a second after its death, counted from the first.
    const Entity unit = world.Create(Position2D({0, 0}));
    PhysicsEventManager::OnUnitDead(world, unit);
    ASSERT_TRUE(world.Has<DeadTag>(unit));
    EXPECT_FLOAT_EQ(world.Get<LifeAuth>(unit).lifeTime, 0.1F);
    EXPECT_TRUE(world.Get<LifeAuth>(unit).deadCountDown);
    // Stands for a death half run down. If the second call began the count anew, this would be
    // back at 0.1.
    world.Edit<LifeAuth>(unit).lifeTime = 0.05F;
    PhysicsEventManager::OnUnitDead(world, unit);
    EXPECT_FLOAT_EQ(world.Get<LifeAuth>(unit).lifeTime, 0.05F);
}

TEST_F(PhysicsEventManagerTest, WhatBouncesTurnsAboutTheNormalAndOffAMonsterOnceUntilItMeetsAnotherThing)
{
    // Each meeting is dealt before the next is queued, because what a shot may bounce off depends
    // on what it met last.
    const auto meet = [&](Entity a, Entity b, Vector2 normal) {
        events.OnPhysicsEvent({a, b, normal}, PhysicsEventState::OnceTrigger);
        events.Update();
    };
    const auto heading = [&](Entity entity) { return world.Get<FaceDirComponent>(entity).value; };
    // A monster off a wall, slantwise: it turns about the wall's normal and loses its sideways push.
    const Vector2 slant = Engine::Normalized(Vector2(1, 1));
    const Entity wall = world.Create(Layer_Tag_Barrier{});
    const Entity bouncer = world.Create(Layer_Tag_Monster{}, Position2D(), ReflectionTypeComponent{},
                                        FaceDirComponent{.value = slant, .offset = {0.5F, 0}});
    meet(bouncer, wall, {-1, 0});
    EXPECT_NEAR(heading(bouncer).x, -slant.x, 1e-6);
    EXPECT_NEAR(heading(bouncer).y, slant.y, 1e-6);
    EXPECT_EQ(world.Get<FaceDirComponent>(bouncer).offset, Vector2());

    // A shot that bounces off monsters, and off walls, where a tile's side is the normal whatever the contact says.
    const Entity shot = Projectile(-1);
    world.Add(shot, FaceDirComponent{.value = {1, 0}});
    world.Add(shot, ReflectionTypeComponent{});
    world.Add(shot, ReflectionWithTargetComponent{});
    world.Add(shot, EnemyReflectionComponent{});
    world.Add(shot, BerrierReflectionComponent{});
    const Entity monster = Monster(2, 1000, 1);
    const Entity tile = world.Create(Layer_Tag_Barrier{}, TileInfo{TileInfo::Direction::left});
    meet(monster, shot, {-1, 0});
    EXPECT_EQ(heading(shot), Vector2(-1, 0));
    EXPECT_EQ(world.Get<ReflectionTypeComponent>(shot).value, -1);
    // The same monster and normal again: a second turn would send the shot back to (1, 0), into
    // the monster it has just left.
    meet(monster, shot, {-1, 0});
    EXPECT_EQ(heading(shot), Vector2(-1, 0)) << "not twice off the same monster";
    // The contact's normal of (0, 1) lies across the heading and would leave it at (-1, 0). The
    // turn to (1, 0) therefore shows that the tile's own side was used.
    meet(tile, shot, {0, 1});
    EXPECT_EQ(heading(shot), Vector2(1, 0)) << "off the tile's left side";
    meet(monster, shot, {-1, 0});
    EXPECT_EQ(heading(shot), Vector2(-1, 0)) << "the tile between lets the monster turn it again";
}

TEST_F(PhysicsEventManagerTest, AHitMonstersLooksAndItsDeathAreProfiledApart)
{
    std::vector<std::string> samples;
    // The hook is global and its handler refers to the local list, so it has to be cleared before
    // this test returns.
    OrvenKit::ProfilerAPI::Func_BeginSample = [&samples](std::string_view name) { samples.emplace_back(name); };
    // With 15 hit points the first shot leaves 5 and the second kills, so the sample for the death
    // is expected once, after the second of the two samples for the hits.
    const Entity monster = Monster(2, 15, 1);
    for (int32_t hit = 0; hit < 2; ++hit) {
        events.OnPhysicsEvent({monster, Projectile(1), {}}, PhysicsEventState::OnceTrigger);
        events.Update();
    }
    OrvenKit::ProfilerAPI::Func_BeginSample = nullptr;
    EXPECT_EQ(samples,
              (std::vector<std::string>{"deal physics event 3", "deal physics event 3", "deal physics event 2"}));
}

} // namespace
} // namespace TansyGame
