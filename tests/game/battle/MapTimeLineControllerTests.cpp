/*
 * Runs a map time-line controller on small hand-written tables and checks its clock, its growing
 * base score, what kills pay, and how it keeps track of bosses and trap units. The fixture loads
 * the tables, brings up the shared game world and starts a controller. The tests then advance it
 * in steps of 100 ms and feed it spawns and deaths, mostly through BattleEvents, sometimes by
 * direct call. Expected scores are worked out from the table values, so a change to a table moves
 * the numbers in the tests.
 */
#include "game/battle/timeline/MapTimeLineController.h"

#include "engine/core/DelegateTarget.h"
#include "engine/scene/SceneObject.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/units/MonsterUnit.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <utility>
#include <vector>

namespace TansyGame {
namespace {

using namespace ECS;
using Rook::Fix2D::Position2D;

// A base score of 100 that grows by 5 in each tick of every tenth second, and a boss bonus that falls by 10 every
// second second. A kill of the time-line row scores 100 x 2 x 150% of the base at the time; a boss brings 4 bases.
// Monsters 11 to 15 are of the types 0, 2, 1, 3 and 5.
class MapTimeLineControllerTest : public Testing::KitTest {
protected:
    MapTimeLineControllerTest()
    {
        // The tables come first, then the world, then the controller, which is initialised before
        // it is started. Row 21 of the time-line names 3 as its monster_base, the id of the
        // MonsterProp row with the factors 2 and 4, and its score_level of 150 is the 150% in a
        // kill's score.
        Testing::LoadTables({
            {"Maps", "id,monster_score,type\n1,100,1"},
            {"Global", "id,clint_value_2\nScore_timevalue,10 500\nScore_boss_timevalue,2 1000"},
            {"Monster", "id,type\n11,0\n12,2\n13,1\n14,3\n15,5"},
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
        // Taken down in the reverse order of the set-up: the controller goes while the world is
        // still up. The world is a shared instance, so it has to be closed here before the next
        // test initialises it again.
        controller->UnInit();
        game.UnInit();
        KitTest::TearDown();
    }

    // Ten ticks make one second of the time-line's clock. They are sent one by one, since the
    // growth of the base score depends on how many ticks fall within a second, not just on the
    // time reached.
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            controller->Tick(100);
        }
    }

    // An entity tied to time-line row 21, through which its kill is scored. It is not announced to
    // the controller; the test does that itself.
    Entity Enemy() { return world.Create(Unit_CampType{2}, TimeLineCompoent{21}, Position2D({0, 0})); }
    /// A boss unit of the time-line's row, spawned and announced.
    Shared<MonsterUnit> UnitBoss(int32_t id, UnitCampType camp)
    {
        auto boss = MakeShared<MonsterUnit>();
        boss->Init(world.Create(Position2D({0, 0}), TimeLineCompoent{21}),
                   Engine::SceneObject::Create("boss")->transform(), id);
        // Camp and spawn data are filled in before the notice goes out, so a listener finds the
        // unit complete. The camp decides whether it counts as an enemy boss.
        boss->SetCamp(camp);
        MonsterEntityInfo info;
        info.id = id;
        info.hp = 100;
        info.monsterType = MonsterUnit::kUnitBossType;
        boss->OnSpawn(info);
        BattleEvents::NotifyUnitBossSpawn(boss.get(), id, {0, 0});
        return boss;
    }

    // Members are initialised in the order of their declaration, so game must stay ahead of world,
    // which is reached through it. Both are bound before the constructor's body runs.
    GameWorld& game = GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    Engine::Ref<Engine::SceneObject> battle;
    Engine::Ref<MapTimeLineController> controller;
};

TEST_F(MapTimeLineControllerTest, TheBaseScoreGrowsOnEveryTickOfAQualifyingSecond)
{
    // 9.9 s: the ticks of second 0 add nothing, although 0 is a multiple of ten too.
    Ticks(99);
    EXPECT_FLOAT_EQ(controller->fixedBaseScore(), 100);
    Ticks(1); // 10.0 s
    EXPECT_FLOAT_EQ(controller->fixedBaseScore(), 105);
    // Nine more ticks inside second 10 add 5 each: 105 + 9 x 5 = 150.
    Ticks(9); // 10.9 s
    EXPECT_FLOAT_EQ(controller->fixedBaseScore(), 150);
    Ticks(90); // 19.9 s
    EXPECT_FLOAT_EQ(controller->fixedBaseScore(), 150);
    Ticks(1);
    EXPECT_FLOAT_EQ(controller->fixedBaseScore(), 155);
    EXPECT_EQ(controller->currentTime(), 20000);

    // Paused, or held by a map event, the clock stands.
    controller->Pause();
    // Two separate holds, five ticks under each. The one check after both covers them together: a
    // leak in either would push the clock past 20000.
    Ticks(5);
    controller->Resume();
    BattleEvents::NotifyMapEventActived(1, 2);
    Ticks(5);
    EXPECT_EQ(controller->currentTime(), 20000);
    BattleEvents::NotifyMapEventFinished(1, 2, true);
    Ticks(1);
    EXPECT_EQ(controller->currentTime(), 20100);
}

TEST_F(MapTimeLineControllerTest, IntervalsOfOneSecondGrowTheBaseAndWearABossBonusDownFromTheFirstSecond)
{
    Testing::LoadTables({
        {"Maps", "id,monster_score,type\n1,100,1"},
        {"Global", "id,clint_value_2\nScore_timevalue,1 500\nScore_boss_timevalue,1 1000"},
        {"Monster", "id,type\n11,0\n12,2\n13,1\n14,3\n15,5"},
        {"MonsterProp", "id,score_mul,score_mul_2\n3,2,4"},
        {"MapsTimeline", "id,group,monster_base,score_level,time_end\n21,9,3,150,1000"},
    });
    // The fixture's controller was started under the ten-second tables, so it is taken down and
    // started afresh under the new ones.
    controller->UnInit();
    controller->Init(0, 1);
    controller->Start();
    controller->OnEntityBossSpawn(Enemy(), 12, {0, 0}, false);
    Ticks(9); // 0.9 s
    EXPECT_FLOAT_EQ(controller->fixedBaseScore(), 100);
    EXPECT_FLOAT_EQ(controller->bossExtScore(), 400);
    Ticks(1); // 1.0 s
    EXPECT_FLOAT_EQ(controller->fixedBaseScore(), 105);
    EXPECT_FLOAT_EQ(controller->bossExtScore(), 390);
}

TEST_F(MapTimeLineControllerTest, KillsScoreByTheirRowAndABossPaysItsDecayedBonus)
{
    const Entity monster = Enemy();
    BattleEvents::NotifyMonsterSpawn(monster, 11);
    BattleEvents::NotifyMonsterSpawn(Enemy(), 11);
    EXPECT_EQ(controller->monsterCount(), 2);
    // 100 x 2 x 150% = 300, with the base still at its starting value.
    BattleEvents::NotifyMonsterDead(monster, 11, false);
    EXPECT_EQ(controller->monsterScore(), 300);
    EXPECT_EQ(controller->monsterKilledCount(), 1);
    // This entity was never announced, yet the count drops from 1 to 0: the living are a plain
    // tally, not a list of entities.
    BattleEvents::NotifyMonsterDead(Enemy(), 11, true); // the system's removal: counted out, never scored
    EXPECT_EQ(controller->monsterCount(), 0);
    EXPECT_EQ(controller->monsterScore(), 300);
    EXPECT_EQ(controller->monsterKilledCount(), 1);

    const Entity boss = Enemy();
    controller->OnEntityBossSpawn(boss, 12, {0, 0}, false);
    EXPECT_FLOAT_EQ(controller->bossExtScore(), 400);
    EXPECT_FALSE(controller->IsBossDead());
    Ticks(10);
    EXPECT_FLOAT_EQ(controller->bossExtScore(), 400);
    Ticks(10); // the bonus falls at 2 s, not at 1 s
    EXPECT_FLOAT_EQ(controller->bossExtScore(), 390);
    // Unlike the base score, the bonus falls once per qualifying second and not on each tick of
    // it: it is still 390 after the rest of second 2 and the start of second 3.
    Ticks(10);
    EXPECT_FLOAT_EQ(controller->bossExtScore(), 390);
    // The boss pays its kill score plus what is left of the bonus: 300 + 390 = 690. At 3 s the
    // base has not grown yet.
    BattleEvents::NotifyEntityBossDead(boss);
    EXPECT_EQ(controller->bossScre(), 690);
    EXPECT_FLOAT_EQ(controller->bossExtScore(), 0);
    EXPECT_EQ(controller->bossKillCount(), 1);
    EXPECT_TRUE(controller->IsBossDead());
}

TEST_F(MapTimeLineControllerTest, EachKindOfMonsterCountsAndScoresAsItsTypeSays)
{
    // A kill of the row scores 300: as a monster's score for the types that are counted, as a boss's for the bosses,
    // and not at all for type 5. The display's score hears of each as it comes.
    using Score = std::pair<ScoreType, int32_t>;
    std::vector<Score> told;
    Engine::EventTarget listener;
    BattleUIOpt::sharedInstance()->onGameScroeChanged.Add(
        &listener, [&told](ScoreType type, int32_t score) { told.emplace_back(type, score); });
    struct Case {
        int32_t monsterId;
        int32_t counted;
        int32_t monsterScore;
        int32_t bossScore;
    };
    // The bosses 12 and 14 pay 300 without the 400 on top, because they are announced as plain
    // monsters and so bring no bonus.
    for (const Case& c :
         {Case{11, 1, 300, 0}, Case{13, 1, 300, 0}, Case{12, 0, 0, 300}, Case{14, 0, 0, 300}, Case{15, 0, 0, 0}}) {
        SCOPED_TRACE(c.monsterId);
        // The controller is shared by all the cases and its totals carry over, so each case
        // compares differences against these readings.
        const int32_t killed = controller->monsterKilledCount();
        const int32_t living = controller->monsterCount();
        const int32_t monsterScore = controller->monsterScore();
        const int32_t bossScore = controller->bossScre();
        const Entity monster = Enemy();
        BattleEvents::NotifyMonsterSpawn(monster, c.monsterId);
        BattleEvents::NotifyMonsterDead(monster, c.monsterId, false);
        EXPECT_EQ(controller->monsterKilledCount() - killed, c.counted);
        EXPECT_EQ(controller->monsterCount() - living, 1 - c.counted) << "only the counted kinds leave the living";
        EXPECT_EQ(controller->monsterScore() - monsterScore, c.monsterScore);
        EXPECT_EQ(controller->bossScre() - bossScore, c.bossScore);
        RunFrames(2);
        const std::vector<Score> expected = c.monsterScore > 0 ? std::vector<Score>{{ScoreType::kill, 300}}
                                            : c.bossScore > 0  ? std::vector<Score>{{ScoreType::Boss, 300}}
                                                               : std::vector<Score>{};
        // Emptying the list here leaves the next case with only its own notices.
        EXPECT_EQ(std::exchange(told, {}), expected);
    }
}

TEST_F(MapTimeLineControllerTest, OnlyTheLastEnemyBossToDieLetsTheTimeLineGoOn)
{
    // Both rounds use the same controller, so the count of 2 in the second round also shows that
    // the first round's bosses were dropped.
    for (const bool units : {false, true}) {
        SCOPED_TRACE(units ? "unit bosses" : "sprite bosses");
        // The limited time-line holds its clock while its bosses are fought.
        controller->PauseBySpecileMonsterSpawn();
        std::vector<Shared<MonsterUnit>> held;
        std::vector<Entity> sprites;
        for (const int32_t id : {12, 14}) {
            if (units) {
                held.push_back(UnitBoss(id, UnitCampType::enemy));
            } else {
                sprites.push_back(Enemy());
                controller->OnEntityBossSpawn(sprites.back(), id, {0, 0}, false);
            }
        }
        ASSERT_EQ(controller->enemyBossCount(), 2);
        // A unit boss is reported dead by its monster id, a sprite boss by its entity. The two ids
        // differ, so each notice means one boss.
        const auto Kill = [&](size_t index) {
            if (units) {
                BattleEvents::NotifyUnitBossDead(held[index]->monsterId());
            } else {
                BattleEvents::NotifyEntityBossDead(sprites[index]);
            }
        };
        Kill(0);
        EXPECT_TRUE(controller->pausedBySpecialMonster()) << "a boss is still there";
        Kill(1);
        EXPECT_FALSE(controller->pausedBySpecialMonster());
        EXPECT_TRUE(controller->IsBossDead());
        for (const Shared<MonsterUnit>& boss : held) {
            boss->UnInit();
        }
    }
}

TEST_F(MapTimeLineControllerTest, ADyingMonsterStopsAndPlaysOutItsDeath)
{
    // A mass other than zero, so that its clearing and the kept copy can be told apart.
    Rook::Fix2D::PhysicsMass mass;
    mass.InverseMass = 0.5f;
    const Entity monster =
        world.Create(MonsterComponent{11}, FaceDirComponent{}, mass, Rook::Fix2D::PhysicsColliderBlob{});
    controller->OnBeforeMonsterDead(monster);
    EXPECT_TRUE(world.Has<DeadTag>(monster));
    EXPECT_TRUE(world.Get<StopMoveComponent>(monster).value);
    EXPECT_TRUE(world.Get<FaceDirComponent>(monster).CheckLockState(FaceDirComponent::Lock));
    // An inverse mass of 0 makes a body immovable; the former 0.5 is kept in PhysicsMassBake.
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
    const auto ally = UnitBoss(11, UnitCampType::player);
    const auto boss = UnitBoss(12, UnitCampType::enemy);
    EXPECT_EQ(controller->enemyBossCount(), 1) << "an allied boss is no enemy";
    controller->GameEnd();
    EXPECT_TRUE(boss->willGameEnd) << "the stage time ran out while it lived";

    // No death notice is sent: taking the unit down is enough for the controller to book the kill.
    boss->UnInit();
    EXPECT_EQ(controller->bossKillCount(), 1);
    EXPECT_TRUE(controller->IsBossDead());

    controller->UnInit();
    EXPECT_TRUE(ally->isDead()) << "the living boss units go with the time-line";
    // TearDown calls UnInit once more, so the controller is initialised again to keep the calls
    // paired.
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
    // Two traps share the id 11 with another between them, which shows that one notice removes a
    // single unit, the earliest, and keeps the order of the rest.
    const auto first = Trap(11);
    const auto other = Trap(12);
    const auto second = Trap(11);
    BattleEvents::NotifyUnitMonsterDead(11);
    // Shared pointers compare by address, so this tells the second trap from the first despite
    // their equal ids.
    EXPECT_EQ(controller->unitMonsters(), (std::vector<Shared<MonsterUnit>>{other, second}));
    BattleEvents::NotifyUnitMonsterDead(13);
    EXPECT_EQ(controller->unitMonsters().size(), 2U) << "an id of none of them changes nothing";
}

} // namespace
} // namespace TansyGame
