#include "engine/platform/Json.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/assets/AssetSystemSetup.h"
#include "game/battle/flow/BattleFlowScriptable.h"
#include "game/battle/flow/FlowBase.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/stages/BattleArgs.h"
#include "game/tables/combat/BattlefieldItem.h"
#include "support/game/AssetTest.h"
#include "support/game/Tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

// The sample game's field items, with the map's experience (item 101) as its small gem, and two time-line rows of its
// monsters. A monster of row 1 drops item 5 always and item 6 never, one of a pool that holds item 7 alone, and its
// experience (item 1) always but its gold (item 3) never; one of row 2 only its gold, always.
Testing::InlineTables DropTables()
{
    Testing::InlineTables tables = Testing::SampleTables({"BattlefieldItem"});
    tables["BattlefieldItem"] += "101,1,4,Prefab/item/exp_small,,0,1,2,,,\n";
    tables["MapsTimeline"] = "id,item_drop_and,item_drop_or,exp_drop,exp_pro,gold_drop,gold_pro\n"
                             "1,5 10000;6 0,7 1,1,10000,3,0\n2,,,0,0,3,10000";
    return tables;
}

class BattleSceneDropsTest : public Testing::AssetTest {
protected:
    BattleSceneDropsTest()
    {
        Testing::LoadSampleTables(DropTables());
        AssetSystemSetup::LoadAllShaders();
        game.Init();
        BattleResource::sharedInstance()->Init();
        // Each item's picture, which its drops are cloned from, as the battle's start makes them.
        for (const Row<DBConfig::BattlefieldItem>& row : DBConfig::BattlefieldItem::GetAll()) {
            BattleResource::sharedInstance()->TryCreateItemEntity(*row);
        }
        scene = BattleScene::Create();
    }
    void TearDown() override
    {
        BattleScene::Destroy();
        BattleResource::sharedInstance()->ClearAll();
        game.UnInit();
        AssetTest::TearDown();
    }

    /// The items on the ground, by their ids in order.
    std::vector<int32_t> OnTheGround()
    {
        std::vector<int32_t> ids;
        game.world().Query<ECS::ItemAuth>().ForEach(
            [&](Entity /*entity*/, const ECS::ItemAuth& item) { ids.push_back(item.id); });
        std::ranges::sort(ids);
        return ids;
    }

    /// Runs a flow's node of the map's experience, with these fields, until it is done.
    static void RunExperienceNode(std::string_view fields)
    {
        const Flow::NodeList nodes = BattleFlowScriptable::ReadNodes(Engine::Json::Parse(fmt::format(
            R"([{{"kind": "EnterNode", "id": 1, "outputs": [{{"name": "Out", "to": [2, "In"]}}]}},
                    {{"kind": "MapExpInitNode", "id": 2, "inputs": ["In"], "outputs": ["Out"]{}}}])",
            fields)));
        const auto flow = MakeShared<Flow::FlowBase>();
        flow->Init(nodes, 0);
        flow->Start();
        for (int32_t tick = 0; tick < 5 && !nodes[1]->isLogicDone(); ++tick) {
            flow->Tick(0.1F);
        }
        EXPECT_TRUE(nodes[1]->isLogicDone());
        flow->MarkDone();
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Ref<BattleScene> scene;
};

TEST_F(BattleSceneDropsTest, AFallenMonsterDropsWhatItsRowGivesByEachChanceAndOneOfItsPool)
{
    struct Case {
        int32_t row;
        std::vector<int32_t> dropped;
    };
    for (const Case& c : {Case{1, {1, 5, 7}}, Case{2, {3}}, Case{99, {}}}) {
        SCOPED_TRACE(c.row);
        const std::vector<int32_t> before = OnTheGround();
        scene->DoTimeLineDrop(c.row, {});
        std::vector<int32_t> dropped;
        std::ranges::set_difference(OnTheGround(), before, std::back_inserter(dropped));
        EXPECT_EQ(dropped, c.dropped);
    }
}

TEST_F(BattleSceneDropsTest, ADropWhoseItemHasAnIdleEffectLiesWithItsOwnEffectBesideIt)
{
    // Item 5 glows with the picture of the coins while it lies; item 7, one of the pool, has no effect.
    Testing::InlineTables tables = DropTables();
    tables["BattlefieldItem"] =
        "id,add_type,add_para,model,idle_vfx\n5,5,5006,Prefab/item/heal,Prefab/item/gold\n7,7,4002,Prefab/item/magnet,";
    Testing::LoadSampleTables(tables);
    scene->DoTimeLineDrop(1, {});
    std::map<int32_t, int32_t> effects;
    game.world().Query<ECS::ItemAuth>().ForEach([&](Entity entity, const ECS::ItemAuth& item) {
        const auto* linked = game.world().Find<Engine::EntityBuffer<ECS::LinkedGroup>>(entity);
        effects[item.id] = linked ? linked->size() : 0;
    });
    EXPECT_EQ(effects, (std::map<int32_t, int32_t>{{5, 1}, {7, 0}}));
}

TEST_F(BattleSceneDropsTest, AMonsterThatTheBattleItselfRemovesDropsNothing)
{
    for (const bool bySystem : {false, true}) {
        SCOPED_TRACE(bySystem);
        const std::vector<int32_t> before = OnTheGround();
        game.world().Create(ECS::LifeAuth{.lifeTime = 0, .deadCountDown = true, .systemSkill = bySystem},
                            ECS::TimeLineCompoent{2}, Rook::Fix2D::Position2D());
        RunFrames(2);
        std::vector<int32_t> dropped;
        std::ranges::set_difference(OnTheGround(), before, std::back_inserter(dropped));
        EXPECT_EQ(dropped, bySystem ? std::vector<int32_t>{} : std::vector<int32_t>{3});
    }
}

TEST_F(BattleSceneDropsTest, TheMapsExperienceLiesAsManyTimesAsItsNodeSaysSaveInTheModesWithoutIt)
{
    using Type = BattleArgs::Type;
    struct Case {
        Type type;
        int32_t scattered;
    };
    for (const Case& c : {Case{Type::Main, 3}, Case{Type::BossRush, 0}, Case{Type::WarGame, 0}, Case{Type::Arena, 0}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.type));
        auto args = MakeShared<BattleArgs>();
        args->type = c.type;
        scene->SetBattleArgs(args);
        const auto count = [&] { return std::ranges::count(OnTheGround(), 101); };
        const auto before = count();
        RunExperienceNode(R"(, "m_expCount": 3)");
        EXPECT_EQ(count() - before, c.scattered);
    }
    // Ten where the flow says nothing.
    auto args = MakeShared<BattleArgs>();
    args->type = Type::Main;
    scene->SetBattleArgs(args);
    const auto before = std::ranges::count(OnTheGround(), 101);
    RunExperienceNode("");
    EXPECT_EQ(std::ranges::count(OnTheGround(), 101) - before, 10);
}

TEST_F(BattleSceneDropsTest, AnItemLiesForTheMinutesOfItsRowAndIsTakenAsItsRowSays)
{
    // The small gem lasts 2 minutes and flies to the hero from afar; the skill box lasts 5, is taken on the spot, and
    // only when the hero comes to it.
    struct Case {
        int32_t item;
        float seconds;
        bool atOnce, onlyNear;
    };
    for (const Case& c : {Case{1, 120, false, false}, Case{4, 300, true, true}}) {
        SCOPED_TRACE(c.item);
        const Entity item = scene->SpawnExp(c.item, {});
        ASSERT_FALSE(item.IsNull());
        EXPECT_EQ(game.world().Get<ECS::LifeAuth>(item).lifeTime, c.seconds);
        const ECS::ItemAuth& taken = game.world().Get<ECS::ItemAuth>(item);
        EXPECT_EQ(taken.immediately, c.atOnce);
        EXPECT_EQ(taken.collectLimit, c.onlyNear);
    }
}

} // namespace
} // namespace TansyGame
