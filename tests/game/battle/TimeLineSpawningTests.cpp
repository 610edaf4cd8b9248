#include "engine/core/Arithmetic.h"
#include "engine/render/cameras/FollowCamera.h"
#include "engine/render/tiles/Grid.h"
#include "engine/render/tiles/Tilemap.h"
#include "engine/render/tiles/TilemapRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/images/Image.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/tiles/TilemapCameraViewer.h"
#include "game/battle/tiles/TilemapColliderGenerator.h"
#include "game/battle/timeline/MapTimeLineArena.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MapTimeLineInfinite.h"
#include "game/battle/timeline/MapTimeLineLimited.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/stages/BattleCache.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/system/Global.h"
#include "game/tools/RandomHelper.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/presentation/VFXManager.h"
#include "support/engine/TestBundle.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <gmock/gmock.h>

#include <map>
#include <ranges>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace TansyGame {
namespace {

using namespace ECS;
using Engine::Rect;
using CellSet = std::set<std::pair<int32_t, int32_t>>;

// Map 1 runs time-line group 5; map 2 is an arena of 8 s; map 3 a war game whose waves 1001 and 1002 run groups 7
// and 8 and end at two kills. Effect 1 triples the spawns of the time line's rows of type 4 and effect 4 brings them
// back to one; effects 2 and 3 name a factor or a type of 0.
class TimeLineSpawningTest : public Testing::KitTest {
protected:
    static constexpr const char* kMonsters = "id,type,face_type\n11,0,1\n12,1,1\n13,2,1\n14,4,1\n15,3,1";

    void Load(std::string timeLines, std::string monsters = kMonsters)
    {
        Testing::LoadTables({
            {"Maps", "id,type,timeline_group,show_time\n1,1,5,0\n2,10,0,8\n3,6,0,0"},
            {"Monster", std::move(monsters)},
            {"MonsterProp", "id,base_hp,base_atk\n3,1000,50"},
            {"WarGame", "id,timeline,kill_num\n1001,7,2\n1002,8,2"},
            {"MapsTimeline", std::move(timeLines)},
            {"SkillEffect",
             "id,target_type,type,value_1,value_2,value_3\n1,1,6,4,3,0\n2,1,6,4,0,0\n3,1,6,0,3,0\n4,1,6,4,1,0"},
        });
        game.Init();
        battle = Engine::SceneObject::Create("Battle");
        controller = battle->AddComponent<MapTimeLineController>();
    }
    void TearDown() override
    {
        if (controller) {
            controller->UnInit();
        }
        game.UnInit();
        KitTest::TearDown();
    }

    void Start(int32_t mapId)
    {
        const auto [group, map] = std::pair{mapId == 1 ? 5 : 0, mapId};
        controller->Init(group, map);
        controller->Start();
    }

    /// The factories' spawn counts after each tick, by the clock's time.
    std::map<int32_t, std::vector<int32_t>> TickAndRecordSpawns(int ticks)
    {
        std::map<int32_t, std::vector<int32_t>> spawnedAt;
        const auto& factories = controller->curTimeLine()->factories();
        std::vector<int32_t> before(factories.size());
        for (int i = 0; i < ticks; ++i) {
            controller->Tick(100);
            for (size_t f = 0; f < factories.size(); ++f) {
                if (factories[f]->spawnTimes != before[f]) {
                    before[f] = factories[f]->spawnTimes;
                    spawnedAt[factories[f]->cfg()->id].push_back(controller->currentTime());
                }
            }
        }
        return spawnedAt;
    }

    GameWorld& game = GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    Engine::Ref<Engine::SceneObject> battle;
    Engine::Ref<MapTimeLineController> controller;
};

TEST_F(TimeLineSpawningTest, RowsSpawnOnTheirCutsOnceOnTheirTickOrNever)
{
    Load("id,group,monster_id,monster_base,monster_num,summon,summon_value,time_start,time_end,time_cut\n"
         "31,5,11,3,2,2,4,10000,20000,3000\n" // a window cut every 3 s
         "32,5,11,3,1,2,4,12345,12345,0\n"    // a moment the clock never shows
         "33,5,11,3,3,2,4,12300,12300,0\n"    // a moment it does
         "34,5,11,3,1,2,4,1000,3000,0\n"      // a window cut at its start only
         "35,5,11,3,1,2,4,500,900,-1\n");     // a window cut on every tick
    Start(1);
    const Ref<MapTimeLineLimited> stage = controller->curTimeLine().As<MapTimeLineLimited>();
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->group(), 5) << "the map's own group";
    const auto spawnedAt = TickAndRecordSpawns(250);
    EXPECT_EQ(spawnedAt.at(31), (std::vector<int32_t>{10000, 13000, 16000, 19000}));
    EXPECT_FALSE(spawnedAt.contains(32));
    EXPECT_EQ(spawnedAt.at(33), (std::vector<int32_t>{12300}));
    EXPECT_EQ(spawnedAt.at(34), (std::vector<int32_t>{1000}));
    EXPECT_EQ(spawnedAt.at(35), (std::vector<int32_t>{500, 600, 700, 800, 900}));

    const auto& factories = controller->curTimeLine()->factories();
    EXPECT_EQ(factories[0]->spawnMonsterCount, 8);
    EXPECT_EQ(factories[2]->spawnPerCount, 3);
    // 1000 base hit points at 100% of the row and of the map.
    EXPECT_FLOAT_EQ(factories[0]->hp(), 1000);
    EXPECT_FLOAT_EQ(factories[0]->atk(), 50);
    EXPECT_EQ(controller->curTimeLine()->totalTime(), 20000);
    EXPECT_TRUE(factories[0]->done());
}

TEST_F(TimeLineSpawningTest, ARowsWarningGoesUpOnceFourSecondsAhead)
{
    /// The banners that the battle's display is asked to show: the row's warning, and for how many seconds.
    struct Banners : Engine::EventTarget {
        void On(int32_t type, int32_t seconds) { shown.emplace_back(type, seconds); }
        std::vector<std::pair<int32_t, int32_t>> shown;
    } banners;
    const Ref<BattleUIOpt> display = BattleUIOpt::sharedInstance();
    display->onShowWarning.Add(&banners, &Banners::On);
    Load("id,group,monster_id,monster_base,warning,time_start,time_end\n36,5,11,3,7,5000,5000\n37,5,11,3,1,4300,4300");
    UDebug::SetEnable(true, false);
    Start(1);
    for (int i = 0; i < 9; ++i) {
        controller->Tick(100);
    }
    EXPECT_EQ(LogFileText().find("Time_Line_id = 36"), std::string::npos);
    EXPECT_EQ(banners.shown, (std::vector<std::pair<int32_t, int32_t>>{{1, 4}}))
        << "a start after 4 s warns at 300 ms, a warning of 1 as any";
    controller->Tick(100); // 1000 ms, 4 s before the start of row 36
    const std::string log = LogFileText();
    const size_t first = log.find("Time_Line_id = 36");
    EXPECT_NE(first, std::string::npos);
    for (int i = 0; i < 40; ++i) {
        controller->Tick(100);
    }
    EXPECT_EQ(LogFileText().find("Time_Line_id = 36", first + 1), std::string::npos) << "once only";
    EXPECT_NE(LogFileText().find("Time_Line_id = 37"), std::string::npos);
    EXPECT_EQ(banners.shown, (std::vector<std::pair<int32_t, int32_t>>{{1, 4}, {7, 4}})) << "each for 4 s, once";
    display->onShowWarning.Remove(&banners, &Banners::On);
    BattleUIOpt::Destroy();
}

TEST_F(TimeLineSpawningTest, EachRowDrawsItsMonsterInRowOrder)
{
    // With this seed the generator's next three states fall in the first, second and last third of its range.
    RandomHelper::random() = XorShiftRandom(0xdeadbeef);
    Load("id,group,monster_id,monster_base,time_start,time_end\n"
         "41,5,11 12 13,3,100,100\n42,5,11 12 13,3,100,100\n43,5,11 12 13,3,100,100");
    Start(1);
    std::vector<int32_t> picked;
    for (const auto& factory : controller->curTimeLine()->factories()) {
        picked.push_back(factory->MonsterID());
    }
    EXPECT_EQ(picked, (std::vector<int32_t>{11, 12, 13}));
}

TEST_F(TimeLineSpawningTest, CirclesAndTeamsFaceThePlayer)
{
    Load("id,group,monster_id,monster_base,monster_team,time_start,time_end\n"
         "51,5,11,3,0,100,100\n52,5,11,3,2,100,100\n53,5,11,3,1,100,100");
    Start(1);
    const auto& factories = controller->curTimeLine()->factories();
    // Four on a circle of 5 about the player at the origin: each alone faces the player; a team takes the first one's
    // direction, and a locked team keeps it.
    struct Case {
        size_t row;
        std::vector<Vector2> dirs;
        bool locked;
    };
    for (const Case& c :
         {Case{0, {{-1, 0}, {0, -1}, {1, 0}, {0, 1}}, false}, Case{1, {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}, false},
          Case{2, {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}, true}}) {
        SCOPED_TRACE(c.row);
        const auto records = factories[c.row]->GetWithCircle(4, {0, 0}, 5);
        ASSERT_EQ(records.size(), 4u);
        const Vector2 places[] = {{5, 0}, {0, 5}, {-5, 0}, {0, -5}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(records[i].position.x, places[i].x, 1e-5);
            EXPECT_NEAR(records[i].position.y, places[i].y, 1e-5);
            EXPECT_NEAR(records[i].dir.x, c.dirs[i].x, 1e-5);
            EXPECT_NEAR(records[i].dir.y, c.dirs[i].y, 1e-5);
            EXPECT_EQ(records[i].lockFaceDir, c.locked);
        }
    }
    // A ring keeps to its radii, and a squeeze pulls x halfway to the centre.
    for (const MonsterEntityInfo& record : factories[0]->RandomWithCircle(20, {0, 0}, 3, 11, 0)) {
        const float r = std::sqrt(record.position.x * record.position.x + record.position.y * record.position.y);
        EXPECT_GE(r, 3 - 1e-4);
        EXPECT_LE(r, 11 + 1e-4);
    }
    for (const MonsterEntityInfo& record : factories[0]->RandomWithCircle(20, {0, 0}, 4, 4, 0.5f)) {
        EXPECT_LE(std::fabs(record.position.x), 2 + 1e-4);
    }
}

TEST_F(TimeLineSpawningTest, TheMultiplierAppliesToItsTypeOnly)
{
    Load("id,group,monster_id,monster_base,monster_num,summon,summon_value,type,time_start,time_end\n"
         "61,5,11,3,10,2,4,4,100,100\n"
         "62,5,11,3,10,2,4,3,100,100");
    Start(1);
    // Set as a map's effect sets it, through the battle.
    const Ref<BattleScene> scene = BattleScene::Create();
    BattleSceneTestAccess::SetMapController(*scene, controller);
    scene->SetMonsterSpawnNum(4, 3);
    controller->Tick(100);
    const auto& factories = controller->curTimeLine()->factories();
    EXPECT_EQ(factories[0]->spawnPerCount, 30);
    EXPECT_EQ(factories[1]->spawnPerCount, 10);
    // A spawn that ignores the limit ignores the multiplier too.
    factories[0]->Spawn(true);
    EXPECT_EQ(factories[0]->spawnPerCount, 10);
}

TEST_F(TimeLineSpawningTest, TheBattlesStartReservesTheWarningArrivalAndDeathOfItsBossesAndOfNoOtherRow)
{
    Testing::TestBundle bundle;
    const std::vector<std::string> effects{"boss_warn", "boss_born", "boss_die", "imp_born", "imp_die"};
    for (const std::string& name : effects) {
        bundle.Template("Assets/Resources/VFX/" + name + ".prefab", {name, {{"VFXffect"}}});
    }
    bundle.UseAsBuiltIn();
    const Ref<OrvenKit::VFXManager> manager = OrvenKit::VFXManager::sharedInstance();
    // Row 71 brings imps in a ring, row 72 a boss.
    Load("id,group,monster_id,monster_base,monster_num,summon,summon_value,time_start,time_end\n"
         "71,5,11,3,10,2,4,900000,900000\n"
         "72,5,13,3,1,0,5,900000,900000",
         "id,type,face_type,vfx_born,vfx_die\n11,0,1,imp_born,imp_die\n13,2,1,boss_born,boss_die");
    Start(1);
    for (const std::string& name : effects) {
        EXPECT_EQ(manager->ExistsInPool(name), name.starts_with("boss")) << name;
    }
}

TEST_F(TimeLineSpawningTest, TheCapLimitsRingsButNeverABoss)
{
    Load("id,group,monster_id,monster_base,monster_num,summon,summon_value,type,time_start,time_end\n"
         "61,5,11,3,10,1,5 0,4,100,100\n"
         "62,5,13,3,1,0,1 1 10 10,0,100,100");
    Start(1);
    const auto spawnMonsters = [this](int count) {
        for (int i = 0; i < count; ++i) {
            BattleEvents::NotifyMonsterSpawn(world.Create(), 11);
        }
    };
    const auto& factories = controller->curTimeLine()->factories();
    // With debug output on, the cap is 200.
    UDebug::SetEnable(true, false);
    spawnMonsters(200);
    factories[0]->Spawn(false);
    EXPECT_EQ(factories[0]->spawnPerCount, 0);
    for (int i = 0; i < 200; ++i) {
        BattleEvents::NotifyMonsterDead(world.Create(), 11, true);
    }

    DBConfig::Global::SetGmMonsterLimit(50);
    controller->SetTimeLineIncreaseNum(4, 3);
    spawnMonsters(25);
    controller->Tick(100);
    // Ten a spawn, three times over, and 25 places left under the limit.
    EXPECT_EQ(factories[0]->spawnPerCount, 25);
    EXPECT_TRUE(factories[1]->spawningBoss());

    spawnMonsters(25);
    factories[0]->spawnPerCount = 0;
    factories[0]->Spawn(false);
    EXPECT_EQ(factories[0]->spawnPerCount, 0);
    factories[1]->Spawn(false);
    EXPECT_TRUE(factories[1]->spawningBoss()) << "a boss comes whatever the crowd";
    factories[0]->Spawn(true);
    EXPECT_EQ(factories[0]->spawnPerCount, 10);
}

TEST_F(TimeLineSpawningTest, TheCapLimitsTheRingTheCircleAndTheSpawnPointButNoOtherLayout)
{
    // Ten a spawn in each layout: a ring, a circle, a spawn point's disc, a boss and a layout the battle does not know.
    Load("id,group,monster_id,monster_base,monster_num,summon,summon_value,time_start,time_end\n"
         "61,5,11,3,10,1,5 0,100,100\n"
         "62,5,11,3,10,2,4,100,100\n"
         "63,5,11,3,10,3,1 4,100,100\n"
         "64,5,13,3,10,0,1 1 10 10,100,100\n"
         "65,5,11,3,10,4,4,100,100");
    Start(1);
    // With debug output on, the limit may be set.
    UDebug::SetEnable(true, false);
    DBConfig::Global::SetGmMonsterLimit(50);
    for (int i = 0; i < 45; ++i) {
        BattleEvents::NotifyMonsterSpawn(world.Create(), 11);
    }
    // Five places are left under the limit of 50.
    const auto& factories = controller->curTimeLine()->factories();
    const int32_t perSpawn[] = {5, 5, 5, 10, 10};
    for (size_t row = 0; row < std::size(perSpawn); ++row) {
        SCOPED_TRACE(factories[row]->cfg()->id);
        factories[row]->Spawn(false);
        EXPECT_EQ(factories[row]->spawnPerCount, perSpawn[row]);
    }
}

TEST_F(TimeLineSpawningTest, ALayoutSpawnsOnlyWithItsNumbersAndARowWithoutItsMonsterNever)
{
    // Ten a spawn: each layout with its numbers and with too few or too many; a spawn point that the battle has and
    // one that it lacks; a row of a monster that is not there, and one of a strength that is not there.
    Load("id,group,monster_id,monster_base,monster_num,summon,summon_value,time_start,time_end\n"
         "71,5,11,3,10,1,5 0,900000,900000\n"
         "72,5,11,3,10,1,5,900000,900000\n"
         "73,5,11,3,10,2,4,900000,900000\n"
         "74,5,11,3,10,2,4 1,900000,900000\n"
         "75,5,11,3,10,3,5 4,900000,900000\n"
         "76,5,11,3,10,3,5,900000,900000\n"
         "77,5,11,3,10,3,9 4,900000,900000\n"
         "78,5,13,3,1,0,1 1 10,900000,900000\n"
         "79,5,99,3,10,1,5 0,0,900000\n"
         "80,5,11,9,10,1,5 0,900000,900000");
    const Ref<BattleScene> scene = BattleScene::Create();
    const Ref<Engine::SceneObject> points = Engine::SceneObject::Create("SpawnRoot");
    const Ref<Engine::SceneObject> point = Engine::SceneObject::Create("5");
    point->transform()->SetParent(points->transform());
    point->transform()->SetPosition({4, 2, 0});
    BattleSceneTestAccess::SetSpawnPoints(*scene, points->transform());
    Start(1);
    EXPECT_EQ(log.Take(MonsterFactory::kMissingMonsterLine), 1);
    EXPECT_EQ(log.Take(MonsterFactory::kMissingMonsterBaseLine), 1);

    const auto& factories = controller->curTimeLine()->factories();
    const int32_t spawned[] = {10, 0, 10, 0, 10, 0, 0, 0, 0, 10};
    ASSERT_EQ(factories.size(), std::size(spawned));
    for (size_t row = 0; row < std::size(spawned); ++row) {
        SCOPED_TRACE(factories[row]->cfg()->id);
        if (row != 8) {
            factories[row]->Spawn(false);
        }
        EXPECT_EQ(factories[row]->spawnMonsterCount, spawned[row]);
        EXPECT_FALSE(factories[row]->spawningBoss());
    }
    // The row of no monster is done at its first tick and spawns nothing; the one of no strength has none.
    controller->Tick(100);
    EXPECT_TRUE(factories[8]->done());
    EXPECT_EQ(factories[8]->spawnMonsterCount, 0);
    EXPECT_FLOAT_EQ(factories[9]->hp(), 0);
    EXPECT_FLOAT_EQ(factories[9]->atk(), 0);
    BattleScene::Destroy();
}

TEST_F(TimeLineSpawningTest, ARowSetsTheCamerasSizeAsItsStartComes)
{
    // Row 81 widens the camera to 7 at 300 ms, over a second.
    Load("id,group,monster_id,monster_base,time_start,time_end,cam_adjust\n81,5,11,3,300,300,700");
    Start(1);
    const Ref<BattleScene> scene = BattleScene::Create();
    BattleSceneTestAccess::SetMapController(*scene, controller);
    const auto camera = Engine::SceneObject::Create("camera")->AddComponent<Engine::FollowCamera>();
    camera->SetLensSize(5);
    BattleSceneTestAccess::SetCamera(*scene, camera);
    for (const auto& [time, lens] : {std::pair{200, 5.0F}, std::pair{300, 7.0F}}) {
        SCOPED_TRACE(time);
        while (controller->currentTime() < time) {
            controller->Tick(100);
        }
        RunSeconds(1.1);
        EXPECT_FLOAT_EQ(camera->lensSize(), lens);
    }
}

TEST_F(TimeLineSpawningTest, AnEffectMultipliesTheSpawnsOfItsTypeOfRowUntilItEnds)
{
    Load("id,group,monster_id,monster_base,monster_num,summon,summon_value,type,time_start,time_end\n"
         "61,5,11,3,10,1,5 0,4,100,100\n"
         "62,5,11,3,10,1,5 0,3,100,100");
    Start(1);
    const Ref<BattleScene> scene = BattleScene::Create();
    BattleSceneTestAccess::SetMapController(*scene, controller);
    const Entity hero = world.Create(PlayerAuth{});
    const auto& factories = controller->curTimeLine()->factories();
    struct Case {
        int32_t effect;
        bool remove;
        int32_t typeFour;
    };
    for (const Case& c : {Case{2, false, 0}, Case{3, false, 0}, Case{1, false, 3}, Case{4, false, 1}, Case{1, false, 3},
                          Case{2, true, 3}, Case{1, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.effect << (c.remove ? " ended" : " given"));
        EffectUtility::DoEffect(hero, hero, c.effect, Entity{}, c.remove, 1);
        EXPECT_EQ(factories[0]->increaseNum, c.typeFour);
        EXPECT_EQ(factories[1]->increaseNum, 0) << "a row of another type";
    }
    EffectUtility::DoEffect(hero, hero, 1, Entity{}, false, 1);
    controller->Tick(100);
    EXPECT_EQ(factories[0]->spawnPerCount, 30) << "ten a spawn, three times over";
    EXPECT_EQ(factories[1]->spawnPerCount, 10);
}

TEST_F(TimeLineSpawningTest, ABossHoldsTheClockUntilItIsPlacedAndEndsWithTheBattle)
{
    Load("id,group,monster_id,monster_base,monster_num,summon,summon_value,time_start,time_end\n"
         "71,5,13,3,1,0,9 1 10 10,300,300\n"
         "72,5,11,3,1,2,4,100,5000");
    Start(1);
    const auto& timeLine = controller->curTimeLine();
    ASSERT_EQ(timeLine->bossNodes().size(), 1u);
    EXPECT_EQ(timeLine->bossNodes()[0]->startTime, 300);
    for (int i = 0; i < 6; ++i) {
        controller->Tick(100);
    }
    // The boss came due at 300 ms, and the clock stands while it is brought on.
    EXPECT_EQ(controller->currentTime(), 300);
    EXPECT_TRUE(controller->pausedBySpecialMonster());
    // Spawn point 9 is missing: after the retreat's second, the clock goes on without the boss.
    RunSeconds(1.2);
    EXPECT_FALSE(controller->pausedBySpecialMonster());
    controller->Tick(100);
    EXPECT_EQ(controller->currentTime(), 400);

    // A second boss whose battle ends before it arrives never arrives.
    const Shared<MonsterFactory> boss = timeLine->factories()[0];
    boss->Spawn(false);
    EXPECT_TRUE(boss->spawningBoss());
    controller->UnInit();
    controller = {};
    EXPECT_FALSE(boss->spawningBoss());
    RunSeconds(2);
}

TEST_F(TimeLineSpawningTest, ABossOfAMapWithoutWallsOfTilesComesUnwalledWhateverTheShapeOfItsBarrier)
{
    // A rectangle of 6 by 4 and an ellipse of half-axes 4 and 3 about spawn point 5, which the battle has.
    Load("id,group,monster_id,monster_base,monster_num,summon,summon_value,time_start,time_end\n"
         "81,5,13,3,1,0,5 0 6 4,900000,900000\n"
         "82,5,13,3,1,0,5 1 4 3,900000,900000");
    const Ref<BattleScene> scene = BattleScene::Create();
    const Ref<Engine::SceneObject> points = Engine::SceneObject::Create("SpawnRoot");
    const Ref<Engine::SceneObject> point = Engine::SceneObject::Create("5");
    point->transform()->SetParent(points->transform());
    BattleSceneTestAccess::SetSpawnPoints(*scene, points->transform());
    Start(1);
    for (const auto& factory : controller->curTimeLine()->factories()) {
        SCOPED_TRACE(factory->cfg()->id);
        factory->Spawn(false);
        RunSeconds(1.1 + static_cast<double>(DBConfig::Global::BossWarningTime()));
        EXPECT_FALSE(factory->spawningBoss());
        EXPECT_EQ(factory->spawnMonsterCount, 1) << "the boss came";
        EXPECT_TRUE(world.Query<>().With<Layer_Tag_Barrier>().IsEmpty());
    }
    BattleScene::Destroy();
}

/// A battle whose spawn point 5 stands at (4, 2), over a tile map of unit cells whose floor's viewer may know the
/// map's bounds. Rows 81 and 82 bring bosses that no tick reaches, each walled in when it is called: a rectangle of 6
/// by 4 and an ellipse of half-axes 4 and 3 about the point.
class BossBarrierTest : public TimeLineSpawningTest {
protected:
    BossBarrierTest()
    {
        Load("id,group,monster_id,monster_base,monster_num,summon,summon_value,time_start,time_end\n"
             "81,5,13,3,1,0,5 0 6 4,900000,900000\n"
             "82,5,13,3,1,0,5 1 4 3,900000,900000");
        scene = BattleScene::Create();
        const Ref<Engine::SceneObject> points = Engine::SceneObject::Create("SpawnRoot");
        const Ref<Engine::SceneObject> point = Engine::SceneObject::Create("5");
        point->transform()->SetParent(points->transform());
        point->transform()->SetPosition({4, 2, 0});
        BattleSceneTestAccess::SetSpawnPoints(*scene, points->transform());

        const Ref<Engine::SceneObject> map = Engine::SceneObject::Create("walls");
        map->AddComponent<Engine::Grid>();
        const Ref<Engine::SceneObject> layer = Engine::SceneObject::Create("wall tiles");
        layer->transform()->SetParent(map->transform());
        layer->AddComponent<Engine::Tilemap>();
        layer->AddComponent<Engine::TilemapRenderer>();
        const Ref<TilemapColliderGenerator> generator = map->AddComponent<TilemapColliderGenerator>();
        generator->m_defaultTile = Engine::Create<Engine::Tile>();
        const Ref<Engine::SceneObject> floor = Engine::SceneObject::Create("floor");
        viewer = floor->AddComponent<TilemapCameraViewer>();
        viewer->m_grid = floor->AddComponent<Engine::Grid>();
        Start(1);
    }

    /// The cells that the barrier of the row's boss walls, each with a solid box and a trigger on the barrier's layer.
    CellSet Barrier(size_t row)
    {
        controller->curTimeLine()->factories().at(row)->Spawn(false);
        RunSeconds(1.1);
        std::map<std::pair<int32_t, int32_t>, int32_t> colliders;
        world.Query<>().With<Layer_Tag_Barrier>().ForEach(
            [&](Entity, const Rook::Fix2D::Position2D& position, const TileInfo& info) {
                EXPECT_EQ(info.Type, TileInfo::ColliderType::DynamicBlock);
                ++colliders[{Engine::FloorToInt(position.Value.x), Engine::FloorToInt(position.Value.y)}];
            });
        CellSet cells;
        for (const auto& [cell, count] : colliders) {
            EXPECT_EQ(count, 2) << cell.first << "," << cell.second;
            cells.insert(cell);
        }
        return cells;
    }

    Ref<BattleScene> scene;
    Ref<TilemapCameraViewer> viewer;
};

TEST_F(BossBarrierTest, ABossesRectangleOfWallsLosesEachSideThatTheMapsBoundsCutOff)
{
    // The rectangle's cells, chosen by their centres, are 1 to 6 across and 0 to 3 up. A side beyond the bounds lies
    // on them, and only its corners are walled; the bounds are in cells of the viewer's grid.
    struct Case {
        const char* name;
        Engine::Vector2 viewerPitch;
        Rect bounds;
        CellSet cells;
    };
    const CellSet ring{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {1, 1}, {6, 1},
                       {1, 2}, {6, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}};
    const CellSet cutRightAndBottom{{1, 1}, {5, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}};
    const Case cases[] = {
        {"no bounds", {1, 1}, Rect(0, 0, 0, 0), ring},
        {"bounds of no height", {1, 1}, Rect(0, 0, 5, 0), ring},
        {"bounds of no width", {1, 1}, Rect(0, 0, 0, 5), ring},
        {"bounds wider than the walls", {1, 1}, Rect::MinMax(-10, -10, 20, 20), ring},
        {"right and bottom cut", {1, 1}, Rect::MinMax(-10, 1, 6, 20), cutRightAndBottom},
        {"left and top cut",
         {1, 1},
         Rect::MinMax(2, -10, 20, 3),
         {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {6, 1}, {2, 2}, {6, 2}}},
        {"right and bottom cut in wide, low cells", {2, 0.5f}, Rect::MinMax(-5, 2, 3, 40), cutRightAndBottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewer->m_grid->SetCellSize(c.viewerPitch);
        viewer->SetTileBounds(c.bounds);
        EXPECT_EQ(Barrier(0), c.cells);
    }
}

TEST_F(BossBarrierTest, ABossesEllipseOfWallsKeepsWithinTheMapsBounds)
{
    // About the point's cell, (4, 2): its half-axes as the row gives them without bounds; with bounds, half the span
    // from the point less its half-axis, or the bounds where they are nearer, to the point plus its half-axis less a
    // cell, or the bounds.
    struct Case {
        const char* name;
        Rect bounds;
        Rect extent;
    };
    const Case cases[] = {
        {"no bounds", Rect(0, 0, 0, 0), Rect::MinMax(0, -1, 8, 5)},
        {"bounds wider than the walls", Rect::MinMax(-100, -100, 100, 100), Rect::MinMax(1, 0, 7, 4)},
        {"right and bottom cut", Rect::MinMax(-100, 1, 6, 100), Rect::MinMax(1, 1, 7, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewer->SetTileBounds(c.bounds);
        const CellSet cells = Barrier(1);
        ASSERT_FALSE(cells.empty());
        const auto [left, right] = std::ranges::minmax(cells | std::views::keys);
        const auto [bottom, top] = std::ranges::minmax(cells | std::views::values);
        EXPECT_EQ(Rect::MinMax(left, bottom, right, top), c.extent);
    }
}

TEST_F(TimeLineSpawningTest, ABossNodeShowsTheBossToComeAndHidesItOnceFought)
{
    BossNode node(3000);
    node.stateUI = Engine::SceneObject::Create("node")->AddComponent<Engine::Image>();
    const Ref<Engine::SceneObject> shown = node.stateUI->sceneObject();
    // Still to come it stands still; at its moment, while it is fought, it pulses and keeps pulsing.
    struct Case {
        int32_t time;
        bool active, pulses;
    };
    for (const Case& c :
         {Case{2900, true, false}, Case{3000, true, true}, Case{3000, true, true}, Case{4000, false, true}}) {
        SCOPED_TRACE(c.time);
        node.Refresh(c.time);
        EXPECT_EQ(shown->activeSelf(), c.active);
        RunSeconds(0.25);
        EXPECT_EQ(shown->transform()->localScale().x > 1.01F, c.pulses);
    }
    // The test's package has no battle window pictures.
    log.Take("There is no picture");
}

TEST_F(TimeLineSpawningTest, ATimeLineWithoutRowsEndsOnItsFirstTick)
{
    Load("id,group\n1,1");
    Start(1);
    ASSERT_TRUE(controller->curTimeLine());
    EXPECT_EQ(controller->curTimeLine()->totalTime(), 0);
    controller->Tick(100);
    EXPECT_FALSE(controller->curTimeLine()->enabled());
}

TEST_F(TimeLineSpawningTest, AResumedBattleTakesUpItsClockKillsAndScore)
{
    Load("id,group\n1,1");
    Start(1);
    BattleCache cache;
    cache.gameTime = 12.3f;
    cache.killMonsterCount = 5;
    cache.monsterScore = 70;
    controller->ResetWithCache(cache);
    EXPECT_EQ(controller->currentTime(), 12300);
    EXPECT_EQ(controller->monsterKilledCount(), 5);
    EXPECT_EQ(controller->monsterScore(), 70);
}

TEST_F(TimeLineSpawningTest, AnArenaCountsDownItsLastSeconds)
{
    Load("id,group\n1,1");
    std::map<int32_t, int32_t> told;
    // One delegate, so that the same one is removed: the event outlives the test.
    const Delegate<int32_t> count([&told](int32_t left) { ++told[left]; });
    BattleEvents::onArenaBattleWillEnd += count;
    Start(2);
    for (int i = 0; i < 80; ++i) {
        controller->Tick(100);
    }
    BattleEvents::onArenaBattleWillEnd -= count;
    EXPECT_EQ(told, (std::map<int32_t, int32_t>{{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}}));
    EXPECT_FALSE(controller->curTimeLine()->enabled());
}

TEST_F(TimeLineSpawningTest, AWarGameWaveEndsByKillsAndTheNextReusesIt)
{
    Load("id,group,monster_id,monster_base,time_start,time_end\n81,7,11,3,100,100\n82,8,12,3,100,100");
    Start(3);
    EXPECT_FALSE(controller->curTimeLine());
    std::vector<int32_t> finished;
    const Engine::EventTarget listener;
    BattleEvents::onGameWarTimeLineFinished.Add(&listener, [&](int32_t id) { finished.push_back(id); });
    BattleEvents::NotifyGameWarTimeLineBegin(1001);
    const Ref<MapTimeLineInfinite> wave = controller->curTimeLine().As<MapTimeLineInfinite>();
    ASSERT_TRUE(wave);
    EXPECT_EQ(controller->needKillCount(), 2);
    // An object (type 4) and a system kill do not count; an ordinary monster and a unit boss do.
    BattleEvents::NotifyMonsterDead(world.Create(), 14, false);
    BattleEvents::NotifyMonsterDead(world.Create(), 11, true);
    BattleEvents::NotifyMonsterDead(world.Create(), 11, false);
    EXPECT_EQ(controller->monsterKilledCount(), 1);
    EXPECT_FALSE(controller->SwitchNextGroup(1002)); // not done yet
    BattleEvents::NotifyUnitBossDead(15);
    EXPECT_TRUE(wave->isDone());
    EXPECT_TRUE(wave->factories().empty());
    EXPECT_EQ(controller->monsterKilledCount(), 2) << "a cleared wave has none left to kill, until the next begins";
    // A unit boss that the wave's clearing kills dies after the wave is done: it neither counts nor ends the wave
    // again, which would show one foe fewer than none and report the wave twice.
    BattleEvents::NotifyUnitBossDead(15);
    EXPECT_EQ(controller->monsterKilledCount(), 2);
    RunFrames();
    EXPECT_THAT(finished, testing::ElementsAre(1001));

    for (int i = 0; i < 15; ++i) {
        controller->Tick(100);
    }
    EXPECT_TRUE(controller->SwitchNextGroup(1002));
    EXPECT_EQ(controller->currentTime(), 0) << "each wave's clock starts again";
    EXPECT_EQ(controller->monsterKilledCount(), 0);
    EXPECT_EQ(controller->runKilledCount(), 1) << "the ordinary monster; the run's count goes on across the waves";
    EXPECT_EQ(controller->curTimeLine(), wave);
    EXPECT_EQ(controller->curWarGameId(), 1002);
    EXPECT_EQ(wave->factories().at(0)->MonsterID(), 12);
    // Sprite bosses of both types count as well.
    BattleEvents::NotifyMonsterDead(world.Create(), 13, false);
    BattleEvents::NotifyMonsterDead(world.Create(), 15, false);
    EXPECT_TRUE(wave->isDone());
    EXPECT_FALSE(controller->SwitchNextGroup(0));
}

} // namespace
} // namespace TansyGame
