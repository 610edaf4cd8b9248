/*
 * Builds a small battle around one hero and checks what the world's systems, the hero's AI and the
 * scene do to it. The fixture registers the hero twice, as a unit of the scene and as the scene's
 * player, since the code under test reaches it through the scene as well as through its entity. A
 * test sets components, tables or the map's clock, drives the battle by a simulation step, an AI
 * tick or a direct call, and reads hit points, gold or skills back. World and scene are shared
 * between tests, so teardown takes the hero out of the scene before the world is closed.
 */
#include "engine/scene/SceneObject.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/ai/CharacterAI.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/battle/world/PathSystems.h"
#include "game/features/stages/BattleArgs.h"
#include "game/tables/combat/Skill.h"
#include "game/tables/growth/Equip.h"
#include "game/units/EquipUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillAdapter.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

using namespace ECS;
using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;
using Props = Engine::EntityBuffer<PropElementData>;

/// A battle whose hero of 100 hit points stands at the origin, known to the scene as its player.
class BattleHeroTest : public Testing::KitTest {
protected:
    BattleHeroTest()
    {
        Testing::LoadTables();
        game.Init();
        scene = BattleScene::Create();
        BattleSceneTestAccess::MakeUnits(*scene);
        Props props;
        // The buffer gets a slot for every property index up to PROPT_MAX; Monster sizes its own
        // in the same way.
        props.Resize(static_cast<int32_t>(UnitPropTypeIndex::PROPT_MAX));
        // Protection starts at 0, so the first blow lands, and camp 1 sets the hero against the
        // monsters' camp 2.
        const Entity body = world.Create(Layer_Tag_Player{}, Unit_CampType{1}, Position2D({0, 0}), PhysicsVelocity(),
                                         HealthComponent(100, 100, false, false, false), ProtectedComponent{0}, props);
        hero = Engine::MakeShared<PlayerUnit>();
        hero->Init(body, Engine::SceneObject::Create("hero")->transform(), 0);
        scene->AddUnit(hero);
        BattleSceneTestAccess::SetHero(*scene, hero);
    }
    void TearDown() override
    {
        // BattleScene::Create hands out one shared scene, which would otherwise go on holding this
        // test's hero after the world has been closed.
        BattleSceneTestAccess::SetHero(*scene, nullptr);
        hero->UnInit();
        game.UnInit();
        KitTest::TearDown();
    }

    /// A monster touching the hero that hits for `atk`.
    Entity Monster(float atk)
    {
        Props props;
        props.Resize(static_cast<int32_t>(UnitPropTypeIndex::PROPT_MAX));
        SkillPropComponent prop;
        prop.atk = atk;
        // Each call makes a new entity with a cooldown of its own, so a blow just dealt by one
        // monster does not hold back the next one made here.
        return world.Create(Layer_Tag_Monster{}, Unit_CampType{2}, Position2D({0, 0}),
                            HealthComponent(100, 100, false, false, false), prop, props, DamageCoolDownComponent{0.5f});
    }

    GameWorld& game = GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    Ref<BattleScene> scene;
    Shared<PlayerUnit> hero;
};

// The fixture sets no map controller, so both scores have to cope with its absence and give 0.
TEST_F(BattleHeroTest, ABattleWithoutItsTimeLineScoresNothing)
{
    EXPECT_EQ(scene->monsterScore(), 0);
    EXPECT_EQ(scene->gameScore(), 0);
}

TEST_F(BattleHeroTest, AHeroStruckDownIsProtectedForASecondAndTheNextTouchDoesNoHarm)
{
    PhysicsEventManager events(world);
    events.Init();
    // One touch is a new monster, its trigger event and the Update that follows; the hit points
    // are read only after Update, when the blow has been applied.
    const auto touch = [&](float atk) {
        events.OnPhysicsEvent({hero->entity(), Monster(atk), {}}, PhysicsEventState::OnceTrigger);
        events.Update();
        return world.Get<HealthComponent>(hero->entity()).hp;
    };
    EXPECT_FLOAT_EQ(touch(30), 70);
    EXPECT_FLOAT_EQ(world.Get<ProtectedComponent>(hero->entity()).time, 0) << "a blow short of death protects nothing";
    // 80 against the remaining 70 stops at 0 and does not go to -10.
    EXPECT_FLOAT_EQ(touch(80), 0);
    EXPECT_FLOAT_EQ(world.Get<ProtectedComponent>(hero->entity()).time, 1);
    // Revived to full, the hero is still inside that second.
    world.Edit<HealthComponent>(hero->entity()).hp = 100;
    // Without protection this blow would leave 70.
    EXPECT_FLOAT_EQ(touch(30), 100);
    events.UnInit();
}

TEST_F(BattleHeroTest, AHeroDrawsPickupsInFromItsPullOrFromOneUnitWithoutIt)
{
    struct Case {
        float pull; // the hero's pull, in hundredths
        float distance;
        bool drawn;
    };
    // The reach is the pull divided by 100, so 300 draws at 2.9 but not at 3.2. A pull of zero or
    // below falls back to a reach of 1: 0.9 is drawn even at -200, while 1.2 is not at 0.
    const Case cases[] = {
        {0, 0.9F, true}, {0, 1.2F, false}, {-200, 0.9F, true}, {300, 2.9F, true}, {300, 3.2F, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pull << " " << c.distance);
        hero->ResetBaseProp(UnitPropTypeIndex::ATTRACT, c.pull);
        // This separate world holds the item and no hero, so the system has to take the hero's
        // place and pull from the scene. Running ExpMoveSystem alone also keeps other systems from
        // touching the item.
        Engine::EntityWorld pickups;
        pickups.simulation().Add<ExpMoveSystem>();
        const Entity item = pickups.Create(Position2D({c.distance, 0}), ItemAuth());
        pickups.Simulate(0.02F);
        EXPECT_EQ(pickups.Get<ItemAuth>(item).move, c.drawn);
    }
}

TEST_F(BattleHeroTest, ASurroundingBulletCirclesItsHeroAndAStrangersStaysPut)
{
    // Two units from the hero at once, a quarter turn a second; one of a host that the battle does not know.
    const auto bullet = [&](Entity host) {
        // Both bullets start at (9, 9), well off the circle, so a single step shows whether a
        // bullet was placed by its host.
        return world.Create(
            BulletComponent(),
            BulletSurroundComponent{.redius = 2, .angleSpeed = 1.5707964F, .surroundType = 1, .host = host},
            Position2D({9, 9}), FaceDirComponent());
    };
    const Entity circling = bullet(hero->entity());
    const Entity stray = bullet(world.Create(Position2D({0, 0})));
    world.Simulate(0.1F);
    // Only the radius is checked; the angle reached after 0.1 s is left open.
    EXPECT_NEAR(Engine::Distance(world.Get<Position2D>(circling).Value, Vector2(0, 0)), 2, 1e-4);
    EXPECT_EQ(world.Get<Position2D>(stray).Value, Vector2(9, 9));
}

TEST_F(BattleHeroTest, TheHerosAIUsesItsItemPastItsTimeUnderItsShareOfHealthAndAgainOnceItsIntervalHasRunOut)
{
    // Row 1 takes item 5, worth 7 gold, after a second of battle while the hero has under half its health, and tests
    // again by itself 0.1 s after each use; row 2 waits 0.4 s, so that only the AI's own tests every 0.2 s arm it.
    // Row 3 wanders to where the hero stands: it takes control from the item's node, which goes on all the same.
    Testing::LoadTables({{"BattleAi", "id,type,priority,para_1,para_2,para_3,para_4\n"
                                      "1,4,1,5,1000,50,100\n"
                                      "2,4,1,5,1000,50,400\n"
                                      "3,3,1,0,0,500,500"},
                         {"BattlefieldItem", "id,add_type,add_para\n5,2,7"}});
    const auto map = Engine::SceneObject::Create("map")->AddComponent<MapTimeLineController>();
    BattleSceneTestAccess::SetMapController(*scene, map);
    // Ten updates of 0.1 s: the first test comes at the second, and the first use at the third.
    struct Case {
        std::string_view name;
        std::vector<int32_t> rows;
        int32_t time;
        float hp;
        int32_t uses;
    };
    // Both limits are strict: 1000 ms and 50 of 100 hit points bring no use, 1100 and 49 do. Row 1
    // is used at updates 3 to 10, which makes 8. Row 2 is armed by the AI's tests at updates 2, 4,
    // 6 and 8 and used at 3, 5, 7 and 9, which makes 4; the test at update 10 comes too late to be
    // followed by a use.
    const Case cases[] = {
        {"at its time", {1}, 1000, 40, 0},
        {"past its time", {1}, 1100, 40, 8},
        {"at half its health", {1}, 1100, 50, 0},
        {"under half", {1}, 1100, 49, 8},
        {"armed by the AI's tests alone", {2}, 1100, 40, 4},
        {"beside a wanderer in control", {1, 3}, 1100, 40, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->SetCurrentTime(c.time);
        world.Edit<HealthComponent>(hero->entity()).hp = c.hp;
        // The cases share one hero whose gold keeps growing, so each counts only its own gain.
        const int32_t gold = hero->goldCount();
        // A new AI for each case starts its test and interval timers afresh; the counts above
        // depend on that.
        const auto ai = CharacterAI::Create(hero, c.rows);
        for (int update = 0; update < 10; ++update) {
            ai->Tick(0.1F);
        }
        EXPECT_EQ(hero->goldCount() - gold, 7 * c.uses);
        if (c.rows.size() > 1) {
            // Nodes lie in the order of the rows given, so entry 1 is the wanderer of row 3. It is
            // in control although the item's node has gone on paying out.
            EXPECT_EQ(ai->curNode(), ai->nodes().list()[1]);
        }
    }
    // The scene outlives this test and must not keep its controller.
    BattleSceneTestAccess::SetMapController(*scene, nullptr);
}

TEST_F(BattleHeroTest, TheHerosAICastsItsSkillAtLevelOneUnderItsShareOfHealth)
{
    // Row 1 casts skill 72, the second level of group 71, after a second of battle under half the hero's health.
    Testing::LoadTables({{"BattleAi", "id,type,priority,para_1,para_2,para_3,para_4\n1,5,1,72,1000,50,100"},
                         {"Skill", "id,group_id,lv\n71,71,1\n72,71,2"}});
    const auto map = Engine::SceneObject::Create("map")->AddComponent<MapTimeLineController>();
    BattleSceneTestAccess::SetMapController(*scene, map);
    map->SetCurrentTime(1100);
    // The case that must find no skill comes first, because both share the hero and a skill left
    // by a cast would be found by a later look.
    for (const auto& [hp, casts] : {std::pair{50.0F, false}, std::pair{49.0F, true}}) {
        SCOPED_TRACE(hp);
        world.Edit<HealthComponent>(hero->entity()).hp = hp;
        const auto ai = CharacterAI::Create(hero, {1});
        // Three updates are just enough: the AI tests at the second and acts at the third.
        for (int update = 0; update < 3; ++update) {
            ai->Tick(0.1F);
        }
        const Shared<SkillAdapter> skill = hero->GetSkillWithGroup(71);
        ASSERT_EQ(skill != nullptr, casts);
        if (skill) {
            // The row names a skill id, not a group, so the hero must end up with exactly that
            // row, found under its group 71.
            EXPECT_EQ(skill->cfg()->id, 72);
        }
    }
    BattleSceneTestAccess::SetMapController(*scene, nullptr);
}

TEST_F(BattleHeroTest, ASpentLifeEndsEverythingButTheHeroAndAnItemEndedByTheFightIsPickedUp)
{
    // Items 5 and 6 are worth 7 and 100 gold; one that the battle itself ends is not picked up.
    Testing::LoadTables({{"BattlefieldItem", "id,add_type,add_para\n5,2,7\n6,2,100"}});
    const auto spent = [](bool bySystem) {
        return LifeAuth{.lifeTime = 0, .deadCountDown = true, .systemSkill = bySystem};
    };
    // The hero gets the same spent life as the items, to show that the clean-up passes over it.
    world.Add(hero->entity(), spent(false));
    const Entity picked = world.Create(ItemAuth{.id = 5}, spent(false));
    const Entity cleared = world.Create(ItemAuth{.id = 6}, spent(true));
    const int32_t gold = hero->goldCount();
    world.Simulate(0.1F);
    EXPECT_TRUE(world.Exists(hero->entity()));
    EXPECT_FALSE(world.Exists(picked));
    EXPECT_FALSE(world.Exists(cleared));
    // The two worths tell the outcomes apart: 7 is the picked item alone, 100 would be the cleared
    // one and 107 both.
    EXPECT_EQ(hero->goldCount() - gold, 7);
}

TEST_F(BattleHeroTest, AWeaponSwitchTakesTheNextWeaponsSkillAtTheLevelHeldAndItsMixWhileTheSkillHeldIsMixed)
{
    // Weapons 1 to 3 bring skill groups 61 to 63, weapon 5 the mix 71 of group 61 (72 is that of 62), and weapon 4 no
    // skill; each group has three levels.
    std::string skills = "id,group_id,lv\n";
    for (const int32_t group : {61, 62, 63, 71, 72}) {
        for (int32_t level = 1; level <= 3; ++level) {
            // Ids are the group times ten plus the level, so group 61 at level 3 is 613 and no two
            // rows collide.
            skills += fmt::format("{},{},{}\n", group * 10 + level, group, level);
        }
    }
    Testing::LoadTables({{"Equip", "id,skill,skill_lv\n1,61,1\n2,62,1\n3,63,1\n4,0,1\n5,71,1"},
                         {"Skill", skills},
                         {"SkillMix", "id,main_skill_id,mix_skill_id\n1,61,71\n2,62,72"}});
    const Engine::EventTarget listener;
    std::vector<int32_t> told;
    BattleEvents::onSwitchWeapon.Add(&listener, [&](Entity unit, int32_t group) {
        EXPECT_EQ(unit, hero->entity());
        told.push_back(group);
    });
    struct Step {
        // -1 asks for the next weapon in turn; any other number is a place in the weapon list, and
        // one past the end means the last.
        int32_t index;
        // The main skill group expected after the step, and the weapon switched to, where 0 stands
        // for no switch at all.
        int32_t group, weapon;
    };
    struct Case {
        std::string_view name;
        int32_t held;
        std::vector<int32_t> weapons;
        std::vector<Step> steps;
    };
    // In the first case the place runs 0, 1, 2 and round to 0, then 9 is held to 2. In the second
    // the hero holds 71, a mix, so weapon 2 brings 72 and not 62; 72 is a mix too, but group 63
    // has none, so weapon 3 brings 63 itself.
    const Case cases[] = {
        {"each in turn, round again, the last for one past it, one named",
         1,
         {1, 2, 3},
         {{-1, 62, 2}, {-1, 63, 3}, {-1, 61, 1}, {9, 63, 3}, {1, 62, 2}, {0, 61, 1}}},
        {"mixed: the next weapon's mix, or its own skill without one", 5, {5, 2, 3}, {{-1, 72, 2}, {-1, 63, 3}}},
        {"to a weapon without a skill, or with one alone: nothing", 1, {1, 4}, {{-1, 61, 0}, {-1, 61, 0}}},
        {"one weapon alone, whatever the skill held: nothing", 2, {1}, {{-1, 62, 0}, {0, 62, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto args = Engine::MakeShared<BattleArgs>();
        args->type = BattleArgs::Type::WarGame;
        for (const int32_t weapon : c.weapons) {
            args->weaponList.push_back(DBConfig::Equip::Get(weapon));
        }
        scene->SetBattleArgs(args);
        // The place in the list lives on the shared scene and would carry over from the case
        // before.
        scene->weaponIndex = 0;
        // Level 3 differs from the level 1 of the Equip rows, so the check below shows that a
        // switch keeps the level held and ignores the row's.
        hero->EquipWeapon(c.held, 3);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.index);
            told.clear();
            // The scene writes the new weapon into these same arguments; clearing it first makes a
            // step that switches nothing read as 0.
            args->mainWeaponId = 0;
            scene->ChangeWeapon(step.index);
            const Shared<SkillAdapter> skill = hero->GetSkillWithGroup(hero->GetMainSkillGroupID());
            ASSERT_TRUE(skill);
            EXPECT_EQ(skill->group(), step.group);
            EXPECT_EQ(skill->level(), 3);
            EXPECT_EQ(args->mainWeaponId, step.weapon);
            if (c.weapons.size() == 1) {
                EXPECT_EQ(scene->weaponIndex, 0);
            }
            // Listeners hear of a real switch exactly once, with the new group, and hear nothing
            // when the step changes nothing.
            EXPECT_EQ(told, step.weapon == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{step.group});
            if (step.weapon != 0) {
                EXPECT_EQ(hero->mainWeapon()->id(), step.weapon);
            }
        }
        // The next case equips the same hero, so the main skill of this one is taken away first.
        hero->DelSkill(hero->GetMainSkillGroupID(), false);
    }
}

} // namespace
} // namespace TansyGame
