#include "game/battle/timeline/MapTimeLineController.h"

#include "engine/scene/SceneObject.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/units/MonsterUnit.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

namespace TansyGame {
namespace {

using namespace ECS;
using Rook::Fix2D::Position2D;

// A base score of 100 that grows by 5 in each tick of every tenth second, and a boss bonus that falls by 10 every
// second second. A kill of the time-line row scores 100 x 2 x 150% of the base at the time; a boss brings 4 bases.
class MapTimeLineControllerTest : public Testing::KitTest {
protected:
    MapTimeLineControllerTest()
    {
        Testing::LoadTables({
            {"Maps", "id,monster_score,type\n1,100,1"},
            {"Global", "id,clint_value_2\nScore_timevalue,10 500\nScore_boss_timevalue,2 1000"},
            {"Monster", "id,type\n11,0\n12,2"},
            {"MonsterProp", "id,score_mul,score_mul_2\n3,2,4"},
            {"MapsTimeline", "id,group,monster_base,score_level,time_end\n21,9,3,150,1000"},
        });
        game.Init();
        battle = Engine::SceneObject::Create("Battle");
        controller = battle->AddComponent<MapTimeLineController>();
        controller->Init(0, 1);
        controller->Start();
    }
    void TearDown() override
    {
        controller->UnInit();
        game.UnInit();
        KitTest::TearDown();
    }

    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            controller->Tick(100);
        }
    }

    Entity Enemy() { return world.Create(Unit_CampType{2}, TimeLineCompoent{21}, Position2D({0, 0})); }

    GameWorld& game = GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    Engine::Ref<Engine::SceneObject> battle;
    Engine::Ref<MapTimeLineController> controller;
};

TEST_F(MapTimeLineControllerTest, TheBaseScoreGrowsOnEveryTickOfAQualifyingSecond)
{
    Ticks(99);
    EXPECT_FLOAT_EQ(controller->fixedBaseScore(), 100);
    Ticks(1); // 10.0 s
    EXPECT_FLOAT_EQ(controller->fixedBaseScore(), 105);
    Ticks(9); // 10.9 s
    EXPECT_FLOAT_EQ(controller->fixedBaseScore(), 150);
    Ticks(90); // 19.9 s
    EXPECT_FLOAT_EQ(controller->fixedBaseScore(), 150);
    Ticks(1);
    EXPECT_FLOAT_EQ(controller->fixedBaseScore(), 155);
    EXPECT_EQ(controller->currentTime(), 20000);

    // Paused, or held by a map event, the clock stands.
    controller->Pause();
    Ticks(5);
    controller->Resume();
    BattleEvents::NotifyMapEventActived(1, 2);
    Ticks(5);
    EXPECT_EQ(controller->currentTime(), 20000);
    BattleEvents::NotifyMapEventFinished(1, 2, true);
    Ticks(1);
    EXPECT_EQ(controller->currentTime(), 20100);
}

TEST_F(MapTimeLineControllerTest, KillsScoreByTheirRowAndABossPaysItsDecayedBonus)
{
    const Entity monster = Enemy();
    BattleEvents::NotifyMonsterSpawn(monster, 11);
    BattleEvents::NotifyMonsterSpawn(Enemy(), 11);
    EXPECT_EQ(controller->monsterCount(), 2);
    BattleEvents::NotifyMonsterDead(monster, 11, false);
    EXPECT_EQ(controller->monsterScore(), 300);
    EXPECT_EQ(controller->monsterKilledCount(), 1);
    BattleEvents::NotifyMonsterDead(Enemy(), 11, true); // the system's removal: counted out, never scored
    EXPECT_EQ(controller->monsterCount(), 0);
    EXPECT_EQ(controller->monsterScore(), 300);
    EXPECT_EQ(controller->monsterKilledCount(), 1);

    const Entity boss = Enemy();
    controller->OnEntityBossSpawn(boss, 12, {0, 0}, false);
    EXPECT_FLOAT_EQ(controller->bossExtScore(), 400);
    EXPECT_FALSE(controller->IsBossDead());
    Ticks(20); // the bonus falls at 2 s, not at 1 s
    EXPECT_FLOAT_EQ(controller->bossExtScore(), 390);
    BattleEvents::NotifyEntityBossDead(boss);
    EXPECT_EQ(controller->bossScre(), 690);
    EXPECT_FLOAT_EQ(controller->bossExtScore(), 0);
    EXPECT_EQ(controller->bossKillCount(), 1);
    EXPECT_TRUE(controller->IsBossDead());
}

TEST_F(MapTimeLineControllerTest, ADyingMonsterStopsAndPlaysOutItsDeath)
{
    Rook::Fix2D::PhysicsMass mass;
    mass.InverseMass = 0.5f;
    const Entity monster =
        world.Create(MonsterComponent{11}, FaceDirComponent{}, mass, Rook::Fix2D::PhysicsColliderBlob{});
    controller->OnBeforeMonsterDead(monster);
    EXPECT_TRUE(world.Has<DeadTag>(monster));
    EXPECT_TRUE(world.Get<StopMoveComponent>(monster).value);
    EXPECT_TRUE(world.Get<FaceDirComponent>(monster).CheckLockState(FaceDirComponent::Lock));
    EXPECT_EQ(world.Get<Rook::Fix2D::PhysicsMass>(monster).InverseMass, 0);
    EXPECT_EQ(world.Get<PhysicsMassBake>(monster).InverseMass, 0.5f);
    EXPECT_FALSE(world.Has<Rook::Fix2D::PhysicsColliderBlob>(monster));
    EXPECT_TRUE(world.Get<LifeAuth>(monster).deadCountDown);
    EXPECT_FLOAT_EQ(world.Get<LifeAuth>(monster).lifeTime, 0.1f); // no animation: one tenth

    // A second notice finds it dying already.
    world.Edit<LifeAuth>(monster).lifeTime = 3;
    controller->OnBeforeMonsterDead(monster);
    EXPECT_EQ(world.Get<LifeAuth>(monster).lifeTime, 3);
}

} // namespace
} // namespace TansyGame

namespace TansyGame {
namespace {

TEST_F(MapTimeLineControllerTest, AUnitBossCountsFromItsSpawnToItsRemoval)
{
    const auto Boss = [&](int32_t id, UnitCampType camp) {
        auto boss = MakeShared<MonsterUnit>();
        boss->Init(world.Create(Position2D({0, 0}), TimeLineCompoent{21}),
                   Engine::SceneObject::Create("boss")->transform(), id);
        boss->SetCamp(camp);
        MonsterEntityInfo info;
        info.id = id;
        info.hp = 100;
        info.monsterType = MonsterUnit::kUnitBossType;
        boss->OnSpawn(info);
        BattleEvents::NotifyUnitBossSpawn(boss.get(), id, {0, 0});
        return boss;
    };
    const auto ally = Boss(11, UnitCampType::player);
    const auto boss = Boss(12, UnitCampType::enemy);
    EXPECT_EQ(controller->enemyBossCount(), 1) << "an allied boss is no enemy";
    controller->GameEnd();
    EXPECT_TRUE(boss->willGameEnd) << "the stage time ran out while it lived";

    boss->UnInit();
    EXPECT_EQ(controller->bossKillCount(), 1);
    EXPECT_TRUE(controller->IsBossDead());

    controller->UnInit();
    EXPECT_TRUE(ally->isDead()) << "the living boss units go with the time-line";
    controller->Init(0, 1);
}

TEST_F(MapTimeLineControllerTest, ATrapUnitIsForgottenWhenOneOfItsKindDies)
{
    const auto Trap = [&](int32_t id) {
        auto trap = MakeShared<MapTrapUnit>();
        trap->Init(world.Create(Position2D({0, 0})), Engine::SceneObject::Create("trap")->transform(), id);
        MonsterEntityInfo info;
        info.id = id;
        info.hp = 1;
        trap->OnSpawn(info);
        BattleEvents::NotifyUnitMonsterSpawn(trap.get(), id, {0, 0});
        return trap;
    };
    const auto first = Trap(11);
    const auto other = Trap(12);
    const auto second = Trap(11);
    BattleEvents::NotifyUnitMonsterDead(11);
    EXPECT_EQ(controller->unitMonsters(), (std::vector<Shared<MonsterUnit>>{other, second}));
    BattleEvents::NotifyUnitMonsterDead(13);
    EXPECT_EQ(controller->unitMonsters().size(), 2U) << "an id of none of them changes nothing";
}

} // namespace
} // namespace TansyGame
