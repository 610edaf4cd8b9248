#include "devserver/wire/ArenaWire.h"
#include "engine/platform/Json.h"
#include "engine/scene/SceneObject.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/flow/BattleFlowScriptable.h"
#include "game/battle/flow/FlowBase.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/social/NetArena.h"
#include "game/features/stages/BattleCache.h"
#include "game/units/PlayerUnit.h"
#include "game/units/UnitPropType.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/Tables.h"

#include <map>

namespace TansyGame::BattleFlow {
namespace {

using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;
/// Skill group to level.
using Held = std::map<int32_t, int32_t>;

// Robot 32 holds places 11 to 20 of arena level 1, with leader 2, whose body is role 101. The arena triples a rival's
// hit points. Actives 20, 22, 30 and 40 have
// four levels, passives 50 and 51 two and 52 one; 20 mixes into 22, and passives 50 and 52 belong to a follower of
// role 301.
const Testing::InlineTables kTables{
    {"ArenaGroup", "id,robot_group\n1,3"},
    {"Global", "id,clint_value_1\nPvpHp,3"},
    {"ArenaRobot", "id,group_id,rank_min,rank_max,robot_leader\n32,3,11,20,2"},
    {"LeaderMain", "id,type,defaultbattle,role_id\n2,1,0,101"},
    {"Role", "id,props,follow_type\n101,102 1000,0\n301,,1"},
    {"Skill", "id,group_id,lv\n201,20,1\n202,20,2\n203,20,3\n204,20,4\n221,22,1\n222,22,2\n223,22,3\n224,22,4\n"
              "301,30,1\n302,30,2\n303,30,3\n304,30,4\n401,40,1\n402,40,2\n403,40,3\n404,40,4"},
    {"SkillMix", "id,mix_skill_id,main_skill_id\n1,22,20"},
    {"SkillPassive", "id,group_id,lv,minor_role\n501,50,1,301\n502,50,2,301\n511,51,1,0\n512,51,2,0\n521,52,1,301"},
};

/// A hero whose followers are made here, as the battle would make them.
class Hero final : public PlayerUnit {
protected:
    Shared<CharacterUnit> CreateFollower(int32_t followId) override
    {
        auto follower = Engine::MakeShared<PlayerUnit>();
        follower->Init(ECS::GameWorld::sharedInstance().world().Create(Position2D(), PhysicsVelocity()),
                       Engine::SceneObject::Create("follower")->transform(), followId);
        return follower;
    }
};

/// An arena fight whose hero and rival are on the field, against the rival that the arena's record describes.
class SpawnEnemyTeamNodeTest : public Testing::ManagerTest {
protected:
    SpawnEnemyTeamNodeTest()
    {
        Testing::LoadTables(kTables);
        game.Init();
        NetPlayer::Create();
        NetRole::Create();
        NetArena::Create();
        Receive(DevServer::Wire::G2U_ArenaBaseInfo{{.level = 1}});
        Receive(DevServer::Wire::G2U_ArenaChallengeBeginRobot{15});
        auto args = Engine::MakeShared<BattleArgs>();
        args->type = BattleArgs::Type::Arena;
        args->mapId = 1;
        scene = BattleScene::Create();
        scene->SetBattleArgs(args);
        BattleSceneTestAccess::SetHero(*scene, Unit("hero"));
    }
    void TearDown() override
    {
        NetArena::Destroy();
        NetRole::Destroy();
        NetPlayer::Destroy();
        game.UnInit();
        // Nobody has logged in, so there is no resume record to look for.
        log.Take(BattleCache::kNoUserLine);
        ManagerTest::TearDown();
    }

    Shared<Hero> Unit(const char* name)
    {
        auto unit = Engine::MakeShared<Hero>();
        unit->Init(game.world().Create(Position2D(), PhysicsVelocity()), Engine::SceneObject::Create(name)->transform(),
                   101);
        return unit;
    }

    /// Plays the node through, and gives the skills that the rival holds after it.
    Held Play()
    {
        flow->Init(nodes, 0);
        flow->Start();
        for (int tick = 0; tick < 5; ++tick) {
            flow->Tick(0.1F);
        }
        EXPECT_TRUE(nodes.back()->isLogicDone());
        flow->MarkDone();
        Held skills;
        for (const Shared<ISkill>& skill : scene->playerEnemy()->GetSkillList(-1)) {
            skills[skill->group()] = skill->level();
        }
        return skills;
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Ref<BattleScene> scene;
    Shared<Flow::FlowBase> flow = Engine::MakeShared<Flow::FlowBase>();
    const Flow::NodeList nodes = BattleFlowScriptable::ReadNodes(Engine::Json::Parse(R"([
        {"kind": "EnterNode", "id": 1, "outputs": [{"name": "Out", "to": [2, "In"]}]},
        {"kind": "SpawnEnemyTeamNode", "id": 2, "inputs": ["In"], "outputs": ["Out"]}])"));
};

TEST_F(SpawnEnemyTeamNodeTest, TheRivalFightsWithItsRecordsSkillsMixedAtTheirLevelsAndOnlyThePassivesOfAMinorRole)
{
    // The rival comes holding 20, 30 and 40 at level 1. Its height mixes 20 into 22 and raises the others to the top,
    // and then the record's grants come: 20 as its mixed form, which takes the record's level, and 30 at its own.
    // Of the passives only the follower's come, at 1, even one of a single level. It fights with the record's
    // properties, its hit points tripled.
    const Shared<Hero> rival = Unit("rival");
    for (const int32_t group : {20, 30, 40}) {
        rival->AddSkill(group, SkillUseType::Active, 1, true);
    }
    BattleSceneTestAccess::SetRival(*scene, rival);
    // Its bar of hit points, hidden as a unit's is made, shows over it as it comes.
    game.world().Add(rival->entity(), ECS::HealthComponent(1000, 1000, false, false, false));
    const Shared<ArenaPlayerData>& record = NetArena::sharedInstance().curPlayer();
    ASSERT_TRUE(record);
    record->activeSkills = {{20, 3}, {30, 2}};
    record->passiveSkills = {50, 51, 52};
    record->baseProp = {{static_cast<int32_t>(UnitPropTypeCfgId::MAX_HP), 1000}};
    EXPECT_EQ(Play(), (Held{{22, 3}, {30, 2}, {40, 4}, {50, 1}, {52, 1}}));
    EXPECT_EQ(rival->GetProp(UnitPropTypeIndex::MAX_HP), 3000);
    EXPECT_TRUE(game.world().Get<ECS::HealthComponent>(rival->entity()).show);
}

} // namespace
} // namespace TansyGame::BattleFlow
