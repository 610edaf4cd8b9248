// Monsters of the sample game spawned from the templates that the packer made.

#include "engine/scene/SceneObject.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/assets/AssetSystemSetup.h"
#include "game/battle/combat/MonsterSkill.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/battle/world/UnitPositionSystems.h"
#include "game/tables/Maps.h"
#include "game/tables/Monster.h"
#include "game/units/MonsterUnit.h"
#include "support/game/AssetTest.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/Tables.h"

#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

using namespace ECS;

// Rows that the sample monster table must hold: two imps that shoot, a boss made of a sprite and a
// boss made of a unit.
constexpr int32_t kImp = 111;
constexpr int32_t kFrostImp = 112;
constexpr int32_t kTroll = 131;
constexpr int32_t kDragon = 132;

// A whole battle over the sample tables and packed templates. Set-up goes from tables and shaders
// to the world, the resources, the battle and its controller; TearDown undoes the controller, the
// resources and the world in the reverse order, before the base class's own.
class SampleMonsterSpawn : public Testing::AssetTest {
protected:
    SampleMonsterSpawn()
    {
        Testing::LoadSampleTables();
        AssetSystemSetup::LoadAllShaders();
        game.Init();
        resources = BattleResource::sharedInstance();
        resources->Init();
        battle = BattleScene::Create();
        controller = SceneObject::Create("Battle")->AddComponent<MapTimeLineController>();
        // The map is the table's first row, so the sample tables need at least one.
        controller->Init(0, DBConfig::Maps::All()[0]->id);
    }
    void TearDown() override
    {
        controller->UnInit();
        resources->ClearAll();
        game.UnInit();
        AssetTest::TearDown();
    }

    // Spawns one monster past the time line: it makes a single record facing (-1, 0) with 900 hit
    // points and hands it over as a span of one. The tests read both figures back.
    std::vector<Entity> Spawn(int32_t monsterId)
    {
        // Dereferenced unchecked, so the id must be one of the table's.
        const DBConfig::Monster& row = *DBConfig::Monster::Get(monsterId);
        const MonsterEntityInfo record = MonsterFactory::CreateMonsterInfo(
            row, {2, 0}, {-1, 0}, 10, 900, UnitCampType::unkown, nullptr, 0, true, false);
        std::vector<Entity> spawned;
        MapTimeLineController::SpawnMonster(std::span(&record, 1), row, &spawned);
        return spawned;
    }

    GameWorld& game = GameWorld::sharedInstance();
    // Bound before the constructor's body runs, so world() is called ahead of game.Init(), and
    // `game` must stay declared above it.
    EntityWorld& world = game.world();
    Ref<BattleResource> resources;
    Ref<BattleScene> battle;
    Ref<MapTimeLineController> controller;
};

TEST_F(SampleMonsterSpawn, ASpriteBossAndAUnitBossComeFromTheirOwnTemplates)
{
    const std::vector<Entity> dragon = Spawn(kDragon);
    ASSERT_EQ(dragon.size(), 1u);
    EXPECT_EQ(world.Get<BossComponent>(dragon[0]).bossId, kDragon);
    EXPECT_TRUE(world.Has<UnitSrcTag>(dragon[0]));
    EXPECT_FLOAT_EQ(world.Get<SpeedComponent>(dragon[0]).value, 1.3f);
    EXPECT_FALSE(controller->IsBossDead()) << "the unit boss is counted at once";
    // The template unit, which every monster of that model clones, stays as it was made.
    const DBConfig::Monster& row = *DBConfig::Monster::Get(kDragon);
    // Asks by the model's path and its scale, which the row gives in percent: a ResScale of 150 is
    // 1.5. The cast comes first to keep the fraction.
    const Shared<MonsterUnit> source =
        resources->GetOrCreateUnitEntity<MonsterUnit>(row.ResId, static_cast<float>(row.ResScale) / 100, 0, true);
    ASSERT_TRUE(source);
    // What makes a boss of the unit belongs on the spawned clone alone.
    EXPECT_FALSE(world.Has<BossComponent>(source->entity()));
    EXPECT_FALSE(world.Has<HealthComponent>(source->entity()));

    const std::vector<Entity> troll = Spawn(kTroll);
    ASSERT_EQ(troll.size(), 1u);
    EXPECT_EQ(world.Get<BossComponent>(troll[0]).bossId, kTroll);
    EXPECT_FALSE(world.Has<UnitSrcTag>(troll[0]));
    // A boss carries BossComponent in place of MonsterComponent, so a query for common monsters,
    // as in the debug spawn's test, passes it over.
    EXPECT_FALSE(world.Has<MonsterComponent>(troll[0]));
    EXPECT_FLOAT_EQ(world.Get<HealthComponent>(troll[0]).hp, 900);
    // Each has its skills: the troll its sprite skills, linked to it.
    EXPECT_FALSE(world.Query<MonsterSkillComponent>().Entities().empty());
}

TEST_F(SampleMonsterSpawn, TheRangedMonstersShootMissilesThatFlyTheWayTheyFace)
{
    struct Case {
        int32_t monster, skill;
        size_t missiles;
        float speed;
    };
    // The imp fires one fireball at 4.5 units a second, the frost imp a fan of three icicles over 40 degrees at 4.
    for (const Case& c : {Case{kImp, 1, 1, 4.5F}, Case{kFrostImp, 2, 3, 4}}) {
        SCOPED_TRACE(c.monster);
        const std::vector<Entity> spawned = Spawn(c.monster);
        ASSERT_EQ(spawned.size(), 1u);
        // Copied before the skill is used, so that flights are measured from where the monster
        // stood when it fired.
        const Vector2 from = world.Get<Rook::Fix2D::Position2D>(spawned[0]).Value;
        MonsterSkill::UseSkill(spawned[0], c.skill);
        RunFrames();
        std::vector<Entity> missiles;
        for (const Entity missile : world.Query<SkillComponent>().Entities()) {
            // The first case's imp is not destroyed and is still about in the second. Matching the
            // skill keeps any missile of its skill 1 out of the frost imp's count for skill 2.
            if (world.Get<SkillComponent>(missile).skillId == c.skill) {
                missiles.push_back(missile);
            }
        }
        ASSERT_EQ(missiles.size(), c.missiles);
        RunSeconds(0.5);
        for (const Entity missile : missiles) {
            // Half a second on, each has flown its way, within the fan's 20 degrees of the monster's facing (-1, 0).
            const Vector2 flown = world.Get<Rook::Fix2D::Position2D>(missile).Value - from;
            // The tolerance is a fifth of the way: 2.25 give or take 0.45 for the fireball, 2 give
            // or take 0.4 for an icicle.
            EXPECT_NEAR(Engine::Length(flown), c.speed * 0.5F, c.speed * 0.1F);
            // With a facing of (-1, 0), -flown.x over the length is the cosine of the angle
            // between them. The fan's outer icicles are at 20 degrees, a cosine of about 0.94, so
            // 0.93 lets them through with little to spare.
            EXPECT_GT(-flown.x, Engine::Length(flown) * 0.93F);
        }
        for (const Entity missile : missiles) {
            world.Destroy(missile);
        }
    }
}

// Runs each case from an empty field: spawn, compare every monster with the figures expected of
// it, then destroy the monsters and their skills. The first case passes the values that stand for
// "use the row's", and the others pass values that must win over the row's.
TEST_F(SampleMonsterSpawn, TheDebugSpawnBringsItsCountOfTheMonsterAtItsPointWithTheFiguresItIsGiven)
{
    // Spawn point 5 stands at (4, 2). The imp's row: speed 1.2, a touch every second, skill 1; the frost imp's the same
    // with skill 2.
    const Ref<SceneObject> points = SceneObject::Create("SpawnRoot");
    const Ref<SceneObject> point = SceneObject::Create("5");
    point->transform()->SetParent(points->transform());
    point->transform()->SetPosition({4, 2, 0});
    BattleSceneTestAccess::SetSpawnPoints(*battle, points->transform());
    // The fields down to coolDown are the call's arguments, the Held ones the outcome. A scale or
    // skill of 0 and a speed or coolDown of -1 fall back on the row, so an imp given -1 walks at
    // 1.2, whereas a speed of 0 is a real value and leaves the monster standing.
    struct Case {
        std::string_view name;
        int32_t monster, count;
        float scale, speed, range;
        int32_t skill;
        float coolDown;
        // What each monster that comes has.
        float scaleHeld, speedHeld, coolDownHeld;
        int32_t skillHeld;
    };
    // A size of 0 is the row's, which is 1.
    const Case cases[] = {
        {"one, at the point, with the row's size, speed, touch and skill", kImp, 1, 0, -1, 3, 0, -1, 1, 1.2F, 1, 1},
        {"three on the circle of the range, with a size, speed, touch and skill of their own", kImp, 3, 1.5F, 2.5F, 2,
         2, 0.25F, 1.5F, 2.5F, 0.25F, 2},
        {"a speed of 0, a touch of 0 and skill 1 are theirs too", kFrostImp, 2, 0, 0, 1.5F, 1, 0, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapTimeLineController::TestGenMonster(c.monster, UnitCampType::enemy, c.count, c.scale, 5, {0, 0}, 50, 7,
                                              c.speed, c.range, c.skill, c.coolDown);
        const std::vector<Entity> spawned = world.Query<MonsterComponent>().Entities();
        ASSERT_EQ(spawned.size(), static_cast<size_t>(c.count));
        for (const Entity monster : spawned) {
            const Vector2 at = world.Get<Rook::Fix2D::Position2D>(monster).Value;
            // A lone monster ignores the range and stands on the point itself; three with a range
            // of 2 each stand 2 away from (4, 2).
            EXPECT_NEAR(Engine::Distance(at, Vector2(4, 2)), c.count == 1 ? 0 : c.range, 1e-4);
            EXPECT_FLOAT_EQ(world.Get<BodyScaleComponent>(monster).value, c.scaleHeld);
            EXPECT_FLOAT_EQ(world.Get<HealthComponent>(monster).hp, 50);
            EXPECT_FLOAT_EQ(world.Get<SkillPropComponent>(monster).atk, 7);
            EXPECT_FLOAT_EQ(world.Get<SpeedComponent>(monster).value, c.speedHeld);
            EXPECT_FLOAT_EQ(world.Get<DamageCoolDownComponent>(monster).coolInterval, c.coolDownHeld);
            EXPECT_EQ(world.Get<Unit_CampType>(monster).type, static_cast<int32_t>(UnitCampType::enemy));
            EXPECT_TRUE(world.Has<EnemyComponent>(monster));
            std::vector<int32_t> skills;
            for (const Entity skill : world.Query<MonsterSkillComponent>().Entities()) {
                // Skills are entities of their own that name their monster as host, so a monster's
                // skills are found by searching them all.
                if (world.Get<MonsterSkillComponent>(skill).host == monster) {
                    skills.push_back(world.Get<MonsterSkillComponent>(skill).skillId);
                }
            }
            // The whole list is compared, so a given skill has to replace the row's: the frost imp
            // given skill 1 must hold {1}, not {2, 1}.
            EXPECT_EQ(skills, std::vector<int32_t>{c.skillHeld});
        }
        // A monster left over would spoil the next case's count, as one imp and three more make
        // four.
        for (const Entity entity : world.Query<MonsterComponent>().Entities()) {
            world.Destroy(entity);
        }
        for (const Entity entity : world.Query<MonsterSkillComponent>().Entities()) {
            world.Destroy(entity);
        }
    }
    // Nothing of a monster the tables lack.
    MapTimeLineController::TestGenMonster(999, UnitCampType::enemy, 1, 0, 5, {0, 0}, 50, 7, -1, 1, 0, -1);
    // Holds only because the loop above destroyed its last case's monsters too.
    EXPECT_TRUE(world.Query<MonsterComponent>().Entities().empty());
}

TEST_F(SampleMonsterSpawn, AUnitMonsterIsShownWhereItsBodyIs)
{
    // The dragon, a unit boss, through the debug spawn as through the time line: a clone of its model's template that
    // the presentation moves to where its body is shown, each clone on its own.
    BattleSceneTestAccess::MakeUnits(*battle);
    MapTimeLineController::TestGenMonster(kDragon, UnitCampType::enemy, 2, 0, 0, {0, 0}, 50, 7, -1, 3, 0, -1);
    // The list is taken before the third dragon is spawned, so that one is added by hand and not
    // counted twice.
    std::vector<Entity> dragons = world.Query<BossComponent>().Entities();
    dragons.push_back(Spawn(kDragon).at(0));
    ASSERT_EQ(dragons.size(), 3u);
    const Vector2 shown[] = {{3, 4}, {-1, 2}, {5, -6}};
    std::vector<Shared<Unit>> units;
    for (size_t i = 0; i < dragons.size(); ++i) {
        const Shared<Unit> unit = battle->FindUnit(dragons[i]);
        ASSERT_TRUE(unit);
        // This is a copy, which changes nothing until it is set back. Only InterpolatedValue is
        // altered: Value stays where the body was spawned, so a presentation that read Value would
        // fail the check below.
        auto position = world.Get<Rook::Fix2D::Position2D>(unit->positionEntity());
        position.InterpolatedValue = shown[i];
        world.Set(unit->positionEntity(), position);
        units.push_back(unit);
    }
    // Run once by itself after all three bodies are set, with no other system's turn in between.
    // As the places differ, clones that shared one transform could not all match.
    world.System<UpdateUnitPositionSystemForPresentation>().Update();
    for (size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(units[i]->trans()->position(), Vector3(shown[i].x, shown[i].y, 0)) << i;
    }
}

} // namespace
} // namespace TansyGame
