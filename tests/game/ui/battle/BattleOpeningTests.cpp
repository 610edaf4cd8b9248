// A battle's opening as its flow plays it on the battle's own tick: when the hero comes, and when the battle proper
// begins behind it.

#include "game/assets/AssetSystemSetup.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/BattleCache.h"
#include "game/ui/framework/WindowsManager.h"
#include "game/units/PlayerUnit.h"
#include "game/units/UnitManager.h"
#include "kit/core/assets/records/AssetReference.h"
#include "support/game/AssetTest.h"
#include "support/game/EmptyFlowBattle.h"
#include "support/game/Tables.h"
#include "support/game/WindowTest.h"

#include <gtest/gtest.h>

#include <set>

namespace TansyGame {
namespace {

/// The first stage of the sample game, whose opening is the hero with the node's own 2 s on the field (or a tick's),
/// the start of the battle, and a pause that shows when the start's node has gone on.
class BattleOpeningTest : public Testing::AssetTest {
protected:
    BattleOpeningTest()
    {
        RestartWithContent({{"data/opening.lua", R"(
            use "objects"
            local flow = require "flow"
            asset("BattleFlow/opening.asset", data "BattleFlowScriptable" {
                nodes = flow.chain {"EnterNode", "MainPlayerNode", "BattleStartNode", "BattlePauseNode"},
            })
            asset("BattleFlow/opening_brief.asset", data "BattleFlowScriptable" {
                nodes = flow.chain {"EnterNode", {"MainPlayerNode", m_showTime = 0.1}, "BattleStartNode",
                                    "BattlePauseNode"},
            })
            -- The battle paused before its hero comes.
            asset("BattleFlow/opening_paused.asset", data "BattleFlowScriptable" {
                nodes = flow.chain {"EnterNode", "BattlePauseNode", {"MainPlayerNode", m_showTime = 0.1},
                                    "BattleStartNode"},
            })
            -- Both branches of the parallel node reach the hero's node, in one update.
            asset("BattleFlow/opening_twice.asset", data "BattleFlowScriptable" {
                nodes = {
                    {kind = "EnterNode", id = 1, outputs = {{name = "Out", to = {2, "In"}}}},
                    {kind = "ParallelNode", id = 2, outPutCount = 2, inputs = {"In"},
                     outputs = {{name = "1", to = {3, "In"}}, {name = "2", to = {3, "In"}}}},
                    {kind = "MainPlayerNode", id = 3, inputs = {"In"}, outputs = {{name = "Out", to = {4, "In"}}}},
                    {kind = "BattleStartNode", id = 4, inputs = {"In"}, outputs = {{name = "Out", to = {5, "In"}}}},
                    {kind = "BattlePauseNode", id = 5, inputs = {"In"}, outputs = {"Out"}},
                },
            })
        )"}});
        Testing::LoadSampleTables();
        AssetSystemSetup::LoadAllShaders();
        windows = Testing::StartWindows();
        // The stick that the hero follows, as the game's start-up makes it.
        const HandleRef<AssetReference> stick = BattleResource::TryGetAsset<SceneObject>("Base/Joystick");
        Engine::Clone(stick->As<SceneObject>());
    }
    void TearDown() override
    {
        log.Take(BattleCache::kNoUserLine);
        AssetTest::TearDown();
    }

    /// Enters the first stage on the flow of that name.
    void Enter(std::string_view flow)
    {
        scene = BattleScene::Create();
        auto args = MakeShared<BattleArgs>(BattleArgs::Type::Main, 1001);
        args->playerId = 101;
        args->battleFlowPath = std::string("Assets/Resources/BattleFlow/").append(flow);
        scene->SetBattleArgs(args);
        scene->EnterScene(nullptr);
        log.Take(BattleScene::kStartLine);
    }

    /// The tick, of `ticks`, in which the battle proper began; 0 when it did not.
    int32_t BegunInTick(int32_t ticks)
    {
        int32_t begun = 0;
        for (int32_t tick = 1; tick <= ticks; ++tick) {
            BattleSceneTestAccess::FixedTick(*scene);
            if (begun == 0 && log.Take(BattleScene::kStartLine) > 0) {
                begun = tick;
            }
        }
        return begun;
    }

    Ref<WindowsManager> windows;
    Ref<BattleScene> scene;
};

TEST_F(BattleOpeningTest, TheHeroComesInTheFirstTickAndTheBattleBeginsOnTheHerosTwentiethUpdate)
{
    // The hero is made as the first tick's impulse reaches its node; the node's time then runs out on its twentieth
    // update (its first, for a tick's time), in whose tick the impulse begins the battle; the start's node goes on a
    // tick later, into the pause.
    struct Case {
        const char* flow;
        int32_t begins;
    };
    for (const Case c : {Case{"opening", 21}, Case{"opening_brief", 2}}) {
        SCOPED_TRACE(c.flow);
        scene = BattleScene::Create();
        auto args = MakeShared<BattleArgs>(BattleArgs::Type::Main, 1001);
        args->playerId = 101;
        args->battleFlowPath = std::string("Assets/Resources/BattleFlow/") + c.flow;
        scene->SetBattleArgs(args);
        scene->EnterScene(nullptr);
        ASSERT_FALSE(scene->player());
        log.Take(BattleScene::kStartLine);
        int32_t begun = 0;
        int32_t paused = 0;
        for (int32_t tick = 1; tick <= 25; ++tick) {
            BattleSceneTestAccess::FixedTick(*scene);
            EXPECT_TRUE(scene->player()) << tick;
            if (begun == 0 && log.Take(BattleScene::kStartLine) > 0) {
                begun = tick;
            }
            if (paused == 0 && begun > 0 && scene->isPaused()) {
                paused = tick;
            }
        }
        EXPECT_EQ(begun, c.begins);
        EXPECT_EQ(paused, c.begins + 1);
        scene->UnloadScene();
    }
}

TEST_F(BattleOpeningTest, AHeroNodeReachedTwiceInOneUpdateMakesOneHero)
{
    // The second impulse comes just after the first has made the hero: it makes no second hero on the field, and the
    // battle still begins when the first impulse's time runs out.
    Enter("opening_twice");
    EXPECT_EQ(BegunInTick(25), 22) << "a tick later, behind the parallel node";
    // A unit is listed under each of its entities.
    std::set<const Unit*> heroes;
    for (const Shared<Unit>& unit : scene->units()->units()) {
        if (std::dynamic_pointer_cast<PlayerUnit>(unit) && unit->cfgId() == 101 && unit->go()->activeSelf()) {
            heroes.insert(unit.get());
        }
    }
    EXPECT_EQ(heroes.size(), 1u);
    EXPECT_EQ(log.Take(BattleScene::kHeroLoadingLine), 1);
    scene->UnloadScene();
}

TEST_F(BattleOpeningTest, TheFlowGoesOnThroughAPauseAndBringsTheHeroAndTheBattlesStart)
{
    // The pause's node goes on in the second tick, into the hero's, which makes the hero at once and goes on a tick's
    // time later: the battle's own tick stands in the pause, and the flow's does not.
    Enter("opening_paused");
    EXPECT_EQ(BegunInTick(10), 3);
    EXPECT_TRUE(scene->player());
    scene->UnloadScene();
}

} // namespace
} // namespace TansyGame
