#include "devserver/wire/RoleWire.h"
#include "devserver/wire/StageWire.h"
#include "devserver/wire/WarGameWire.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetRole.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetWarGame.h"
#include "support/game/Tables.h"

namespace TansyGame {
namespace {

using Type = BattleArgs::Type;

// Every row spawns monster 11 of 1000 hit points and 50 attack at 100 %. Map 1, a stage of time-line group 5, makes
// them 200 % as hardy and 300 % as strong; partner 2's challenges 150 % and 400 % more. Map 3 is the war game, whose
// wave 1001 corrects its main stage 20 (map 4: 400 % and 250 %) by 20000 and 5000 ten-thousandths. The server's fix of
// a stage takes hit points to 5000 ten-thousandths and attack to 15000.
const Testing::InlineTables kTables{
    {"Maps", "id,type,timeline_group,monster_hp,monster_atk\n1,1,5,200,300\n3,6,0,100,100\n4,1,0,400,250"},
    {"MainMaps", "id,maps_id\n20,4"},
    {"WarGame", "id,timeline,kill_num,hp_correction,atk_correction\n1001,7,2,20000,5000"},
    {"Monster", "id,type\n11,0"},
    {"MonsterProp", "id,base_hp,base_atk\n3,1000,50"},
    {"MapsTimeline", "id,group,monster_id,monster_base,time_start,time_end\n51,5,11,3,100,100\n71,7,11,3,100,100"},
    {"PartnerMain", "id\n2"},
    {"PartnerChange", "id,partner_mainid,change_lv,map_hp,map_atk\n2001,2,1,150,400\n2002,2,2,150,400"},
};

/// A battle's time-line whose factories make the monsters they spawn, for the stage's kind of battle.
class TimeLineStrengthTest : public Testing::ManagerTest {
protected:
    TimeLineStrengthTest()
    {
        Testing::LoadTables(kTables);
        game.Init();
        NetRole::Create();
        NetStage::Create();
        NetWarGame::Create();
        // Partner 2 has won its first challenge and fights the next.
        Receive(DevServer::Wire::G2U_RolePartnerInfo{.list = {{2, 1, 1, 0}}});
        Receive(DevServer::Wire::G2U_RolePartnerChangeBeginResult{.cfgId = 2, .result = 0});
        Receive(DevServer::Wire::G2U_WarMainUi{.mainStageId = 20});
    }
    void TearDown() override
    {
        if (controller) {
            controller->UnInit();
        }
        NetWarGame::Destroy();
        NetStage::Destroy();
        NetRole::Destroy();
        game.UnInit();
        ManagerTest::TearDown();
    }

    /// The first factory of a battle of the type on the map, once the war game's first wave has begun.
    const MonsterFactory& Factory(Type type, int32_t map)
    {
        auto args = Engine::MakeShared<BattleArgs>();
        args->type = type;
        args->mapId = map;
        BattleScene::Create()->SetBattleArgs(args);
        if (controller) {
            controller->UnInit();
        }
        controller = Engine::SceneObject::Create("Battle")->AddComponent<MapTimeLineController>();
        controller->Init(map == 1 ? 5 : 0, map);
        controller->Start();
        if (type == Type::WarGame) {
            BattleEvents::NotifyGameWarTimeLineBegin(1001);
        }
        return *controller->curTimeLine()->factories().at(0);
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Engine::Ref<MapTimeLineController> controller;
};

TEST_F(TimeLineStrengthTest, EachKindOfBattleMakesItsMonstersHardyAndStrongByItsOwnFactors)
{
    struct Case {
        const char* name;
        Type type;
        int32_t map;
        bool fixed;
        float hp, atk;
    };
    const Case cases[] = {
        {"a stage", Type::Main, 1, false, 1000 * 2.0F, 50 * 3.0F},
        {"a stage that the server fixes", Type::Main, 1, true, 1000 * 2 * 0.5F, 50 * 3 * 1.5F},
        {"a partner's challenge", Type::Partner, 1, false, 1000 * 2 * 1.5F, 50 * 3 * 4.0F},
        {"a partner's challenge that the server fixes", Type::Partner, 1, true, 1000 * 2 * 1.5F * 0.5F,
         50 * 3 * 4 * 1.5F},
        {"a war game's wave", Type::WarGame, 3, false, 1000 * 4 * 2.0F, 50 * 2.5F * 0.5F},
        {"a war game's wave that the server fixes", Type::WarGame, 3, true, 1000 * 4 * 2 * 0.5F,
         50 * 2.5F * 0.5F * 1.5F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetStage::sharedInstance().ClearStageFixData();
        const MonsterFactory& factory = Factory(c.type, c.map);
        if (c.fixed) {
            // The fix comes once the battle has begun, and its factories make their monsters anew.
            Receive(DevServer::Wire::G2U_StageMapFix{.hp = 5000, .atk = 15000});
        }
        EXPECT_FLOAT_EQ(factory.hp(), c.hp);
        EXPECT_FLOAT_EQ(factory.atk(), c.atk);
    }
}

} // namespace
} // namespace TansyGame
