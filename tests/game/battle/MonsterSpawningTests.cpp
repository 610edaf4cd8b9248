/*
 * Follows a monster from its table row to an entity in the world. MonsterFactory turns a row, its
 * base values and a list of property changes into a MonsterEntityInfo, and MapTimeLineController
 * spawns entities from such records, either when its time-line ticks or through SpawnMonster. The
 * record tests need only tables; the spawning tests also set up the game, a sprite template and a
 * running controller. Much of what they check is that monsters sharing a picture or a list of
 * changes do not pass their own marks and values on to each other.
 */
#include "engine/scene/SceneObject.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Monster.h"
#include "kit/base/logging/UDebug.h"
#include "sprites/sheets/SpriteAuth.h"
#include "support/engine/LogLines.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

namespace TansyGame {
namespace {

using namespace ECS;
using Rook::Fix2D::Position2D;

// Kept as integers because the records list properties by number, as the tables do: the "6 500" of
// monster 11 is a crit of 500.
constexpr int32_t kSpeed = static_cast<int32_t>(UnitPropTypeIndex::SPEED);
constexpr int32_t kCurHp = static_cast<int32_t>(UnitPropTypeIndex::CUR_HP);
constexpr int32_t kAtk = static_cast<int32_t>(UnitPropTypeIndex::ATK);
constexpr int32_t kCrit = static_cast<int32_t>(UnitPropTypeIndex::CRIT);

// Monsters 11 (ordinary), 12 (an elite that lives 30 s and bounces) and 13 (a sprite boss) share the picture "bat".
// Monster 11 carries a crit of 500, and rows "3 7 1" (three values) and "0 9" (key 0) that are no property changes.
class MonsterSpawningTest : public Testing::KitTest {
protected:
    MonsterSpawningTest()
    {
        // Both rows of group 5 start at 100 and take their base health of 1000 and attack of 50
        // from MonsterProp row 3. Row 93 belongs to group 6, which the controller below is not
        // started with.
        Testing::LoadTables({
            {"Maps", "id,type,timeline_group\n1,1,5"},
            {"Monster", "id,type,face_type,res_id,spd_monster,spd_min_monster,life_time,move_type,camp,props\n"
                        "11,0,1,bat,200,100,0,0,2,6 500; 3 7 1; 0 9\n"
                        "12,1,1,bat,200,100,30000,1,2,\n"
                        "13,2,1,bat,150,0,0,0,2,"},
            {"MonsterProp", "id,base_hp,base_atk\n3,1000,50"},
            {"MapsTimeline",
             "id,group,monster_id,monster_base,monster_num,summon,summon_value,time_start,time_end,if_end\n"
             "91,5,11,3,2,2,4,100,100,0\n"
             "92,5,12,3,3,2,4,100,100,0\n"
             "93,6,13,3,1,2,4,100,100,1"},
        });
        game.Init();
        resources = BattleResource::sharedInstance();
        resources->Init();
        // The template is registered under the same name as the rows' res_id, so monsters 11, 12
        // and 13 are built from one shared sprite entity.
        picture = SceneObject::CreateTemplate("bat");
        picture->AddComponent<SSR::SpriteAuth>();
        resources->TryCreateSpriteEntity("bat", 1, picture);
        battle = Engine::SceneObject::Create("Battle");
        controller = battle->AddComponent<MapTimeLineController>();
        controller->Init(5, 1);
        controller->Start();
    }
    void TearDown() override
    {
        // The controller goes first, while the resources and the world it was set up on still
        // exist.
        controller->UnInit();
        resources->ClearAll();
        game.UnInit();
        KitTest::TearDown();
    }

    // Finds monsters by the id of the MapsTimeline row that spawned them, not by their monster id.
    // A monster spawned outside the time-line does not count towards either row.
    std::vector<Entity> SpawnedBy(int32_t row)
    {
        std::vector<Entity> found;
        for (const Entity entity : world.Query<TimeLineCompoent>().Entities()) {
            if (world.Get<TimeLineCompoent>(entity).id == row) {
                found.push_back(entity);
            }
        }
        return found;
    }

    GameWorld& game = GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    Ref<BattleResource> resources;
    Ref<SceneObject> picture;
    Ref<SceneObject> battle;
    Ref<MapTimeLineController> controller;
};

// Turning a row into a record touches no world, so these tests load just the columns they need and
// skip the heavier set-up.
class MonsterRecordTest : public Testing::KitTest {};

TEST_F(MonsterRecordTest, ARecordTakesEachFieldFromItsOwnColumn)
{
    Testing::LoadTables(
        {{"Monster", "id,hp_type,atk_cd,repel_cd,shadow_height,shadow_offset,spd_monster,spd_min_monster\n"
                     "21,1,700,300,50,20,200,100\n"
                     "22,0,700,300,50,20,100,100"}});
    // Times are turned from milliseconds into seconds and lengths from hundredths into units: 700
    // becomes 0.7 and 50 becomes 0.5. The values differ from each other so that a swapped column
    // would show.
    const MonsterEntityInfo lasting = MonsterFactory::CreateMonsterBaseInfo(*DBConfig::Monster::Get(21));
    EXPECT_TRUE(lasting.hpInfinite);
    EXPECT_FLOAT_EQ(lasting.damageCoolDown, 0.7F);
    EXPECT_FLOAT_EQ(lasting.hitBackCoolDown, 0.3F);
    EXPECT_FLOAT_EQ(lasting.shadowHight, 0.5F);
    EXPECT_FLOAT_EQ(lasting.shadowOffsetX, 0.2F);
    EXPECT_TRUE(lasting.speedLimit) << "slowed near the player from 2 to 1";
    const MonsterEntityInfo plain = MonsterFactory::CreateMonsterBaseInfo(*DBConfig::Monster::Get(22));
    EXPECT_FALSE(plain.hpInfinite);
    EXPECT_FALSE(plain.speedLimit) << "its slowest is its speed";
}

TEST_F(MonsterRecordTest, ARowsOwnPropertiesAddToTheChangesAndAShrineDoesNoHarm)
{
    // Monster 23 is a shrine (type 4) whose row adds 300 to its top health and 500 to its crit.
    Testing::LoadTables({{"Monster", "id,type,props\n23,4,1 300; 6 500"}});
    const int32_t maxHp = static_cast<int32_t>(UnitPropTypeIndex::MAX_HP);
    // A change is a property index with a flat amount and a share in ten-thousandths, so this one
    // adds 300 to crit and scales nothing.
    MonsterProps changes{{kCrit, {300, 0}}};
    const MonsterEntityInfo shrine = MonsterFactory::CreateMonsterInfo(
        *DBConfig::Monster::Get(23), {0, 0}, {1, 0}, 50, 1000, UnitCampType::unkown, &changes, 0, false, false);
    // The base health of 1000 plus the row's 300. The base attack of 50 passed in is dropped for a
    // shrine, and its mass is 0 as well.
    EXPECT_FLOAT_EQ(shrine.hp, 1300);
    EXPECT_FLOAT_EQ(shrine.atk, 0);
    EXPECT_FLOAT_EQ(shrine.mass, 0);
    // Speed, attack, current health and top health come first in this fixed order, and further
    // properties follow. propValues runs parallel to it, which is why index 1 below is the attack.
    EXPECT_EQ(shrine.propIndices, (std::vector<int32_t>{kSpeed, kAtk, kCurHp, maxHp, kCrit}));
    EXPECT_FLOAT_EQ(shrine.propValues[1], 0);
    // The change of 300 and the row's own 500 are merged into one crit entry of 800 rather than
    // listed twice.
    EXPECT_FLOAT_EQ(shrine.propValues.back(), 800);
}

TEST_F(MonsterSpawningTest, ChangesApplyInOrderToTheirOwnProperty)
{
    const DBConfig::Monster& bat = *DBConfig::Monster::Get(12);
    struct Case {
        const char* name;
        MonsterProps changes;
        float hp, atk, speed, speedMin;
        std::vector<int32_t> indices;
    };
    // The share scales the base value and the flat amount is added after it: 1000 x 1.5 + 100 =
    // 1600. For speed, the flat 1 raises both limits, from 2 to 3 and from 1 to 2.
    const Case cases[] = {
        {"half again and 100 more", {{kCurHp, {100, 5000}}}, 1600, 50, 2, 1, {kSpeed, kAtk, kCurHp, 1}},
        {"a faster monster is faster at its slowest too",
         {{kSpeed, {1, 0}}},
         1000,
         50,
         3,
         2,
         {kSpeed, kAtk, kCurHp, 1}},
        {"attack doubled, then a crit listed",
         {{kAtk, {0, 10000}}, {kCrit, {300, 9999}}},
         1000,
         100,
         2,
         1,
         {kSpeed, kAtk, kCurHp, 1, kCrit}},
        {"an index that names no property is left out",
         {{-1, {5, 0}}, {999, {5, 0}}},
         1000,
         50,
         2,
         1,
         {kSpeed, kAtk, kCurHp, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are const, so each call works on a copy of its own list.
        MonsterProps changes = c.changes;
        const MonsterEntityInfo info = MonsterFactory::CreateMonsterInfo(
            bat, {1, 2}, {0, 0}, 50, 1000, UnitCampType::unkown, &changes, 92, false, false);
        EXPECT_FLOAT_EQ(info.hp, c.hp);
        EXPECT_FLOAT_EQ(info.atk, c.atk);
        EXPECT_FLOAT_EQ(info.moveSpeed, c.speed);
        EXPECT_FLOAT_EQ(info.speedMin, c.speedMin);
        EXPECT_EQ(info.propIndices, c.indices);
        // Slots 2 and 3 hold current and top health. Both must equal the final health, even where
        // the change names only the current one.
        EXPECT_FLOAT_EQ(info.propValues[2], c.hp);
        EXPECT_FLOAT_EQ(info.propValues[3], c.hp);
        EXPECT_EQ(info.dir, Vector2(1, 0)) << "no direction faces right";
        // The call passes no camp of its own, so the row's camp column decides.
        EXPECT_EQ(info.campType, UnitCampType::enemy);
    }
}

TEST_F(MonsterSpawningTest, OnlyAMonsterOfTheEnemiesCampChasesThePlayer)
{
    const DBConfig::Monster& bat = *DBConfig::Monster::Get(11);
    for (const UnitCampType camp : {UnitCampType::enemy, UnitCampType::player, UnitCampType::unkown}) {
        SCOPED_TRACE(static_cast<int32_t>(camp));
        MonsterEntityInfo record = MonsterFactory::CreateMonsterInfo(bat, {3, 0}, {1, 0}, 10, 500, UnitCampType::unkown,
                                                                     nullptr, 0, false, false);
        // Set after the record is made, because creation replaces an unkown camp with the row's.
        // Only this way does unkown reach SpawnMonster.
        record.campType = camp;
        std::vector<Entity> spawned;
        MapTimeLineController::SpawnMonster(std::span(&record, 1), bat, &spawned);
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(world.Has<EnemyComponent>(spawned[0]), camp == UnitCampType::enemy);
        EXPECT_EQ(world.Has<MoveToPlayerComponent>(spawned[0]), camp == UnitCampType::enemy);
    }
}

TEST_F(MonsterSpawningTest, TwoSpawnsOfOneRowGetTheSameProperties)
{
    // Two fixes of one property add up to a single entry, flat 15 and share 10000. Applied one
    // after the other they would give (50 + 10) x 2 + 5 = 125 instead of 115.
    controller->FixAllEnemyProp(UnitPropTypeIndex::ATK, 10, 0);
    controller->FixAllEnemyProp(UnitPropTypeIndex::ATK, 5, 10000);
    const Shared<MonsterFactory> factory = controller->curTimeLine()->factories().at(0);
    const MonsterEntityInfo first = factory->NewMonsterInfo({0, 0}, {1, 0}, false, UnitCampType::unkown);
    // The second record is the real check: had the first call left the row's crit in the shared
    // list, this one would end with 1000.
    const MonsterEntityInfo second = factory->NewMonsterInfo({0, 0}, {1, 0}, false, UnitCampType::unkown);
    // 50 doubled, plus 15; the row's own crit of 500 is listed once in each.
    EXPECT_FLOAT_EQ(first.atk, 115);
    EXPECT_FLOAT_EQ(second.atk, 115);
    EXPECT_EQ(first.propValues, second.propValues);
    EXPECT_EQ(first.propIndices, (std::vector<int32_t>{kSpeed, kAtk, kCurHp, 1, kCrit}));
    EXPECT_FLOAT_EQ(first.propValues.back(), 500);
    // Still the attack entry alone, so the rows' own properties stayed out of the list that the
    // factories share.
    EXPECT_EQ(controller->curTimeLine()->propList().Count(), 1);
}

TEST_F(MonsterSpawningTest, RowsThatShareAPictureSpawnMonstersOfTheirOwnKind)
{
    // SetEnable returns the former setting, which is put back right after the tick. The log line
    // looked for below has to be written even while diagnostics are off.
    const bool debug = UDebug::SetEnable(false, false);
    controller->Tick(100);
    UDebug::SetEnable(debug, false);
    EXPECT_NE(LogFileText().find(std::string(Testing::HeadOf(MonsterFactory::kTemplateMadeLine)) + "bat"),
              std::string::npos)
        << "also without the diagnostics";
    const std::vector<Entity> bats = SpawnedBy(91);
    const std::vector<Entity> elites = SpawnedBy(92);
    ASSERT_EQ(bats.size(), 2u);
    ASSERT_EQ(elites.size(), 3u);
    // Two monsters of row 91 and three of row 92, spawned in the same tick.
    EXPECT_EQ(controller->monsterCount(), 5);
    for (const Entity bat : bats) {
        EXPECT_EQ(world.Get<MonsterComponent>(bat).monsterId, 11);
        // Life time and bouncing belong to monster 12 alone. They would show up here if spawning
        // had marked the shared sprite entity instead of the copies made from it.
        EXPECT_FALSE(world.Has<MonsterLifeTimeCompoent>(bat));
        EXPECT_FALSE(world.Has<ReflectionTypeComponent>(bat));
        EXPECT_FLOAT_EQ(world.Get<HealthComponent>(bat).hp, 1000);
        EXPECT_TRUE(world.Has<EnemyComponent>(bat));
        EXPECT_FLOAT_EQ(world.Get<SkillPropComponent>(bat).critValue, 500);
        const auto& props = world.Get<Engine::EntityBuffer<PropElementData>>(bat);
        // The buffer is indexed by property, so a crit entry stretches it to kCrit + 1 slots,
        // although the record lists only five properties.
        EXPECT_EQ(props.size(), kCrit + 1);
        EXPECT_FLOAT_EQ(PropElementData::GetPropValue(props, UnitPropTypeIndex::SPEED), 2);
    }
    for (const Entity elite : elites) {
        EXPECT_EQ(world.Get<MonsterComponent>(elite).monsterId, 12);
        EXPECT_FLOAT_EQ(world.Get<MonsterLifeTimeCompoent>(elite).value, 30);
        EXPECT_TRUE(world.Has<ReflectionTypeComponent>(elite));
        // The shared entity's prototype mark must not be carried over to the monsters copied from
        // it.
        EXPECT_FALSE(world.Has<PrototypeTag>(elite));
    }
    // Monsters spawn facing the player at the origin, mirrored to their side.
    const Vector2 at = world.Get<Position2D>(bats[0]).Value;
    EXPECT_NEAR(at.x, 4, 1e-5);
    // At x = 4 the player at the origin is to the left, hence -1.
    EXPECT_EQ(world.Get<FaceDirComponent>(bats[0]).faceTo, -1);

    // A boss of the same picture from outside the time-line carries no ordinary monster's marks.
    const DBConfig::Monster& boss = *DBConfig::Monster::Get(13);
    const MonsterEntityInfo record =
        MonsterFactory::CreateMonsterInfo(boss, {3, 0}, {1, 0}, 10, 500, UnitCampType::unkown, nullptr, 0, true, false);
    std::vector<Entity> spawned;
    MapTimeLineController::SpawnMonster(std::span(&record, 1), boss, &spawned);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(world.Get<BossComponent>(spawned[0]).bossId, 13);
    EXPECT_FALSE(world.Has<MonsterComponent>(spawned[0]));
    EXPECT_FALSE(world.Has<OutViewLifeTime>(spawned[0]));
    RunFrames(1); // the boss is announced in the late update
    ASSERT_EQ(controller->bossEntityList().size(), 1u);
    EXPECT_TRUE(controller->bossEntityList()[0].whenDeadGameEnd);
    EXPECT_FALSE(controller->IsBossDead());
    // Asked for without a picture, the name yields the entity registered in the set-up. Three
    // kinds of monster have been spawned from it by now, and it must still bear no mark of them.
    EXPECT_FALSE(world.Has<MonsterComponent>(resources->TryCreateSpriteEntity("bat", 1))) << "the shared one is clean";
}

} // namespace
} // namespace TansyGame
