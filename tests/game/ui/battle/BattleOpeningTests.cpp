// A battle's opening as its flow plays it on the battle's own tick: when the hero comes, and when the battle proper
// begins behind it.

#include "game/assets/AssetSystemSetup.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/BattleCache.h"
#include "game/ui/framework/WindowsManager.h"
#include "kit/core/assets/records/AssetReference.h"
#include "support/game/AssetTest.h"
#include "support/game/EmptyFlowBattle.h"
#include "support/game/Tables.h"
#include "support/game/WindowTest.h"

#include <gtest/gtest.h>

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
        log.Take("战斗开始");
        int32_t begun = 0;
        int32_t paused = 0;
        for (int32_t tick = 1; tick <= 25; ++tick) {
            BattleSceneTestAccess::FixedTick(*scene);
            EXPECT_TRUE(scene->player()) << tick;
            if (begun == 0 && log.Take("战斗开始") > 0) {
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

} // namespace
} // namespace TansyGame
